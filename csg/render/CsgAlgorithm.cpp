// The table of rendering modes: lookups by mode and the list of image-space algorithms.
#include "csg/render/CsgAlgorithm.h"

const CsgAlgorithm& csgAlgorithm(int mode) {
  for (const CsgAlgorithm& algorithm : csgAlgorithms) {
    if (algorithm.mode == mode) return algorithm;
  }
  return csgAlgorithm(csgModePreview);
}

bool csgImageSpace(int mode) {
  return csgAlgorithm(mode).imageSpace();
}

std::vector<CsgAlgorithm> csgImageSpaceAlgorithms() {
  std::vector<CsgAlgorithm> list;
  for (const CsgAlgorithm& algorithm : csgAlgorithms) {
    if (algorithm.imageSpace()) list.push_back(algorithm);
  }
  return list;
}
