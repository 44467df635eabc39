// RGBA colour of doubles with its OpenGL helpers, text parsing and HSV conversion.
#include "toolkit/color/VekColor.h"

#include <cmath>
#include <cstddef>

#include "toolkit/color/VekColorNames.h"
#include "toolkit/data/StringHelpers.h"

namespace {

// The two hexadecimal digits at the position as a colour component in [0, 1].
double hexComponent(const std::string& text, std::size_t at) {
  // The factor is 1/255, so "ff" gives 1 and "80" gives 128/255, about 0.502. Both at and at + 1
  // must lie inside the text, which fromText ensures by checking the length first.
  return hexByte(text[at], text[at + 1]) * 0.00392156862745098;
}

}  // namespace

VekColor::VekColor(bool read) {
  if (!read) return;
  // GL writes four clear values, so the array needs four places although the alpha is not taken
  // over.
  GLdouble clear[4] = {0.0, 0.0, 0.0, 0.0};
  glGetDoublev(GL_COLOR_CLEAR_VALUE, clear);
  x = clear[0];
  y = clear[1];
  z = clear[2];
}

void VekColor::glColor() const {
  glColor4d(x, y, z, alpha_);
}

void VekColor::glClearColor() const {
  ::glClearColor(static_cast<GLclampf>(x), static_cast<GLclampf>(y), static_cast<GLclampf>(z),
                 static_cast<GLclampf>(alpha_));
}

void VekColor::glMaterial(GLenum face, GLenum pname) const {
  const GLfloat values[4] = {static_cast<GLfloat>(x), static_cast<GLfloat>(y),
                             static_cast<GLfloat>(z), static_cast<GLfloat>(alpha_)};
  glMaterialfv(face, pname, values);
}

void VekColor::glLight(GLenum light, GLenum pname) const {
  const GLfloat values[4] = {static_cast<GLfloat>(x), static_cast<GLfloat>(y),
                             static_cast<GLfloat>(z), static_cast<GLfloat>(alpha_)};
  glLightfv(light, pname, values);
}

void VekColor::readMaterial(GLenum face, GLenum pname) {
  // If GL rejects face or pname it writes nothing, and the colour then becomes four zeros, alpha
  // included.
  GLfloat values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  glGetMaterialfv(face, pname, values);
  x = values[0];
  y = values[1];
  z = values[2];
  alpha_ = values[3];
}

void VekColor::readLight(GLenum light, GLenum pname) {
  GLfloat values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  glGetLightfv(light, pname, values);
  x = values[0];
  y = values[1];
  z = values[2];
  alpha_ = values[3];
}

VekColor VekColor::scaled(double s) const {
  // Alpha is scaled too: an opaque colour scaled by 0.5 ends with alpha 0.5.
  return VekColor(x * s, y * s, z * s, alpha_ * s);
}

void VekColor::fromHsv(double hue, double saturation, double value) {
  // Without saturation the result is a grey, so the hue plays no part.
  if (saturation == 0.0) {
    x = y = z = value;
    return;
  }
  const double h = hue * 0.016666666666666666;
  // The sector stays a double: converting the floor of a huge or NaN hue to int would be
  // undefined, and such hues belong to the last case anyway.
  const double sector = std::floor(h);
  // f is the position inside the 60-degree sector. With a saturation in [0, 1], p is the lowest
  // component, q falls from value to p across the sector and t rises from p to value.
  const double f = h - sector;
  const double p = value * (1.0 - saturation);
  const double q = value * (1.0 - saturation * f);
  const double t = value * (1.0 - saturation * (1.0 - f));
  // Hue 90 with saturation 1 and value 1 gives h = 1.5, sector 1 and f = 0.5, so p = 0, q = 0.5
  // and the colour is (0.5, 1, 0).
  if (sector == 0.0) {
    *this = VekColor(value, t, p, alpha_);
  } else if (sector == 1.0) {
    *this = VekColor(q, value, p, alpha_);
  } else if (sector == 2.0) {
    *this = VekColor(p, value, t, alpha_);
  } else if (sector == 3.0) {
    *this = VekColor(p, q, value, alpha_);
  } else if (sector == 4.0) {
    *this = VekColor(t, p, value, alpha_);
  } else {
    *this = VekColor(value, p, q, alpha_);
  }
}

void VekColor::fromText(const std::string& text) {
  *this = VekColor();
  // The last digit pair is read at 5 and 6, hence the seven characters. A shorter text starting
  // with # goes on to the name search.
  if (text.size() >= 7 && text[0] == '#') {
    x = hexComponent(text, 1);
    y = hexComponent(text, 3);
    z = hexComponent(text, 5);
    return;
  }
  // Binary search of the names, which are sorted in ascending byte order.
  int low = 0;
  // high is exclusive: an empty range means that no name matched, and the opaque black set at the
  // start stays.
  int high = namedColors::count;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    const int order = text.compare(namedColors::names[middle]);
    if (order == 0) {
      const double* rgb = namedColors::components[middle];
      *this = VekColor(rgb[0], rgb[1], rgb[2], 1.0);
      return;
    }
    if (order < 0) {
      high = middle;
    } else {
      // Leaving out the name just compared makes the range shrink; with low 3 and high 4, keeping
      // middle would loop forever.
      low = middle + 1;
    }
  }
}

VekColor operator+(const VekColor& a, const VekColor& b) {
  // Sums are not clamped: two opaque colours add up to alpha 2.
  return VekColor(a.red() + b.red(), a.green() + b.green(), a.blue() + b.blue(),
                  a.alpha() + b.alpha());
}

bool operator==(const VekColor& a, const VekColor& b) {
  return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue() &&
         a.alpha() == b.alpha();
}

bool operator!=(const VekColor& a, const VekColor& b) {
  return !(a == b);
}
