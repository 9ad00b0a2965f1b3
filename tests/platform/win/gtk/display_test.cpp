/*
 * Checks that the GTK back end can open the display of an X session with two monitors side by
 * side.
 */
#include <gtest/gtest.h>

#include "platform/win/gtk/gtk_backend.h"
#include "tests/support/x_session.h"

namespace {

TEST(GtkDisplay, OpensTheSessionsDisplay) {
  testing_x::TXSession& x = testing_x::XSession({2560, 1024, {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}}, false});
  ASSERT_TRUE(x.Ok()) << x.Error();
  std::string reason;
  EXPECT_TRUE(win::gtk::OpenDisplay(&reason)) << reason;
}

}  // namespace
