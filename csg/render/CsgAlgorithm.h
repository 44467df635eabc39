// The table of rendering modes: for each, the name the settings store, the menu label, what
// draws it and what it relies on. Every list of modes or algorithms is made from it.
#ifndef TARNEL_CSG_RENDER_CSGALGORITHM_H
#define TARNEL_CSG_RENDER_CSGALGORITHM_H

#include <array>
#include <iterator>
#include <vector>

#include "csg/render/CsgDisplayModes.h"
#include "csg/render/CsgRender.h"

// The modes that code names. The "mode" setting stores the names, while the benchmark's
// frame servers of two builds exchange the numbers, so a number never changes; a new mode
// takes the next free one in its row.
enum CsgMode : int {
  csgModePreview = 0,
  csgModeGoldfeather = 1,
  csgModeLayeredGoldfeather = 2,
  csgModeImprovedLayeredGoldfeather = 3,
  csgModeScs = 4,
  csgModeDepthComplexity = 5,
  csgModeLayer = 6,
  csgModeWireframe = 7
};

using CsgRenderer = void (*)(const CsgProducts& products, const CsgOptions& options,
                             CsgStatistics& statistics);
using CsgDisplay = void (*)(VekShape& selection, const CsgOptions& options,
                            CsgStatistics& statistics);

// What a mode relies on, as flags of CsgAlgorithm::uses.
enum CsgUse : unsigned int {
  // Saves and restores depth through CsgZBufferStore: where storeCopies allows copy mode,
  // the picture takes the left half of the viewport and the saved depth the right half.
  csgUsesDepthStore = 1u << 0,
  // Draws from subtraction sequences, which the options overlapGraph, sampleDepthComplexity
  // and limitSubtractions choose.
  csgUsesSequences = 1u << 1,
  // Draws each product once per depth layer: its frame time grows with depth complexity.
  csgUsesLayers = 1u << 2,
  // Keeps a candidate surface where stencil parity counts it inside every other intersected
  // item and outside every subtracted one, in batches of the stencil bits.
  csgUsesParity = 1u << 3,
};

struct CsgAlgorithm {
  int mode;
  // As the "mode" setting writes it, and as the viewer names the mode in its pages.
  const char* name;
  // In the viewer's Algorithm menu.
  const char* label;
  // In the benchmark's tables and charts, whose saved results keep these.
  const char* shortName;
  // The image-space CSG renderer, null for the other modes.
  CsgRenderer render;
  // The drawing of a mode that is no image-space algorithm, null for those.
  CsgDisplay display;
  // CsgUse flags.
  unsigned int uses;

  constexpr bool imageSpace() const { return render != nullptr; }
  constexpr bool relies(CsgUse use) const { return (uses & use) != 0; }
};

// In the order of the Algorithm menu.
inline constexpr CsgAlgorithm csgAlgorithms[] = {
    {csgModePreview, "Preview", "Preview", "Preview", nullptr, displayPreview, 0},
    {csgModeWireframe, "Wireframe", "Wireframe", "Wireframe", nullptr, displayWireframe, 0},
    {csgModeLayer, "Layer", "Layer", "Layer", nullptr, displayLayer, 0},
    {csgModeDepthComplexity, "Depth Complexity", "Depth Complexity", "Depth Complexity", nullptr,
     displayDepthComplexity, 0},
    {csgModeGoldfeather, "Goldfeather", "Goldfeather", "Goldfeather", renderGoldfeather, nullptr,
     csgUsesDepthStore | csgUsesParity},
    {csgModeLayeredGoldfeather, "Layered Goldfeather", "Layered Goldfeather", "Layered",
     renderLayeredGoldfeather, nullptr, csgUsesDepthStore | csgUsesLayers | csgUsesParity},
    {csgModeImprovedLayeredGoldfeather, "Improved Layered Goldfeather", "Imp. L. Goldfeather",
     "Improved Layered", renderImprovedLayeredGoldfeather, nullptr,
     csgUsesDepthStore | csgUsesLayers | csgUsesParity},
    {csgModeScs, "SCS", "SCS", "SCS", renderSCS, nullptr, csgUsesDepthStore | csgUsesSequences},
};

inline constexpr int csgModeCount = static_cast<int>(std::size(csgAlgorithms));

namespace csgalgorithm {

// Whether the rows number the modes 0 to csgModeCount - 1, each once, and each row has
// exactly one way to draw.
constexpr bool rowsAreSound() {
  for (int mode = 0; mode < csgModeCount; ++mode) {
    int rows = 0;
    for (const CsgAlgorithm& algorithm : csgAlgorithms) {
      rows += algorithm.mode == mode ? 1 : 0;
      if ((algorithm.render == nullptr) == (algorithm.display == nullptr)) return false;
    }
    if (rows != 1) return false;
  }
  return true;
}

constexpr std::array<const char*, csgModeCount> modeNames() {
  std::array<const char*, csgModeCount> names{};
  for (const CsgAlgorithm& algorithm : csgAlgorithms) names[algorithm.mode] = algorithm.name;
  return names;
}

}  // namespace csgalgorithm

static_assert(csgalgorithm::rowsAreSound(),
              "csgAlgorithms: every mode from 0 to the row count once, drawn one way");

// The names of the modes, indexed by mode, as the "mode" setting writes them.
inline constexpr std::array<const char*, csgModeCount> csgModeNames = csgalgorithm::modeNames();

// The row of the mode; Preview's for a mode outside the table, which draws like it.
const CsgAlgorithm& csgAlgorithm(int mode);
// Whether the mode is an image-space CSG algorithm; false outside the table.
bool csgImageSpace(int mode);
// The image-space CSG algorithms, in table order.
std::vector<CsgAlgorithm> csgImageSpaceAlgorithms();

#endif
