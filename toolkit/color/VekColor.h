// RGBA colour of doubles with its OpenGL helpers, text parsing and HSV conversion.
#ifndef TARNEL_TOOLKIT_COLOR_VEKCOLOR_H
#define TARNEL_TOOLKIT_COLOR_VEKCOLOR_H

#include <GL/gl.h>

#include <string>

#include "toolkit/math/Vector.h"

// Red, green and blue are the x, y and z of the Vector base, so a colour can be used and
// printed as a Vector; alpha follows them.
class VekColor : public Vector {
 public:
  constexpr VekColor() = default;
  constexpr VekColor(double r, double g, double b, double a) : Vector(r, g, b), alpha_(a) {}
  // The ints are converted to doubles as they are, not scaled by 1/255.
  constexpr VekColor(int r, int g, int b, int a)
      : Vector(static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)),
        alpha_(static_cast<double>(a)) {}
  // Alpha 1.
  constexpr explicit VekColor(const Vector& rgb) : Vector(rgb) {}
  // Starts at (0, 0, 0, 1); when read is set, red, green and blue come from
  // GL_COLOR_CLEAR_VALUE and alpha stays 1.
  explicit VekColor(bool read);

  double& red() { return x; }
  double& green() { return y; }
  double& blue() { return z; }
  double& alpha() { return alpha_; }
  double red() const { return x; }
  double green() const { return y; }
  double blue() const { return z; }
  double alpha() const { return alpha_; }

  void glColor() const;
  void glClearColor() const;
  // glMaterialfv or glLightfv with the four components as floats.
  void glMaterial(GLenum face, GLenum pname) const;
  void glLight(GLenum light, GLenum pname) const;
  // glGetMaterialfv or glGetLightfv into all four components, alpha included.
  void readMaterial(GLenum face, GLenum pname);
  void readLight(GLenum light, GLenum pname);

  // All four components multiplied by s.
  VekColor scaled(double s) const;

  // Sets red, green and blue from a hue in degrees, a saturation and a value; alpha stays.
  void fromHsv(double hue, double saturation, double value);
  // Sets the colour from "#rrggbb" (any further characters ignored, non-hex digits count as
  // 0) or from one of the named colours; anything else gives opaque black.
  void fromText(const std::string& text);

 private:
  double alpha_ = 1.0;
};

// All four components added.
VekColor operator+(const VekColor& a, const VekColor& b);
// Exact comparison of all four components (Vector's comparison would ignore alpha).
bool operator==(const VekColor& a, const VekColor& b);
bool operator!=(const VekColor& a, const VekColor& b);

#endif
