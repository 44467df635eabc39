// An X server of a test's own, for tests that drive a program's window through the X server.
#ifndef TARNEL_TESTS_SUPPORT_PRIVATEXSERVER_H
#define TARNEL_TESTS_SUPPORT_PRIVATEXSERVER_H

#include <sys/types.h>

#include <string>

// A virtual X server (Xvfb) for one test. Tests that run side by side would otherwise share
// one display: a window found by its title could be another test's, a window that opens
// over the one a test clicks would take the click, and the pointer one test moves would
// move under the other's menus.
class PrivateXServer {
 public:
  // Starts Xvfb on a display number it picks itself; display() is empty when it failed.
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // ":<number>", for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

#endif
