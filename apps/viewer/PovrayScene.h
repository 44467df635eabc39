// The viewer's POV-Ray scene file: header, lights and camera, the products, and the view.
#ifndef TARNEL_APPS_VIEWER_POVRAYSCENE_H
#define TARNEL_APPS_VIEWER_POVRAYSCENE_H

#include <iosfwd>

class CsgShape;
class Matrix;
class VekColor;

// Writes the scene: the products of the shape's selection as one union placed by the
// model-view and then the projection matrix, seen by an orthographic camera, on the
// background colour's red, green and blue. Numbers in the stream's own format.
void writePovrayScene(std::ostream& out, const CsgShape& shape, const VekColor& background,
                      const Matrix& modelView, const Matrix& projection);

#endif
