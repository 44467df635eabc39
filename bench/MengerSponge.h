// The Menger sponge as a CSG model text: a cube minus the square bars that hollow it out.
#ifndef TARNEL_BENCH_MENGERSPONGE_H
#define TARNEL_BENCH_MENGERSPONGE_H

#include <string>

// The sponge of the given level (at least 1) as a cube of edge 3^level centred on the origin,
// so that every face of the model lies on a multiple of one half. A unit cell stays where no
// level of its three base-3 coordinates has two digits equal to 1 (20^level cells remain).
// Every level k removes, along each axis, the bars through the cells whose two other
// coordinates both have digit 1 at level k; each bar runs the cube's whole length, so its
// ends lie in the cube's faces, and bars of one level share faces. A bar that lies inside a
// bar of an earlier level is left out: along one axis level k keeps 8^(k - 1) bars, so the
// model is the cube minus 3 * (1 + 8 + ... + 8^(level - 1)) bars, 219 at level 3.
// One tree: the cube minus the balanced union of the bars.
std::string mengerSpongeModelText(int level);

#endif
