// Display lists owned by move-only objects, and geometry drawn from a list compiled once.
#include "toolkit/shapes/VekDisplayList.h"

#include <GL/glx.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace {

const void* currentContext() {
  return glXGetCurrentContext();
}

// Whether a list is being compiled now: a second glNewList would be refused.
bool compiling() {
  GLint index = 0;
  glGetIntegerv(GL_LIST_INDEX, &index);
  return index != 0;
}

}  // namespace

VekDisplayList::~VekDisplayList() {
  reset();
}

VekDisplayList::VekDisplayList(VekDisplayList&& other) noexcept
    : name_(std::exchange(other.name_, 0)), context_(std::exchange(other.context_, nullptr)) {}

VekDisplayList& VekDisplayList::operator=(VekDisplayList&& other) noexcept {
  if (this != &other) {
    reset();
    name_ = std::exchange(other.name_, 0);
    context_ = std::exchange(other.context_, nullptr);
  }
  return *this;
}

bool VekDisplayList::ready() const {
  return name_ != 0 && context_ == currentContext();
}

bool VekDisplayList::compile(const std::function<void()>& issue) {
  const void* context = currentContext();
  if (context == nullptr || compiling()) {
    reset();
    return false;
  }
  if (context_ != context) {
    reset();
    name_ = glGenLists(1);
    if (name_ == 0) return false;
    context_ = context;
  }
  glNewList(name_, GL_COMPILE);
  issue();
  glEndList();
  return true;
}

void VekDisplayList::call() const {
  assert(ready() && "VekDisplayList::call: no list in the current context");
  glCallList(name_);
}

void VekDisplayList::reset() {
  // In another context the name means nothing here; the list goes when its context does.
  if (name_ != 0 && context_ == currentContext()) glDeleteLists(name_, 1);
  name_ = 0;
  context_ = nullptr;
}

namespace {

// The lists that prepared geometry shares, by context, kind and parameters. Each list's
// owner keeps the map alive and takes its entry out when the last user lets the list go.
using ListKey = std::tuple<const void*, std::string, std::vector<double>>;
using ListMap = std::map<ListKey, std::weak_ptr<const VekDisplayList>>;

std::shared_ptr<ListMap> sharedLists() {
  static const std::shared_ptr<ListMap> lists = std::make_shared<ListMap>();
  return lists;
}

// The list of that key in the current context, compiled now unless another user has it;
// null when no list can be compiled.
std::shared_ptr<const VekDisplayList> sharedList(ListKey key, const std::function<void()>& issue) {
  const std::shared_ptr<ListMap> lists = sharedLists();
  const auto found = lists->find(key);
  if (found != lists->end()) {
    if (std::shared_ptr<const VekDisplayList> list = found->second.lock()) {
      if (list->ready()) return list;
    }
  }
  VekDisplayList compiled;
  if (!compiled.compile(issue)) return nullptr;
  std::shared_ptr<const VekDisplayList> list(new VekDisplayList(std::move(compiled)),
                                             [lists, key](const VekDisplayList* gone) {
                                               const auto entry = lists->find(key);
                                               if (entry != lists->end() && entry->second.expired())
                                                 lists->erase(entry);
                                               delete gone;
                                             });
  (*lists)[std::move(key)] = list;
  return list;
}

}  // namespace

void VekPreparedGeometry::draw(const char* kind, std::initializer_list<double> parameters,
                               const std::function<void()>& issue) {
  // Inside the caller's list, a call of ours would only refer to a list that may change or go.
  if (compiling()) {
    issue();
    return;
  }
  const bool same = parameters_.size() == parameters.size() &&
                    std::equal(parameters.begin(), parameters.end(), parameters_.begin());
  if (!same || !list_ || !list_->ready()) {
    parameters_.assign(parameters.begin(), parameters.end());
    list_.reset();
    list_ = sharedList(ListKey(currentContext(), kind, parameters_), issue);
    if (!list_) {
      issue();
      return;
    }
  }
  list_->call();
}
