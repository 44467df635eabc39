// What the model readers share: their messages, the deepest nesting they take, and the warning
// for an open mesh.
#include "csg/model/CsgReading.h"

#include <sstream>

std::string openMeshWarning(const std::string& name, const Mesh& mesh) {
  const MeshOpenEdges open = mesh.openEdges();
  if (open.count == 0) return std::string();
  std::ostringstream text;
  text << "mesh " << name << " is open: " << open.count
       << (open.count == 1 ? " edge does" : " edges do")
       << " not have exactly two faces running along it in opposite directions, the first from ("
       << open.from.x << ", " << open.from.y << ", " << open.from.z << ") to (" << open.to.x << ", "
       << open.to.y << ", " << open.to.z << ")";
  return text.str();
}
