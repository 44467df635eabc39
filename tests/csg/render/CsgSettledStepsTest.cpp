// Settled subtraction steps: on simulated depth buffers, a sequence run with the steps the
// tracker skips or shrinks ends with the depth it ends with when every step runs whole.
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

// A window area of width x height pixels at (x, y), its depth in rows bottom to top, and
// primitives that cover pixels only inside their rectangles.
struct Scene {
  CsgWindowRect area;
  std::vector<CsgWindowRect> rects;
  // spans[primitive][pixel of the area]
  std::vector<std::vector<Span>> spans;

  std::size_t pixels() const { return static_cast<std::size_t>(area.width) * area.height; }

  // The step of a primitive, drawn only over the rectangle (in window pixels).
  void step(std::uint32_t primitive, const CsgWindowRect& over,
            std::vector<unsigned int>& depth) const {
    const CsgWindowRect r = intersect(over, area);
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        const std::size_t pixel = static_cast<std::size_t>(y - area.y) * area.width + (x - area.x);
        const Span& span = spans[primitive][pixel];
        if (span.covers && span.front <= depth[pixel] && span.back >= depth[pixel]) {
          depth[pixel] = span.back;
        }
      }
    }
  }
};

// An area away from the window's origin, so that tile and window coordinates differ, and
// rectangles that may reach past its edges.
Scene emptyScene(std::mt19937& random, unsigned int primitives) {
  Scene scene;
  scene.area = {7, 3, 21 + static_cast<int>(random() % 12), 13 + static_cast<int>(random() % 8)};
  for (unsigned int i = 0; i < primitives; ++i) {
    const int width = 2 + static_cast<int>(random() % 14);
    const int height = 2 + static_cast<int>(random() % 10);
    const int x = scene.area.x - 3 + static_cast<int>(random() % (scene.area.width + 2));
    const int y = scene.area.y - 3 + static_cast<int>(random() % (scene.area.height + 2));
    scene.rects.push_back({x, y, width, height});
  }
  scene.spans.assign(primitives, std::vector<Span>(scene.pixels()));
  return scene;
}

bool inside(const Scene& scene, std::uint32_t primitive, std::size_t pixel) {
  const CsgWindowRect& r = scene.rects[primitive];
  const int x = scene.area.x + static_cast<int>(pixel % scene.area.width);
  const int y = scene.area.y + static_cast<int>(pixel / scene.area.width);
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

Scene randomScene(std::mt19937& random, unsigned int primitives) {
  Scene scene = emptyScene(random, primitives);
  for (std::uint32_t i = 0; i < primitives; ++i) {
    for (std::size_t pixel = 0; pixel < scene.pixels(); ++pixel) {
      Span& span = scene.spans[i][pixel];
      span.covers = inside(scene, i, pixel) && random() % 3 != 0;
      span.front = random() % 24;
      span.back = span.front + 1 + random() % 6;
    }
  }
  return scene;
}

// Every pixel lies under a staircase of the primitives whose rectangles hold it, in an order
// of its own, each reaching from inside the one before it to further back: the surface goes
// down one of them at a time, and in a random sequence the next one often comes long after
// the last change.
Scene chainScene(std::mt19937& random, unsigned int primitives) {
  Scene scene = emptyScene(random, primitives);
  std::vector<std::uint32_t> order;
  for (std::size_t pixel = 0; pixel < scene.pixels(); ++pixel) {
    order.clear();
    for (std::uint32_t i = 0; i < primitives; ++i) {
      if (inside(scene, i, pixel)) order.push_back(i);
    }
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
  // Pixels of the drawn steps' rectangles within the area, and those of the whole
  // primitives' rectangles for the same steps.
  std::size_t drawnPixels = 0;
  std::size_t wholePixels = 0;
  std::size_t reads = 0;
};

// The pixels of the window rectangle, rows bottom to top, from depth laid out over the area.
std::vector<unsigned int> pixelsOf(const Scene& scene, const std::vector<unsigned int>& depth,
                                   const CsgWindowRect& rect) {
  std::vector<unsigned int> pixels;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      pixels.push_back(depth[static_cast<std::size_t>(y - scene.area.y) * scene.area.width +
                             (x - scene.area.x)]);
    }
  }
  return pixels;
}

std::size_t area(const CsgWindowRect& r) {
  return r.empty() ? 0 : static_cast<std::size_t>(r.width) * r.height;
}

SkippingRun runWithSkips(const Scene& scene, const CsgSequence& sequence, int tile) {
  SkippingRun run;
  run.depth.assign(scene.pixels(), 0);
  // The steps drawn since the last read: a later read needs no pixel beyond them.
  CsgWindowRect drawnSince;
  CsgSettledSteps settled(
      scene.area, scene.rects, sequence,
      [&](const CsgWindowRect& read, std::vector<unsigned int>& depth) {
        const CsgWindowRect within = run.reads == 0 ? scene.area : drawnSince;
        EXPECT_EQ(intersect(read, within), read) << "a read beyond the pixels that can change";
        depth = pixelsOf(scene, run.depth, read);
        drawnSince = {};
        ++run.reads;
      },
      tile);
  for (const std::uint32_t entry : sequence) {
    const CsgWindowRect rect = settled.stepRect(entry);
    const CsgWindowRect whole = intersect(scene.rects[entry], scene.area);
    if (rect.empty()) continue;
    EXPECT_EQ(intersect(rect, whole), rect) << "a step rectangle beyond its primitive's";
    scene.step(entry, rect, run.depth);
    ++run.drawn;
    run.drawnPixels += area(rect);
    run.wholePixels += area(whole);
    drawnSince = bound(drawnSince, rect);
    settled.drawn(entry, rect);
  }
  return run;
}

std::vector<unsigned int> runAll(const Scene& scene, const CsgSequence& sequence) {
  std::vector<unsigned int> depth(scene.pixels(), 0);
  for (const std::uint32_t entry : sequence) scene.step(entry, scene.area, depth);
  return depth;
}

CsgSequence randomSequence(std::mt19937& random, unsigned int primitives, std::size_t length) {
  CsgSequence sequence(length);
  for (std::uint32_t& entry : sequence) entry = random() % primitives;
  return sequence;
}

// Generated scenes and sequences from fixed seeds: the skips and the smaller step rectangles
// must leave the depth of running every step whole, and must save enough work for that
// comparison to mean something.
TEST(CsgSettledStepsTest, SkippedAndShrunkStepsChangeNothing) {
  const struct {
    const char* what;
    unsigned int seed;
    int tile;
    // Primitives: fewest, and how many more at most.
    unsigned int fewest, spread;
    std::function<Scene(std::mt19937&, unsigned int)> scene;
    std::function<CsgSequence(std::mt19937&, unsigned int)> sequence;
  } cases[] = {
      {"random spans, permutation sequences", 2026, 4, 3, 12, randomScene,
       [](std::mt19937&, unsigned int n) {
         CsgSequence sequence;
         // Repeated, so that even the short ones are long enough to be watched.
         while (sequence.size() < 2 * CsgSettledSteps::kStretch) {
           const CsgSequence again = permutationSequence(n, n);
           sequence.insert(sequence.end(), again.begin(), again.end());
         }
         return sequence;
       }},
      {"random spans, random sequences, one-pixel tiles", 2027, 1, 3, 12, randomScene,
       [](std::mt19937& random, unsigned int n) {
         return randomSequence(random, n, 64 + random() % 600);
       }},
      // The next step of a staircase often comes long after the last change, so steps that
      // were settled before it must be drawn again after it, over the pixels it changed.
      {"staircases, random sequences", 1216, 4, 20, 30, chainScene,
       [](std::mt19937& random, unsigned int n) {
         return randomSequence(random, n, 1000 + random() % 2000);
       }},
      {"staircases, tiles wider than the area", 1217, 64, 20, 30, chainScene,
       [](std::mt19937& random, unsigned int n) {
         return randomSequence(random, n, 1000 + random() % 2000);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 random(c.seed);
    std::size_t skipped = 0;
    std::size_t shrunk = 0;
    for (int trial = 0; trial < 100; ++trial) {
      const unsigned int n = c.fewest + random() % c.spread;
      const Scene scene = c.scene(random, n);
      const CsgSequence sequence = c.sequence(random, n);
      const SkippingRun run = runWithSkips(scene, sequence, c.tile);
      ASSERT_EQ(run.depth, runAll(scene, sequence)) << "trial " << trial;
      skipped += sequence.size() - run.drawn;
      shrunk += run.wholePixels - run.drawnPixels;
    }
    EXPECT_GT(skipped, 2000u);
    if (c.tile < 64) {
      EXPECT_GT(shrunk, 2000u);
    }
  }
}

TEST(CsgSettledStepsTest, ShortOrUnrepeatedSequencesAreNotWatched) {
  const Scene scene = [] {
    std::mt19937 random(7);
    return randomScene(random, 200);
  }();
  CsgSequence once(200);
  for (std::uint32_t i = 0; i < once.size(); ++i) once[i] = i;
  CsgSequence shortRepeats(2 * CsgSettledSteps::kStretch - 1, 0);
  for (const CsgSequence& sequence : {once, shortRepeats}) {
    const SkippingRun run = runWithSkips(scene, sequence, 4);
    EXPECT_EQ(run.reads, 0u);
    // Every step drawn over its whole rectangle; those missing the area are skipped.
    std::size_t inArea = 0;
    for (const std::uint32_t entry : sequence) {
      if (!intersect(scene.rects[entry], scene.area).empty()) ++inArea;
    }
    EXPECT_EQ(run.drawn, inArea);
    EXPECT_EQ(run.drawnPixels, run.wholePixels);
  }
}

}  // namespace
