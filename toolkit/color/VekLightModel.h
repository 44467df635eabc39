// OpenGL light model record: global ambient light, local viewer and two-sided lighting.
#ifndef TARNEL_TOOLKIT_COLOR_VEKLIGHTMODEL_H
#define TARNEL_TOOLKIT_COLOR_VEKLIGHTMODEL_H

struct VekLightModel {
  float ambient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  bool localViewer = false;
  bool twoSide = false;

  // All zero; when read is set, the three values come from the current context.
  explicit VekLightModel(bool read = false);

  // Each stores the value and passes it to glLightModel.
  void setAmbient(float red, float green, float blue, float alpha);
  void setLocalViewer(bool on);
  void setTwoSide(bool on);
};

#endif
