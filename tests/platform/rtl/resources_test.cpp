/*
 * Checks the table of named binary blocks: registering, finding by type and name, listing the
 * names of a type, and reading a block as a stream. The table is shared by the whole process, so
 * the fixture notes each registration and undoes it when the test ends.
 */
#include "platform/rtl/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace {

using rtl::String;
using rtl::TBytes;

// Every test takes away what it registered, so the table is as it found it.
class ResourceTable : public ::testing::Test {
 protected:
  ~ResourceTable() override {
    // A test may have removed a name itself or registered it twice, so this call has to accept a
    // name that is no longer there.
    for (const auto& [type, name] : FRegistered) rtl::UnregisterResource(type, name);
  }
  void Register(rtl::TResourceType Type, const String& Name, const TBytes& Data) {
    rtl::RegisterResource(Type, Name, Data);
    FRegistered.emplace_back(Type, Name);
  }

 private:
  std::vector<std::pair<rtl::TResourceType, String>> FRegistered;
};

TEST_F(ResourceTable, FindsByTypeAndNameIgnoringCase) {
  Register(rtl::RT_RCDATA, u"TESTBLOCK_RUS", TBytes{1, 2, 3});
  Register(rtl::RT_BITMAP, u"TESTBLOCK_RUS", TBytes{9});
  const rtl::TResourceBlock* block = rtl::FindResource(rtl::RT_RCDATA, u"TestBlock_rus");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Data, (TBytes{1, 2, 3}));
  EXPECT_EQ(rtl::FindResource(rtl::RT_BITMAP, u"TESTBLOCK_RUS")->Data, TBytes{9});
  EXPECT_EQ(rtl::FindResource(rtl::RT_RCDATA, u"NOSUCHBLOCK"), nullptr);

  // The same type and name in another case replaces the block. One removal then leaves nothing, so
  // the first block does not come back.
  Register(rtl::RT_RCDATA, u"testblock_RUS", TBytes{4});
  EXPECT_EQ(rtl::FindResource(rtl::RT_RCDATA, u"TESTBLOCK_RUS")->Data, TBytes{4});
  rtl::UnregisterResource(rtl::RT_RCDATA, u"TESTBLOCK_RUS");
  EXPECT_EQ(rtl::FindResource(rtl::RT_RCDATA, u"TESTBLOCK_RUS"), nullptr);
}

TEST_F(ResourceTable, EnumeratesTheNamesOfOneTypeInOrderOfRegistration) {
  Register(rtl::RT_RCDATA, u"ENUMB", TBytes{});
  Register(rtl::RT_BITMAP, u"ENUMX", TBytes{});
  Register(rtl::RT_RCDATA, u"ENUMA", TBytes{});
  std::vector<String> names = rtl::EnumResourceNames(rtl::RT_RCDATA);
  // Asks for a superset because blocks registered elsewhere in the program may be listed too.
  EXPECT_THAT(names, testing::IsSupersetOf({String(u"ENUMB"), String(u"ENUMA")}));
  EXPECT_THAT(names, testing::Not(testing::Contains(String(u"ENUMX"))));
  EXPECT_LT(std::find(names.begin(), names.end(), u"ENUMB"), std::find(names.begin(), names.end(), u"ENUMA"));
}

TEST_F(ResourceTable, StreamReadsTheBlockAndAnUnknownNameRaises) {
  Register(rtl::RT_RCDATA, u"STREAMED", TBytes{'a', 'b', 'c'});
  rtl::TResourceStream stream(u"STREAMED", rtl::RT_RCDATA);
  EXPECT_EQ(stream.Size(), 3);
  char buffer[3] = {};
  stream.ReadBuffer(buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  // A resource stream can only be read; writing raises instead of changing the registered block.
  EXPECT_THROW(stream.Write("x", 1), rtl::EStreamError);
  try {
    rtl::TResourceStream missing(u"MISSING", rtl::RT_RCDATA);
    FAIL();
  } catch (const rtl::EResNotFound& e) {
    EXPECT_EQ(e.Message(), u"Resource MISSING not found");
  }
}

}  // namespace
