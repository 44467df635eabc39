// Orthographic projection volume that loads itself into the GL projection matrix.
#ifndef TARNEL_TOOLKIT_MATH_VEKORTHO_H
#define TARNEL_TOOLKIT_MATH_VEKORTHO_H

struct VekOrtho {
  double left = -1.0;
  double right = 1.0;
  double bottom = -1.0;
  double top = 1.0;
  double zNear = -1.0;
  double zFar = 1.0;

  // Loads the volume with glOrtho into the projection matrix; leaves GL_MODELVIEW current.
  void set() const;
  // Sets the sides so the shorter window side spans -1 to 1 and calls set; zNear and zFar stay.
  void fitAspect(int width, int height);
};

#endif
