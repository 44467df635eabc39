// The viewer's automatic captures: counts of colour, depth and stencil images taken on idle steps.
#ifndef TARNEL_APPS_VIEWER_CAPTURECONTROLLER_H
#define TARNEL_APPS_VIEWER_CAPTURECONTROLLER_H

#include <vector>

// The settings group "capture" binds the members. While active, each idle step takes at
// most one capture of each kind, and the controller is done once a step has used up the
// last count. Made active with every count at 0 it never completes.
struct CaptureController {
  bool active = false;
  int color = 0;
  int depth = 0;
  int stencil = 0;
  // Only delays completion by this many idle steps.
  int colorCRC = 0;
  bool done = false;

  // One idle step: the window menu values of the captures to take now, in order (colour
  // 0xFF01, depth 0xFF03, stencil 0xFF02); empty while inactive.
  std::vector<int> step();
};

#endif
