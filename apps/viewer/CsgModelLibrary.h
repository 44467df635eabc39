// The viewer's built-in CSG models: one table, from which the Model menu is built.
#ifndef TARNEL_APPS_VIEWER_CSGMODELLIBRARY_H
#define TARNEL_APPS_VIEWER_CSGMODELLIBRARY_H

#include <string>
#include <vector>

struct BuiltInModel {
  // The menu entry's label ("Gadget", " 25", ...).
  const char* label;
  // The sub-menus of "Model" that list it, names joined by "/" ("Graphite 2003/Misc");
  // sub-menus appear in the order of their first model.
  const char* group;
  // The model text, in the CSG model format.
  std::string (*text)();
};

// In menu order; the first is the model the viewer shows at start. A new model is a new
// row: its menu entry and menu value follow from its place.
const std::vector<BuiltInModel>& builtInModels();

#endif
