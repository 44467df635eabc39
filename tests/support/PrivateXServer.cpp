// An X server of a test's own, for tests that drive a program's window through the X server.
#include "tests/support/PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

PrivateXServer::PrivateXServer() {
  int ready[2];
  if (pipe(ready) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    // The server ends with the test, also when the test is killed, and holds none of the
    // test's output open.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    // The sanitizer build preloads its runtime and the GL driver into the tests; they are
    // meant for the programs under test, and the server, not built with them, cannot start
    // with them.
    unsetenv("LD_PRELOAD");
    const std::string fd = std::to_string(ready[1]);
    // -noreset: the server would reset when its last client leaves, and a client that
    // connects during the reset fails.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  // Xvfb writes its display number once it accepts clients. Generous for a loaded machine.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string number;
  while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
    pollfd wait{ready[0], POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0) continue;
    char c = 0;
    if (read(ready[0], &c, 1) != 1) break;
    if (c == '\n') {
      display_ = ":" + number;
      break;
    }
    number += c;
  }
  close(ready[0]);
}

PrivateXServer::~PrivateXServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}
