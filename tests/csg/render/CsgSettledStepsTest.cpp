// Skipping settled subtraction steps: on simulated depth buffers, a sequence run with the
// skips ends with the depth it ends with when every step runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "csg/render/CsgSettledSteps.h"

namespace {

// One subtraction step per pixel, as the GL passes do it: where the primitive's front face
// lies at or in front of the surface and its back face at or behind it, the surface moves to
// the back face. Depth grows away from the viewer.
struct Span {
  bool covers = false;
  unsigned int front = 0;
  unsigned int back = 0;
};

struct Scene {
  // spans[primitive][pixel]
  std::vector<std::vector<Span>> spans;

  void step(std::uint32_t primitive, std::vector<unsigned int>& depth) const {
    for (std::size_t pixel = 0; pixel < depth.size(); ++pixel) {
      const Span& span = spans[primitive][pixel];
      if (span.covers && span.front <= depth[pixel] && span.back >= depth[pixel]) {
        depth[pixel] = span.back;
      }
    }
  }
};

Scene randomScene(std::mt19937& random, unsigned int primitives, std::size_t pixels) {
  Scene scene;
  scene.spans.assign(primitives, std::vector<Span>(pixels));
  for (auto& row : scene.spans) {
    for (Span& span : row) {
      span.covers = random() % 3 != 0;
      span.front = random() % 24;
      span.back = span.front + 1 + random() % 6;
    }
  }
  return scene;
}

// Every pixel lies under a staircase of primitives in an order of its own, each reaching from
// inside the one before it to further back: the surface goes down one of them at a time, and
// in a random sequence the next one often comes long after the last change.
Scene chainScene(std::mt19937& random, unsigned int primitives, std::size_t pixels) {
  Scene scene;
  scene.spans.assign(primitives, std::vector<Span>(pixels));
  std::vector<std::uint32_t> order(primitives);
  for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
    for (std::uint32_t i = 0; i < primitives; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    unsigned int front = 0;
    for (std::size_t link = 0; link < 8 && link < order.size(); ++link) {
      Span& span = scene.spans[order[link]][pixel];
      span.covers = true;
      span.front = front;
      span.back = front + 2 + random() % 3;
      front = span.back - 1;
    }
  }
  return scene;
}

struct SkippingRun {
  std::vector<unsigned int> depth;
  std::size_t drawn = 0;
  std::size_t reads = 0;
};

SkippingRun runWithSkips(const Scene& scene, const CsgSequence& sequence, std::size_t pixels) {
  SkippingRun run;
  run.depth.assign(pixels, 0);
  CsgSettledSteps settled(scene.spans.size(), sequence, [&](std::vector<unsigned int>& depth) {
    depth = run.depth;
    ++run.reads;
  });
  for (const std::uint32_t entry : sequence) {
    if (settled.skip(entry)) continue;
    scene.step(entry, run.depth);
    ++run.drawn;
    settled.drawn(entry);
  }
  return run;
}

std::vector<unsigned int> runAll(const Scene& scene, const CsgSequence& sequence,
                                 std::size_t pixels) {
  std::vector<unsigned int> depth(pixels, 0);
  for (const std::uint32_t entry : sequence) scene.step(entry, depth);
  return depth;
}

CsgSequence randomSequence(std::mt19937& random, unsigned int primitives, std::size_t length) {
  CsgSequence sequence(length);
  for (std::uint32_t& entry : sequence) entry = random() % primitives;
  return sequence;
}

// Generated scenes and sequences from fixed seeds: the skips must leave the depth of running
// every step, and must happen often enough for that comparison to mean something.
TEST(CsgSettledStepsTest, SkippedStepsChangeNothing) {
  const struct {
    const char* what;
    unsigned int seed;
    std::size_t pixels;
    // Primitives: fewest, and how many more at most.
    unsigned int fewest, spread;
    std::function<Scene(std::mt19937&, unsigned int, std::size_t)> scene;
    std::function<CsgSequence(std::mt19937&, unsigned int)> sequence;
  } cases[] = {
      {"random spans, permutation sequences", 2026, 12, 3, 12, randomScene,
       [](std::mt19937&, unsigned int n) {
         CsgSequence sequence;
         // Repeated, so that even the short ones are long enough to be watched.
         while (sequence.size() < 2 * CsgSettledSteps::kStretch) {
           const CsgSequence again = permutationSequence(n, n);
           sequence.insert(sequence.end(), again.begin(), again.end());
         }
         return sequence;
       }},
      {"random spans, random sequences", 2027, 12, 3, 12, randomScene,
       [](std::mt19937& random, unsigned int n) {
         return randomSequence(random, n, 128 + random() % 600);
       }},
      // The next step of a staircase often comes long after the last change, so steps that
      // were settled before it must be drawn again after it.
      {"staircases, random sequences", 1216, 8, 20, 30, chainScene,
       [](std::mt19937& random, unsigned int n) {
         return randomSequence(random, n, 1000 + random() % 2000);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 random(c.seed);
    std::size_t skipped = 0;
    for (int trial = 0; trial < 300; ++trial) {
      const unsigned int n = c.fewest + random() % c.spread;
      const Scene scene = c.scene(random, n, c.pixels);
      const CsgSequence sequence = c.sequence(random, n);
      const SkippingRun run = runWithSkips(scene, sequence, c.pixels);
      ASSERT_EQ(run.depth, runAll(scene, sequence, c.pixels)) << "trial " << trial;
      skipped += sequence.size() - run.drawn;
    }
    EXPECT_GT(skipped, 10000u);
  }
}

TEST(CsgSettledStepsTest, ShortOrUnrepeatedSequencesAreNotWatched) {
  const Scene scene = [] {
    std::mt19937 random(7);
    return randomScene(random, 200, 4);
  }();
  CsgSequence once(200);
  for (std::uint32_t i = 0; i < once.size(); ++i) once[i] = i;
  CsgSequence shortRepeats(2 * CsgSettledSteps::kStretch - 1, 0);
  for (const CsgSequence& sequence : {once, shortRepeats}) {
    const SkippingRun run = runWithSkips(scene, sequence, 4);
    EXPECT_EQ(run.reads, 0u);
    EXPECT_EQ(run.drawn, sequence.size());
  }
}

}  // namespace
