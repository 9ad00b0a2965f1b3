/*
 * Checks that debug text goes to a replaceable sink, which a capture takes over for its scope, and
 * by default to stderr as UTF-8.
 */
#include "platform/sys/debug_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

namespace {

using rtl::String;

TEST(DebugOutputTest, CaptureReceivesEachTextOnceAndRestoresThePreviousSink) {
  std::vector<String> outer;
  auto previous = sys::SetDebugOutputSink([&](const String& text) { outer.push_back(text); });
  {
    sys::TDebugOutputCapture capture;
    sys::OutputDebugString(u"INFO - started\r\n");
    // Joined at once, so the worker's text is in before Texts() is read.
    std::thread([] { sys::OutputDebugString(u"from a worker"); }).join();
    EXPECT_EQ(capture.Texts(), (std::vector<String>{u"INFO - started\r\n", u"from a worker"}));
  }
  sys::OutputDebugString(u"after");
  // The sink refers to outer, so it is removed before outer goes.
  sys::SetDebugOutputSink(previous);
  EXPECT_EQ(outer, std::vector<String>{u"after"});
}

TEST(DebugOutputTest, DefaultSinkWritesUtf8ToStderr) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  int savedStderr = dup(STDERR_FILENO);
  dup2(pipeFds[1], STDERR_FILENO);
  sys::OutputDebugString(u"Ёлка [1] - ok\n");
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  // With the last write end closed, read returns instead of waiting if nothing was written.
  close(pipeFds[1]);
  char buffer[64] = {};
  ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
  close(pipeFds[0]);
  EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0 [1] - ok\n");
}

}  // namespace
