// The part of the algorithm table the benchmark reads, for revisions made before the table
// existed: scripts/bench --against puts it into such a revision's tree, so this tree's
// benchmark builds there too. Those revisions number their modes with CsgMode in CsgShape.h,
// which this keeps; the rows are theirs, written out once here.
#ifndef TARNEL_CSG_RENDER_CSGALGORITHM_H
#define TARNEL_CSG_RENDER_CSGALGORITHM_H

#include <vector>

#include "csg/render/CsgShape.h"

enum CsgUse : unsigned int {
  csgUsesDepthStore = 1u << 0,
  csgUsesSequences = 1u << 1,
  csgUsesLayers = 1u << 2,
  csgUsesParity = 1u << 3,
};

struct CsgAlgorithm {
  int mode;
  const char* name;
  const char* shortName;
  bool imageSpaceMode;
  unsigned int uses;

  bool imageSpace() const { return imageSpaceMode; }
  bool relies(CsgUse use) const { return (uses & use) != 0; }
};

inline const CsgAlgorithm csgAlgorithms[] = {
    {csgModePreview, "Preview", "Preview", false, 0},
    {csgModeGoldfeather, "Goldfeather", "Goldfeather", true, csgUsesDepthStore | csgUsesParity},
    {csgModeLayeredGoldfeather, "Layered Goldfeather", "Layered", true,
     csgUsesDepthStore | csgUsesLayers | csgUsesParity},
    {csgModeImprovedLayeredGoldfeather, "Improved Layered Goldfeather", "Improved Layered", true,
     csgUsesDepthStore | csgUsesLayers | csgUsesParity},
    {csgModeScs, "SCS", "SCS", true, csgUsesDepthStore | csgUsesSequences},
};

// The row of the mode; Preview's for any other.
inline const CsgAlgorithm& csgAlgorithm(int mode) {
  for (const CsgAlgorithm& algorithm : csgAlgorithms) {
    if (algorithm.mode == mode) return algorithm;
  }
  return csgAlgorithms[0];
}

inline std::vector<CsgAlgorithm> csgImageSpaceAlgorithms() {
  std::vector<CsgAlgorithm> list;
  for (const CsgAlgorithm& algorithm : csgAlgorithms) {
    if (algorithm.imageSpace()) list.push_back(algorithm);
  }
  return list;
}

#endif
