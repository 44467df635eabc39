// The options that steer the CSG renderers, as the shape's "options" settings group holds them.
#ifndef TARNEL_CSG_RENDER_CSGOPTIONS_H
#define TARNEL_CSG_RENDER_CSGOPTIONS_H

// A plain record; the members are in the order of the settings group, but the last, which the
// program finds out about its context.
struct CsgOptions {
  // Save and restore depth by copying inside the frame buffer instead of through memory.
  bool zBufferCopy = false;
  // Let the subtraction-sequence choice measure the depth complexity.
  bool sampleDepthComplexity = true;
  // Cull faces while drawing the shape and in the renderers' passes.
  bool cullFaces = true;
  // Let the subtraction-sequence choice use the products' overlap graphs.
  bool overlapGraph = true;
  // The depth layer shown in the "Layer" mode.
  int layer = 0;
  // Draw the primitives' bounding boxes after the model.
  bool boundingBoxes = false;
  // Longest subtraction sequence; negative for no bound.
  int limitSubtractions = -1;
  // Keep lighting enabled during the invisible passes.
  bool nvidiaHardware = true;
  // Touch both matrix stacks at the start of every algorithm (touchMatrixStacks).
  bool msDriver = true;
  // Run the SCS subtraction pass.
  bool scsSubtraction = true;
  // Run the SCS clipping pass.
  bool scsZBufferClip = true;
  // No setting: whether this context copies depth exactly (depthCopyIsExact). Copy mode copies
  // only where it does, and goes through memory elsewhere.
  bool depthCopiesExact = false;
};

#endif
