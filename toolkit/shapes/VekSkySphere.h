// Background sphere around the eye, coloured in bands by the angle from its +y pole.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKSKYSPHERE_H
#define TARNEL_TOOLKIT_SHAPES_VEKSKYSPHERE_H

#include "toolkit/shapes/VekColorMap.h"
#include "toolkit/shapes/VekShape.h"

// A unit sphere centred on the eye, drawn without depth test so it stays behind
// whatever is drawn after it. Each pair of neighbouring colour-map keys (polar
// angles in radians, 0 at +y, pi at -y) gives one band of slices quads, coloured
// from the map at its two edges. Of the current modelview it keeps only the
// rotation: translation and uniform scale are dropped, then the sphere's own
// transformation applies. Solid, it is filled, smooth and blended by the colours'
// alpha; otherwise drawn in flat lines.
class VekSkySphere : public VekShape {
 public:
  VekSkySphere();

  // Draws nothing when hidden, with fewer than two map entries or two slices, or
  // in an empty viewport. Lighting, depth test and texturing are off and back-face
  // culling on while it draws; the GL state it changes comes back as it was.
  void draw() override;

  VekColorMap& colorMap() { return colorMap_; }
  const VekColorMap& colorMap() const { return colorMap_; }
  // Quads around each band.
  int slices() const { return slices_; }
  void setSlices(int slices) { slices_ = slices; }
  // Vertical field of view in degrees.
  double fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(double fieldOfView) { fieldOfView_ = fieldOfView; }

 private:
  void drawBands() const;

  VekColorMap colorMap_;
  int slices_ = 18;
  double fieldOfView_ = 65.0;
};

#endif
