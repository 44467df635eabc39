// The fixed lines of the POV-Ray scene around the products of the CSG shape.
#include "apps/viewer/PovrayScene.h"

#include <ostream>

#include "csg/render/CsgShape.h"
#include "toolkit/color/VekColor.h"
#include "toolkit/math/Matrix.h"

// Streams the scene in a single pass. The header text ends by opening a union, and the products
// and then both matrices are written inside it, so the matrices move all the products together.
void writePovrayScene(std::ostream& out, const CsgShape& shape, const VekColor& background,
                      const Matrix& modelView, const Matrix& projection) {
  // The camera's up vector of 2*y shows y from -1 to 1, and its right vector shows x from -4/3 to
  // 4/3, which suits a 4:3 image.
  out << "// Exported from tarnel\n"
      << "// Tarnel\n"
      << "// The tarnel developers: image-space CSG rendering\n"
      << "// https://tarnel.invalid/\n"
      << "\n"
      << "global_settings { assumed_gamma 1.0 }\n"
      << "#include \"colors.inc\"\n"
      << "#include \"skies.inc\"\n"
      << "background { color rgb "
      << Vector(background.red(), background.green(), background.blue()) << "}\n"
      << "//sphere { <0,0,0>, 100.0 pigment { P_Cloud2 } finish { ambient 0.5  diffuse 0.0 "
         "specular 0.0 } hollow }\n"
      << "camera { orthographic location z*10 right 2*x*(4/3) up 2*y direction -z }\n"
      << "light_source { < 1, 1, 10> color rgb <1,1,1>  }\n"
      << "light_source { <-3, 5, 10> color rgb <1,1,1>  }\n"
      << "\n"
      << "union { \n";
  shape.povrayProducts(out);
  out << "\n"
      << "// OpenGL modelview matrix\n";
  // POV-Ray applies transformations in the order written, so model-view must precede projection.
  modelView.povray(out);
  out << "\n"
      << "// OpenGL projection matrix\n";
  projection.povray(out);
  // Closes the union opened at the end of the header text.
  out << "}\n";
}
