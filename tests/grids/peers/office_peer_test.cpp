#include "tests/peers/docs/office_peer.h"

#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// The processes of Group that have not ended; an ended one waiting to be reaped is gone.
int LivingIn(pid_t Group) {
  int living = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    char state = 0;
    long group = 0;
    // "pid (name) state ppid pgrp ...": the name may hold spaces and brackets.
    if (std::sscanf(stat.c_str() + stat.rfind(')') + 1, " %c %*d %ld", &state, &group) == 2 && group == Group &&
        state != 'Z')
      ++living;
  }
  return living;
}

// One office converts every batch, a document it cannot load costs only that document, and
// nothing of the office outlives its owner.
TEST(OfficePeer, OneOfficeConvertsEveryBatchAndEndsWithItsOwner) {
  ASSERT_EQ(peers::OfficePeer::Missing("libreoffice-writer-nogui"), "");
  TempDir folder;
  folder.Write("a.html", "<p>first</p>");
  folder.Write("b.html", "<p>second</p>");
  const char* const target = "txt:Text (encoded):UTF8";
  pid_t group = -1;
  {
    peers::OfficePeer owner;
    EXPECT_EQ(owner.Group(), -1);
    ASSERT_TRUE(owner.Convert({{folder.Native("a.html"), folder.Native("a.txt")}}, target, "HTML (StarWriter)"));
    group = owner.Group();
    const pid_t office = owner.Office();
    ASSERT_TRUE(owner.Convert({{folder.Native("missing.html"), folder.Native("missing.txt")},
                               {folder.Native("b.html"), folder.Native("b.txt")}},
                              target, "HTML (StarWriter)"));
    EXPECT_EQ(owner.Office(), office);
    EXPECT_EQ(owner.Group(), group);
    EXPECT_EQ(::getpgid(office), group);
    EXPECT_GE(LivingIn(group), 2);
  }
  EXPECT_NE(folder.Read("a.txt").find("first"), std::string::npos);
  EXPECT_NE(folder.Read("b.txt").find("second"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.Native("missing.txt")));
  EXPECT_EQ(LivingIn(group), 0);
}

}  // namespace
