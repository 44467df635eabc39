// pellux end to end under the X server: its banner, a colour capture chosen from its menu
// with real pointer events, and what the depth copy gave on this machine's OpenGL.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/depthcopy/DepthCopyWindow.h"
#include "tests/apps/depthcopy/PelluxDriver.h"
#include "tests/support/PrivateXServer.h"
#include "toolkit/framebuffer/DepthCopyCheck.h"

namespace {

constexpr int kSize = 400;

struct Pixel {
  int r, g, b;
};

bool operator==(const Pixel& a, const Pixel& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// 0.745098 of 255.
constexpr Pixel kGrey{190, 190, 190};
constexpr Pixel kGreen{0, 255, 0};
constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kBlue{0, 0, 255};

// The reference's map of the right half, top row first: '1' where the copy is exact.
std::vector<std::string> reference() {
  std::vector<std::string> rows;
  FILE* pipe = popen(REFERENCE, "r");
  if (pipe == nullptr) return rows;
  std::string row;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
    if (c == '\n') {
      rows.push_back(row);
      row.clear();
    } else {
      row += static_cast<char>(c);
    }
  }
  pclose(pipe);
  return rows;
}

// One run of pellux in a fresh directory that saves through entry, and the file it wrote.
struct Capture {
  pellux::Run run;
  std::string directory;
  std::string path;
  std::string pixels;  // empty unless the file is header and pixelBytes more
};

Capture saveThroughMenu(pellux::SaveEntry entry, const std::string& header, long pixelBytes) {
  Capture capture;
  char directory[] = "/tmp/tarnel-pellux-XXXXXX";
  if (mkdtemp(directory) == nullptr) return capture;
  capture.directory = directory;
  const std::string name = "00000000.ppm";
  const long bytes = static_cast<long>(header.size()) + pixelBytes;
  // pellux and the pointer that drives it on an X server of their own: on the display that
  // the tests share, a window opening over pellux's would take the clicks.
  PrivateXServer server;
  if (server.display().empty()) {
    capture.run.problem = "Xvfb did not start";
    return capture;
  }
  const char* shared = std::getenv("DISPLAY");
  const std::string sharedDisplay = shared != nullptr ? shared : "";
  setenv("DISPLAY", server.display().c_str(), 1);
  capture.run = pellux::saveThroughMenu(PELLUX, directory, entry, name, bytes);
  setenv("DISPLAY", sharedDisplay.c_str(), 1);
  capture.path = capture.directory + "/" + name;
  std::ifstream in(capture.path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (static_cast<long>(file.size()) == bytes && file.compare(0, header.size(), header) == 0)
    capture.pixels = file.substr(header.size());
  return capture;
}

// A passing test leaves nothing behind; a failing one keeps the image it names.
void removeUnlessFailed(const Capture& capture) {
  if (::testing::Test::HasFailure()) return;
  std::remove(capture.path.c_str());
  rmdir(capture.directory.c_str());
}

TEST(PelluxGLTest, PrintsBannerSavesThroughMenuAndCopiesDepthExactly) {
  const Capture capture =
      saveThroughMenu(pellux::SaveEntry::rgb, "P6\n400 400\n255\n", kSize * kSize * 3);
  EXPECT_EQ(capture.run.problem, "");
  EXPECT_TRUE(capture.run.menuUsed);
  // The banner, then the verdict, whose count is checked against the reference below.
  const std::string banner = "Pellux\nBy the tarnel developers\n\n";
  EXPECT_EQ(capture.run.output.substr(0, banner.size()), banner);
  const std::string verdict = capture.run.output.substr(banner.size());
  // The dispatcher ends the process with status 1 when the last window closes.
  EXPECT_EQ(capture.run.status, 1);
  ASSERT_FALSE(capture.pixels.empty()) << "no 400 x 400 colour image: " << capture.path;
  const auto at = [&](int column, int row) {  // row 0 is the top
    const std::size_t i = (static_cast<std::size_t>(row) * kSize + column) * 3;
    const std::string& p = capture.pixels;
    return Pixel{static_cast<unsigned char>(p[i]), static_cast<unsigned char>(p[i + 1]),
                 static_cast<unsigned char>(p[i + 2])};
  };

  // The text box sits in the top left corner: its last row is taken as the lowest row
  // whose left half is not all grey, so below it the left half is the grey ramp. The box
  // must leave most of the ramp in view.
  int boxEnd = 0;
  for (int row = 0; row < kSize; ++row)
    for (int column = 0; column < kSize / 2; ++column)
      if (!(at(column, row) == kGrey)) boxEnd = row + 1;
  EXPECT_GT(boxEnd, 100) << "no text box";
  EXPECT_LT(boxEnd, kSize - 100) << "the ramp is covered";

  // Right half below the box: green exactly
  // where the reference found the copied depth equal to the drawn one, elsewhere the
  // colour of the copied fragments: red by GL's rule (the raster colour), blue on
  // implementations that give them the current colour.
  const std::vector<std::string> exactMap = reference();
  ASSERT_EQ(exactMap.size(), static_cast<std::size_t>(kSize));
  long changed = 0;
  for (const std::string& row : exactMap) changed += std::count(row.begin(), row.end(), '0');
  EXPECT_EQ(verdict, depthCopyVerdict({kSize / 2 * kSize, changed}) + "\n");
  EXPECT_EQ(
      verdict.rfind(changed == 0 ? "Depth copies are exact: " : "Depth copies are not exact: ", 0),
      0u)
      << verdict;
  int exact = 0, red = 0, blue = 0, wrong = 0;
  for (int row = boxEnd; row < kSize; ++row) {
    ASSERT_EQ(exactMap[row].size(), static_cast<std::size_t>(kSize / 2));
    for (int column = kSize / 2; column < kSize; ++column) {
      const Pixel p = at(column, row);
      const bool copiedExactly = exactMap[row][column - kSize / 2] == '1';
      if (copiedExactly && p == kGreen)
        ++exact;
      else if (!copiedExactly && p == kRed)
        ++red;
      else if (!copiedExactly && p == kBlue)
        ++blue;
      else
        ++wrong;
    }
  }
  const bool ok = wrong == 0 && (red == 0 || blue == 0);
  EXPECT_TRUE(ok) << wrong << " right-half pixels below the text box disagree with the reference ("
                  << exact << " green and exact, " << red << " red and " << blue
                  << " blue where the copy changed the depth); image: " << capture.path;
  std::printf(
      "below the text box (rows %d to %d): %d pixels copied exactly, %d failed in red, "
      "%d failed in blue\n",
      boxEnd, kSize - 1, exact, red, blue);
  removeUnlessFailed(capture);
}

// "z-buffer" saves the depth of the last frame: the left half's ramp runs from the near
// plane (black) at the top to the far plane (white) at the bottom, as the text box says.
TEST(PelluxGLTest, SavesDepthThroughMenu) {
  const Capture capture =
      saveThroughMenu(pellux::SaveEntry::zBuffer, "P5\n400 400\n255\n", kSize * kSize);
  EXPECT_EQ(capture.run.problem, "");
  EXPECT_EQ(capture.run.status, 1);
  ASSERT_FALSE(capture.pixels.empty()) << "no 400 x 400 grey image: " << capture.path;
  const auto grey = [&](int column, int row) {
    return static_cast<unsigned char>(
        capture.pixels[static_cast<std::size_t>(row) * kSize + column]);
  };
  int unordered = 0;
  for (int column = 0; column < kSize / 2; ++column)
    for (int row = 1; row < kSize; ++row)
      if (grey(column, row) < grey(column, row - 1)) ++unordered;
  EXPECT_EQ(unordered, 0) << "depth falls somewhere going down; image: " << capture.path;
  EXPECT_EQ(grey(0, 0), 0);
  EXPECT_EQ(grey(kSize / 2 - 1, kSize - 1), 254) << "the bottom row's depth is just short of 1";
  removeUnlessFailed(capture);
}

TEST(PelluxTextTest, NamesTheNearPlaneAtTheTopAndEndsWithDriverAndDate) {
  const std::string text = depthCopyText("DRIVER", "DATE\n");
  EXPECT_EQ(text.rfind("Pellux\n", 0), 0u);
  EXPECT_NE(text.find("\nViewport top is zNear\nViewport bottom is zFar\n\n"
                      "Green pixels - correct copying.\nRed pixels - failed copying.\n"
                      "Blue pixels - failed copying, in the current colour\n"
                      "  where the copy does not take the raster colour.\n"
                      "Black pixels - copied depth on the far plane.\n"
                      "Grey pixels - the depth ramp that is copied.\n\n\n"
                      "DRIVER\n\nDATE\n"),
            std::string::npos);
}

}  // namespace
