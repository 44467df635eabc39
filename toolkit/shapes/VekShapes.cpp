// A shape that is an ordered list of shared shapes, drawn and bounded together.
#include "toolkit/shapes/VekShapes.h"

#include <GL/gl.h>

#include <cassert>
#include <ostream>

#include "toolkit/data/StringHelpers.h"
#include "toolkit/framebuffer/VekGLScope.h"

void VekShapes::draw() {
  if (!visible_) {
    return;
  }
  const VekMatrixScope matrix;
  // The colour goes first so that entries that ignore colour inherit it.
  applyColor();
  transformation_.glMultMatrix();
  for (const Entry& entry : entries_) {
    if (entry) {
      entry->draw();
    }
  }
}

void VekShapes::boundingBox(BoundingBox& box) const {
  box.clear();
  for (const Entry& entry : entries_) {
    if (entry) {
      BoundingBox part;
      entry->boundingBox(part);
      box.merge(part);
    }
  }
}

std::string VekShapes::description() const {
  std::string text;
  stringPrintf(text, "Shape container with %d elements.", static_cast<int>(entries_.size()));
  return text;
}

bool VekShapes::povray(std::ostream& out) const {
  out << "union { " << '\n';
  for (const Entry& entry : entries_) {
    if (entry) {
      entry->povray(out);
    }
  }
  transformation_.povray(out);
  out << '\n' << "}" << '\n';
  return true;
}

void VekShapes::purge() {
  std::size_t i = 0;
  while (i < entries_.size()) {
    const Entry& entry = entries_[i];
    if (entry && entry->expired()) {
      // The next entry moves into this index, so it is examined without advancing.
      erase(i);
    } else {
      if (entry) {
        entry->purge();
      }
      ++i;
    }
  }
}

void VekShapes::erase(std::size_t i) {
  assert(i < entries_.size() && "VekShapes::erase: index out of range");
  if (i >= entries_.size()) {
    return;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
}
