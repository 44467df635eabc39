// Model texts of the built-in families that grow with a count: cylinders, cheeses, drilled boxes.
#ifndef TARNEL_CSG_MODEL_CSGMODELFAMILIES_H
#define TARNEL_CSG_MODEL_CSGMODELFAMILIES_H

#include <string>

// Each function returns a complete model text, one statement per line, ready for
// CsgModel::read. The hole lists are fixed: the model with n holes uses the first n
// entries of its list, so a smaller model's holes are the start of a larger one's.

// n orange cylinders of radius 1 and length 2 centred on the origin, turned about y by
// k * 180 / n degrees, and one tree: their right-nested intersection. n below 1 gives 1.
std::string cylindersModelText(int n);

// Holes in the list of cheeseModelText and swissCheeseModelText.
constexpr int cheeseHoleCount = 100;
constexpr int swissCheeseHoleCount = 200;
// Holes in the list of drillingModelText.
constexpr int drillingHoleCount = 200;

// A yellow slice of a squeezed sphere with n spherical holes taken out of it, and the
// union of the holes as a second tree. n is kept within 1 and cheeseHoleCount.
std::string cheeseModelText(int n);
// The same slice in skyBlue3 with n holes of a list of its own, and only the slice as a
// tree. n is kept within 1 and swissCheeseHoleCount.
std::string swissCheeseModelText(int n);
// A flat box drilled from above by n vertical cylinders, and the union of the drills as
// a second tree. n is kept within 1 and drillingHoleCount.
std::string drillingModelText(int n);

#endif
