// The fixture models the CSG image tests draw, and the algorithms with the options that choose
// their variants.
#ifndef TARNEL_TESTS_CSG_RENDER_CSGFIXTURES_H
#define TARNEL_TESTS_CSG_RENDER_CSGFIXTURES_H

#include <string>
#include <utility>
#include <vector>

#include "csg/model/CsgProductGraphs.h"
#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgAlgorithm.h"
#include "csg/render/CsgOptions.h"
#include "csg/render/CsgZBufferStore.h"
#include "tests/toolkit/framebuffer/PixelExpect.h"

namespace csgfixtures {

// A model drawn in the standard view, which turns it, or seen face-on: its +z faces facing
// the viewer.
struct Fixture {
  const char* name;
  const char* model;
  bool faceOn = false;
};

// Convex primitives without coinciding faces.
inline const Fixture kFixtures[] = {
    // A difference, an intersection and a single primitive: three products merged.
    {"Products",
     "A = box red scale 0.8 0.8 0.8 rotate 0 0 1 15 translate -0.8 0.6 0\n"
     "B = sphere green scale 0.6 0.6 0.6 translate -0.4 0.9 0.5\n"
     "C = sphere blue scale 0.9 0.9 0.9 translate 0.8 0.7 -0.1\n"
     "D = cylinder yellow scale 0.6 0.6 2 translate 0.9 0.6 -1.1\n"
     "E = cone orange scale 0.7 0.7 1.2 rotate 1 0 0 -90 translate 0.1 -0.6 0\n"
     "Tree = (((A-B)+(C.D))+E)\n"},
    // A cylinder bored through an intersection, and a sphere cut from its corner.
    {"SubtractionsThroughAnIntersection",
     "A = box red scale 1.1 1.1 1.1 rotate 1 1 0 20\n"
     "B = sphere green scale 1.45 1.45 1.45\n"
     "C = cylinder blue scale 0.45 0.45 4 translate 0.3 -0.2 -2\n"
     "D = sphere yellow scale 0.5 0.5 0.5 translate -0.7 0.6 0.9\n"
     "Tree = (((A.B)-C)-D)\n"},
    // A box minus a sphere that is itself bored by a cylinder: the bore stays solid.
    {"NestedHoles",
     "A = box red scale 1.2 1.2 1.2\n"
     "B = sphere green translate 0.3 0.2 0.9\n"
     "C = cylinder blue scale 0.5 0.5 3 translate 0.35 0.25 -1.5\n"
     "Tree = (A-(B-C))\n"},
    // Six spheres on a circle, each overlapping only its two neighbours, cut from a sphere.
    {"RingOfHoles",
     "A = sphere red scale 1.5 1.5 1.5\n"
     "B1 = sphere green scale 0.55 0.55 0.55 translate 1 0 0.7\n"
     "B2 = sphere green scale 0.55 0.55 0.55 translate 0.5 0.866 0.7\n"
     "B3 = sphere green scale 0.55 0.55 0.55 translate -0.5 0.866 0.7\n"
     "B4 = sphere green scale 0.55 0.55 0.55 translate -1 0 0.7\n"
     "B5 = sphere green scale 0.55 0.55 0.55 translate -0.5 -0.866 0.7\n"
     "B6 = sphere green scale 0.55 0.55 0.55 translate 0.5 -0.866 0.7\n"
     "Tree = ((((((A-B1)-B2)-B3)-B4)-B5)-B6)\n"},
    // An octahedron mesh (written by hand, faces outwards) cut by a box and a sphere.
    // A box minus the intersection of two spheres: two products that share the box, whose
    // holes lie apart, face-on so that their pixels do too (nothing is cut), or meet (only
    // the lens they share is cut).
    {"HolesApart",
     "A = box red scale 1.2 0.8 0.6\n"
     "B = sphere green scale 0.4 0.4 0.4 translate -0.8 0 0.6\n"
     "C = sphere blue scale 0.4 0.4 0.4 translate 0.8 0 0.6\n"
     "Tree = (A-(B.C))\n",
     true},
    // A bar that cuts a groove across a block and, beyond the block, keeps its part within a
    // sphere: one primitive shaded as subtracted (the groove's faces) and as intersected.
    {"BarCutAndKept",
     "A = box red scale 1 1 0.5\n"
     "B = box green scale 0.3 1.6 0.3 translate 0 0 0.5\n"
     "C = sphere blue scale 0.4 0.4 0.4 translate 0 1.4 0.5\n"
     "Tree = ((A-B)+(B.C))\n"},
    {"HolesMeeting",
     "A = box red scale 1.2 0.8 0.6\n"
     "B = sphere green scale 0.5 0.5 0.5 translate -0.25 0 0.6\n"
     "C = sphere blue scale 0.5 0.5 0.5 translate 0.25 0 0.6\n"
     "Tree = (A-(B.C))\n"},
    {"Mesh",
     "T = mesh 8\n"
     "1 0 0 0 0 0  0 1 0 0 0 0  0 0 1 0 0 0\n"
     "0 1 0 0 0 0  -1 0 0 0 0 0  0 0 1 0 0 0\n"
     "0 -1 0 0 0 0  1 0 0 0 0 0  0 0 1 0 0 0\n"
     "-1 0 0 0 0 0  0 -1 0 0 0 0  0 0 1 0 0 0\n"
     "0 1 0 0 0 0  1 0 0 0 0 0  0 0 -1 0 0 0\n"
     "-1 0 0 0 0 0  0 1 0 0 0 0  0 0 -1 0 0 0\n"
     "1 0 0 0 0 0  0 -1 0 0 0 0  0 0 -1 0 0 0\n"
     "0 -1 0 0 0 0  -1 0 0 0 0 0  0 0 -1 0 0 0\n"
     "0 orange scale 1.5 1.5 1.5\n"
     "A = box red scale 0.9 0.9 0.9 rotate 0 1 1 30\n"
     "S = sphere green scale 0.6 0.6 0.6 translate 0.4 0.3 0.8\n"
     "Tree = ((T.A)-S)\n"},
};

// Primitives whose faces coincide, each case face-on (F) and turned (T), as a difference and
// as an intersection where the two differ; a union becomes products of its own, merged by
// depth, and differs only inside a difference. The block A's top face is at z = 0.8; the faces
// that should coincide come from other primitives with other transformations, so GL's
// rounding sets them a little apart. K lies under the block, in sight where the block is
// not.
#define CSG_BLOCK                 \
  "A = box red scale 1.2 1 0.8\n" \
  "K = sphere blue scale 0.9 0.9 0.9 translate 0 0 -1.8\n"
inline const Fixture kCoincidentFixtures[] = {
    // A box intersected with, and minus, an identical box.
    {"SameBoxIntersectedF", CSG_BLOCK "B = box green scale 1.2 1 0.8\nTree = (A.B)\n", true},
    {"SameBoxIntersectedT", CSG_BLOCK "B = box green scale 1.2 1 0.8\nTree = (A.B)\n"},
    {"SameBoxSubtractedF", CSG_BLOCK "B = box green scale 1.2 1 0.8\nTree = ((A-B)+K)\n", true},
    {"SameBoxSubtractedT", CSG_BLOCK "B = box green scale 1.2 1 0.8\nTree = ((A-B)+K)\n"},
    // A neighbour on top, sharing the top face: the face stays in A minus it; nothing is
    // common to both.
    {"TouchingSubtractedF",
     CSG_BLOCK "N = box green scale 1.2 1 0.5 translate 0 0 1.3\nTree = (A-N)\n", true},
    {"TouchingSubtractedT",
     CSG_BLOCK "N = box green scale 1.2 1 0.5 translate 0 0 1.3\nTree = (A-N)\n"},
    {"TouchingIntersectedT",
     CSG_BLOCK "N = box green scale 1.2 1 0.5 translate 0 0 1.3\nTree = ((A.N)+K)\n"},
    // A pocket and a groove cut to the same floor, as two subtractions and as one of their
    // union.
    {"GrooveAndPocketF",
     CSG_BLOCK "P = box green scale 0.5 0.45 0.5 translate -0.3 0 0.7\n"
               "G = box yellow scale 1.5 0.2 0.5 translate 0 0 0.7\nTree = ((A-P)-G)\n",
     true},
    {"GrooveAndPocketT",
     CSG_BLOCK "P = box green scale 0.5 0.45 0.5 translate -0.3 0 0.7\n"
               "G = box yellow scale 1.5 0.2 0.5 translate 0 0 0.7\nTree = ((A-P)-G)\n"},
    {"GrooveAndPocketUnitedT",
     CSG_BLOCK "P = box green scale 0.5 0.45 0.5 translate -0.3 0 0.7\n"
               "G = box yellow scale 1.5 0.2 0.5 translate 0 0 0.7\nTree = (A-(P+G))\n"},
    // A slot across the block, open flush on its top face.
    {"FlushSlotF", CSG_BLOCK "S = box green scale 0.3 1.5 0.4 translate 0.2 0 0.4\nTree = (A-S)\n",
     true},
    {"FlushSlotT", CSG_BLOCK "S = box green scale 0.3 1.5 0.4 translate 0.2 0 0.4\nTree = (A-S)\n"},
    {"FlushSlotIntersectedT",
     CSG_BLOCK "S = box green scale 0.3 1.5 0.4 translate 0.2 0 0.4\nTree = (A.S)\n"},
    // A cylinder exactly as long as the block is deep.
    {"FlushDrillF",
     CSG_BLOCK "C = cylinder green scale 0.6 0.6 1.6 translate 0.1 0.1 -0.8\nTree = (A-C)\n", true},
    {"FlushDrillT",
     CSG_BLOCK "C = cylinder green scale 0.6 0.6 1.6 translate 0.1 0.1 -0.8\nTree = (A-C)\n"},
    {"FlushDrillIntersectedT",
     CSG_BLOCK "C = cylinder green scale 0.6 0.6 1.6 translate 0.1 0.1 -0.8\nTree = (A.C)\n"},
    // Pits cut by a tetrahedron: one whose top face is flush with the block's, and one
    // with an edge in the top face's plane along a row of pixel centres (y = -23 / 48, row
    // 36.5 of the 96 x 96 view), where its faces on either side of the edge meet the top
    // face within rounding.
    {"MeshPitFlushF",
     CSG_BLOCK "T = mesh 4\n"
               "-0.6 -0.5 0.8 0 0 0  0.6 -0.5 0.8 0 0 0  0 0.6 0.8 0 0 0\n"
               "-0.6 -0.5 0.8 0 0 0  0.1 0 0.1 0 0 0  0.6 -0.5 0.8 0 0 0\n"
               "0.6 -0.5 0.8 0 0 0  0.1 0 0.1 0 0 0  0 0.6 0.8 0 0 0\n"
               "0 0.6 0.8 0 0 0  0.1 0 0.1 0 0 0  -0.6 -0.5 0.8 0 0 0\n"
               "0 green\nTree = (A-T)\n",
     true},
    {"MeshPitRimF",
     CSG_BLOCK
     "T = mesh 4\n"
     "-0.6 -0.47916666666666667 0.8 0 0 0  0.6 -0.47916666666666667 0.8 0 0 0  0 0.6 1.3 0 0 0\n"
     "-0.6 -0.47916666666666667 0.8 0 0 0  0.1 0 0.1 0 0 0  0.6 -0.47916666666666667 0.8 0 0 0\n"
     "0.6 -0.47916666666666667 0.8 0 0 0  0.1 0 0.1 0 0 0  0 0.6 1.3 0 0 0\n"
     "0 0.6 1.3 0 0 0  0.1 0 0.1 0 0 0  -0.6 -0.47916666666666667 0.8 0 0 0\n"
     "0 green\nTree = (A-T)\n",
     true},
};
#undef CSG_BLOCK

using Renderer = CsgRenderer;

// One algorithm with the options that choose its variant.
struct Case {
  std::string name;
  Renderer render;
  bool zBufferCopy;
  bool overlapGraph;
  bool sampleDepthComplexity;

  // The default options with this case's variant.
  CsgOptions options() const {
    CsgOptions chosen;
    chosen.zBufferCopy = zBufferCopy;
    chosen.overlapGraph = overlapGraph;
    chosen.sampleDepthComplexity = sampleDepthComplexity;
    return chosen;
  }
};

// The table's name of the algorithm without its spaces, as test names allow.
inline std::string caseName(const CsgAlgorithm& algorithm) {
  std::string name;
  for (const char* c = algorithm.name; *c != '\0'; ++c) {
    if (*c != ' ') name += *c;
  }
  return name;
}

// Every image-space algorithm, its depth saved through memory and by copies; those that draw
// from subtraction sequences with each way of choosing them: by the overlap graph, by
// permutations with the depth complexity sampled, and by permutations of full length.
inline std::vector<Case> makeCases() {
  struct Variant {
    const char* suffix;
    bool overlapGraph;
    bool sampleDepthComplexity;
  };
  const std::vector<Variant> plain = {{"", true, true}};
  const std::vector<Variant> sequences = {
      {"Graph", true, true}, {"PermutationSampled", false, true}, {"Permutation", false, false}};
  std::vector<Case> cases;
  for (const CsgAlgorithm& algorithm : csgImageSpaceAlgorithms()) {
    for (const Variant& variant : algorithm.relies(csgUsesSequences) ? sequences : plain) {
      for (const bool copy : {false, true}) {
        cases.push_back({caseName(algorithm) + variant.suffix + (copy ? "Copy" : ""),
                         algorithm.render, copy, variant.overlapGraph,
                         variant.sampleDepthComplexity});
      }
    }
  }
  return cases;
}

inline const std::vector<Case> kCases = makeCases();

// llvmpipe's glCopyPixels of depth passes values through a float, which raises some of
// those at or above 0.5 by up to two 24-bit steps; a save and a restore are two copies,
// so four steps, plus half a step for the rounding of reading them back as floats.
constexpr double kCopyTolerance = 4.5 * pixelexpect::kDepthStep;

// A product of the shapes, each intersected (true) or subtracted (false), with its overlap
// graph built as the CSG shape builds it.
inline CsgProduct product(const std::vector<std::pair<ReferenceCountPtr<VekShape>, bool>>& items) {
  CsgProduct result;
  for (const auto& [shape, intersected] : items) result.items.emplace_back(shape, intersected);
  buildOverlapGraph(result);
  return result;
}

}  // namespace csgfixtures

#endif
