// Display lists owned by move-only objects, and geometry drawn from a list compiled once.
#include "toolkit/shapes/VekDisplayList.h"

#include <GL/glx.h>

#include <algorithm>
#include <cassert>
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

void VekPreparedGeometry::draw(std::initializer_list<double> parameters,
                               const std::function<void()>& issue) {
  const bool same = parameters_.size() == parameters.size() &&
                    std::equal(parameters.begin(), parameters.end(), parameters_.begin());
  if (!same || !list_.ready()) {
    parameters_.assign(parameters.begin(), parameters.end());
    if (!list_.compile(issue)) {
      issue();
      return;
    }
  }
  list_.call();
}
