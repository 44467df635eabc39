// Helpers for tests that draw with a real OpenGL context and read pixels back.
#ifndef TARNEL_TESTS_SUPPORT_GLTESTSUPPORT_H
#define TARNEL_TESTS_SUPPORT_GLTESTSUPPORT_H

#include <string>
#include <vector>

namespace gltest {

// Size of the harness window; tests set smaller viewports inside it as they need.
constexpr int kWindowSize = 256;
// Width and height of the window this test program's harness opened: kWindowSize unless the
// program asked for another size (tarnel_test's WINDOW), as tests that must draw across
// more than 256 pixels do.
int windowSize();

// The GLUT window the harness opened before any test ran.
int window();

// The current GL viewport: x, y, width and height.
std::vector<int> viewportNow();

// Reads the RGB colour buffer of the rectangle as rows bottom-up, 3 bytes a pixel.
std::vector<unsigned char> readRGB(int x, int y, int width, int height);

// Reads the depth buffer of the rectangle as floats in [0, 1], rows bottom-up.
std::vector<float> readDepth(int x, int y, int width, int height);

// Reads the stencil buffer of the rectangle, rows bottom-up.
std::vector<unsigned char> readStencil(int x, int y, int width, int height);

// Writes an RGB image (rows bottom-up, as read) to name.failure.ppm in the test's working
// directory, a binary PPM a person can open, and returns the file's full path; pixel tests
// call it on failure and name the file in their message.
std::string saveFailureImage(const std::string& name, const std::vector<unsigned char>& rgb,
                             int width, int height);

// A file name unique to the running test and one of its cases: "Suite.Test.what", with
// the parameter of a parameterised test included and characters other than letters,
// digits, '.', '-' and '_' replaced by '_'. A name asked for again in the same run gets a
// number appended.
std::string failureName(const std::string& what);

// For a failed image comparison: writes name.actual, name.expected and name.difference
// (the actual image in grey with every differing pixel red) as failure images and returns
// a message naming the three files.
std::string saveFailureImages(const std::string& name, const std::vector<unsigned char>& actual,
                              const std::vector<unsigned char>& expected, int width, int height);

}  // namespace gltest

#endif
