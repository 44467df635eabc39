// The rectangle of a GL viewport, with alignment inside an outer viewport and pixel-unit drawing.
#ifndef TARNEL_TOOLKIT_FRAMEBUFFER_VEKVIEWPORT_H
#define TARNEL_TOOLKIT_FRAMEBUFFER_VEKVIEWPORT_H

// x, y, width and height in the order GL_VIEWPORT reports them.
class VekViewport {
 public:
  VekViewport() = default;
  // With load set, starts as the current GL viewport; otherwise all zero.
  explicit VekViewport(bool load);

  // Loads the four values from GL_VIEWPORT.
  void current();
  // Makes this the GL viewport.
  void apply() const;
  // Sets the size, keeps the corner, and applies the result.
  void resize(int newWidth, int newHeight);
  bool valid() const;
  int size() const { return width * height; }

  // Places this viewport inside outer: mode 0 left, 1 centred, 2 right; other
  // modes leave it where it is. Returns valid().
  bool alignHorizontal(int mode, const VekViewport& outer);
  // Places this viewport inside outer: mode 0 top, 1 centred, 2 bottom; other
  // modes leave it where it is. Returns valid().
  bool alignVertical(int mode, const VekViewport& outer);
  // Moves every edge m pixels inward.
  bool shrink(int m);

  // Both expect a projection in which one unit is one pixel of this viewport,
  // with the origin at its lower left corner.
  // A filled quad over the whole viewport.
  void drawRect() const;
  // A line loop along the border, one unit inside the right and top edges.
  void drawOutline() const;

  bool operator==(const VekViewport& other) const;
  bool operator!=(const VekViewport& other) const { return !(*this == other); }

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

#endif
