// Pixel read-back helpers for the GL tests.
#include "tests/support/GLTestSupport.h"

#include <GL/glut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <map>

namespace gltest {

namespace {
// Holds the harness window's id and size, reads rectangles of the GL buffers into vectors, and
// writes pictures of failed comparisons. main in GLTestMain.cpp stores the id through setWindow
// before the tests run; until then it is 0. The read functions return rows without padding, bottom
// row first, which is the layout saveFailureImage expects. A failing test can pass a name from
// failureName to saveFailureImages, which writes three files.
int theWindow = 0;
}

// The header does not declare this; GLTestMain.cpp declares it itself, so a changed signature must
// be changed there too.
void setWindow(int id) {
  theWindow = id;
}

int window() {
  return theWindow;
}

int windowSize() {
#ifdef GLTEST_WINDOW_SIZE
  return GLTEST_WINDOW_SIZE;
#else
  return kWindowSize;
#endif
}

std::vector<int> viewportNow() {
  GLint v[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, v);
  return {v[0], v[1], v[2], v[3]};
}

std::vector<unsigned char> readRGB(int x, int y, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  // GL's default alignment of 4 would pad each row: 10 pixels take 30 bytes but would fill 32,
  // overrunning the vector. The alignment stays 1 afterwards, which a wide GLStateSnapshot records
  // as a change if this call falls between its two snapshots.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

std::vector<float> readDepth(int x, int y, int width, int height) {
  std::vector<float> depth(static_cast<size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  return depth;
}

std::vector<unsigned char> readStencil(int x, int y, int width, int height) {
  std::vector<unsigned char> stencil(static_cast<size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
  return stencil;
}

std::string saveFailureImage(const std::string& name, const std::vector<unsigned char>& rgb,
                             int width, int height) {
  std::string file = name + ".failure.ppm";
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  // PPM rows run top-down; GL rows bottom-up.
  for (int row = height - 1; row >= 0; --row)
    out.write(reinterpret_cast<const char*>(rgb.data()) + static_cast<size_t>(row) * width * 3,
              width * 3);
  char directory[4096];
  // If the directory cannot be found, the relative name is returned.
  if (getcwd(directory, sizeof directory) != nullptr) file = std::string(directory) + "/" + file;
  return file;
}

std::string failureName(const std::string& what) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = what;
  // Outside a running test there is no test info, and the name is built from what alone.
  if (test != nullptr)
    name = std::string(test->test_suite_name()) + "." + test->name() + "." + what;
  for (char& c : name) {
    const bool kept =
        std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    // This also replaces the '/' in parameterised test names, which would otherwise point into a
    // directory.
    if (!kept) c = '_';
  }
  // A name asked for again (two comparisons of one case) gets a number, so no failure
  // image overwrites another.
  static std::map<std::string, int> uses;
  // Counted after the replacement, so "a/b" and "a_b" share a count; the second use gets ".2".
  const int use = ++uses[name];
  if (use > 1) name += "." + std::to_string(use);
  return name;
}

std::string saveFailureImages(const std::string& name, const std::vector<unsigned char>& actual,
                              const std::vector<unsigned char>& expected, int width, int height) {
  std::vector<unsigned char> difference(actual.size());
  for (std::size_t i = 0; i + 2 < actual.size(); i += 3) {
    const bool same = i + 2 < expected.size() && actual[i] == expected[i] &&
                      actual[i + 1] == expected[i + 1] && actual[i + 2] == expected[i + 2];
    // Dividing the sum by 6 halves the average, so white becomes 127 and the red pixels stand out.
    const auto grey = static_cast<unsigned char>((actual[i] + actual[i + 1] + actual[i + 2]) / 6);
    difference[i] = same ? grey : 255;
    difference[i + 1] = same ? grey : 0;
    difference[i + 2] = same ? grey : 0;
  }
  return "images: " + saveFailureImage(name + ".actual", actual, width, height) + ", " +
         saveFailureImage(name + ".expected", expected, width, height) + ", " +
         saveFailureImage(name + ".difference", difference, width, height);
}

}  // namespace gltest
