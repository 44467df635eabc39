// The viewer's built-in CSG models, addressed by their menu values.
#ifndef TARNEL_APPS_VIEWER_CSGMODELLIBRARY_H
#define TARNEL_APPS_VIEWER_CSGMODELLIBRARY_H

#include <string>

// Menu values firstBuiltInModel ... firstBuiltInModel + builtInModelCount - 1 name the
// models; the first one is the model the viewer shows at start.
constexpr int firstBuiltInModel = 10000;
constexpr int builtInModelCount = 64;

// The model text of a menu value, in the CSG model format. False, and text untouched,
// for a value outside the library.
bool builtInModelText(int value, std::string& text);

// The label of the model's menu entry ("Gadget", " 25", ...); empty outside the library.
std::string builtInModelLabel(int value);

#endif
