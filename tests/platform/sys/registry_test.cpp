/*
 * Checks the registry emulation against a store kept in a temporary folder. The fixture points
 * RegistryStore at that folder before each test, so what one test writes does not reach another.
 * Tests write keys and values through TRegistry or TRegistryIniFile and read them back, often
 * through a second object, which shows that the data lives in the shared store and not in the
 * object that wrote it.
 */
#include "platform/sys/registry.h"

#include <gtest/gtest.h>

#include "platform/rtl/string_list.h"
#include "platform/sys/reg_ini_file.h"
#include "tests/support/temp_dir.h"

namespace {

using rtl::String;

// Copies the list into a vector so that one comparison covers content, length and order.
std::vector<String> ListLines(rtl::TStrings& list) {
  std::vector<String> lines;
  for (rtl::Integer i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  return lines;
}

class RegistryTest : public testing::Test {
 protected:
  void SetUp() override { sys::RegistryStore::SetFolderForTest(FDir.Path() + u"registry"); }
  // TearDown runs before FDir is destroyed, so the store no longer points at the folder when its
  // owner goes.
  void TearDown() override { sys::RegistryStore::SetFolderForTest(u""); }
  TempDir FDir;
};

TEST_F(RegistryTest, ValuesWrittenAreReadBackByAnotherObject) {
  // Only 15 of the 44 bytes are given; the language sets the other 29 to zero. Zero bytes must
  // therefore survive storage without ending the data early.
  const rtl::Byte tzi[44] = {0x4C, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xC4, 0xFF, 0xFF, 0xFF, 1, 2, 3};
  {
    sys::TRegistry reg;
    reg.SetRootKey(sys::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(u"\\SOFTWARE\\Clinic\\Time Zones\\Russian Standard Time", true));
    // The equals sign, brackets, percent sign, line break and Cyrillic letters must come back
    // exactly, whatever form the store keeps them in.
    reg.WriteString(u"Display", u"(UTC+03:00) Москва = [MSK] 100%\n");
    reg.WriteInteger(u"FirstEntry", -2010);
    reg.WriteBool(u"IsObsolete", true);
    reg.WriteBinaryData(u"TZI", tzi, sizeof tzi);
    // An empty name addresses the default value of the key itself.
    reg.WriteString(u"", u"default value");
  }
  sys::TRegistry reg;
  reg.SetRootKey(sys::HKEY_LOCAL_MACHINE);
  // Key paths and value names match without regard to case, here and in the ReadString of
  // "display" below.
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\software\\CLINIC\\time zones\\russian standard time"));
  EXPECT_EQ(reg.ReadString(u"display"), u"(UTC+03:00) Москва = [MSK] 100%\n");
  EXPECT_EQ(reg.ReadInteger(u"FirstEntry"), -2010);
  EXPECT_TRUE(reg.ReadBool(u"IsObsolete"));
  EXPECT_EQ(reg.ReadString(u""), u"default value");
  rtl::Byte buffer[64] = {};
  EXPECT_EQ(reg.GetDataSize(u"TZI"), 44);
  EXPECT_EQ(reg.ReadBinaryData(u"TZI", buffer, sizeof buffer), 44);
  EXPECT_EQ(std::memcmp(buffer, tzi, sizeof tzi), 0);
  // The size of a string counts two bytes for each UTF-16 unit plus the terminating zero: this
  // text has 32 units, so (32 + 1) * 2 = 66.
  EXPECT_EQ(reg.GetDataSize(u"Display"), static_cast<rtl::Integer>((reg.ReadString(u"Display").size() + 1) * 2));

  reg.SetRootKey(sys::HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.KeyExists(u"\\SOFTWARE\\Clinic")) << "roots are separate";
}

TEST_F(RegistryTest, MissingOrMistypedValuesRaise) {
  sys::TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"Software\\App", true));
  reg.WriteString(u"Text", u"12");
  EXPECT_FALSE(reg.ValueExists(u"Nothing"));
  // A missing value gives -1, which cannot be mistaken for a length.
  EXPECT_EQ(reg.GetDataSize(u"Nothing"), -1);
  rtl::Byte small[1];
  // EXPECT_THROW checks only the type. The catch is written out to check that the message names
  // the missing value.
  try {
    reg.ReadString(u"Nothing");
    ADD_FAILURE();
  } catch (const sys::ERegistryException& e) {
    EXPECT_NE(e.Message().find(u"Nothing"), String::npos);
  }
  EXPECT_THROW(reg.ReadInteger(u"Nothing"), sys::ERegistryException);
  EXPECT_THROW(reg.ReadBool(u"Nothing"), sys::ERegistryException);
  // The stored type decides, not the content: "12" would parse as a number, yet reading a string
  // as an integer raises.
  EXPECT_THROW(reg.ReadInteger(u"Text"), sys::ERegistryException);
  EXPECT_THROW(reg.ReadBinaryData(u"Text", small, 1), sys::ERegistryException);
  reg.WriteBinaryData(u"Blob", "abc", 3);
  // Three bytes do not fit into a buffer of one, and the read raises instead of cutting the data
  // short.
  EXPECT_THROW(reg.ReadBinaryData(u"Blob", small, 1), sys::ERegistryException) << "buffer too small";
}

TEST_F(RegistryTest, KeysOpenRelativeOrAbsoluteAndReadOnlyKeysRefuseWrites) {
  sys::TRegistry reg;
  EXPECT_FALSE(reg.OpenKey(u"Software\\Missing", false));
  EXPECT_FALSE(reg.OpenKeyReadOnly(u"Software\\Missing"));
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Clinic", true));
  // Without a leading backslash the path continues from the open key, so this creates Grids\Orders
  // below Software\Clinic.
  ASSERT_TRUE(reg.OpenKey(u"Grids\\Orders", true));
  EXPECT_EQ(reg.CurrentPath(), u"Software\\Clinic\\Grids\\Orders");
  EXPECT_TRUE(reg.KeyExists(u"\\Software\\Clinic\\Grids"));
  EXPECT_FALSE(reg.KeyExists(u"Grids"));  // relative to the open key
  reg.CloseKey();
  // With no key open, a path without a leading backslash starts at the root again.
  EXPECT_TRUE(reg.KeyExists(u"software\\clinic\\grids\\orders"));

  ASSERT_TRUE(reg.OpenKeyReadOnly(u"Software\\Clinic"));
  EXPECT_THROW(reg.WriteString(u"x", u"y"), sys::ERegistryException);
  EXPECT_FALSE(reg.DeleteValue(u"x"));
  reg.CloseKey();
  ASSERT_TRUE(reg.OpenKey(u"Software\\Clinic", false));
  reg.WriteString(u"x", u"y");
  EXPECT_EQ(reg.ReadString(u"X"), u"y");
}

TEST_F(RegistryTest, NamesListAndDeleteWithEverythingBelow) {
  sys::TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Clinic\\B", true));
  reg.WriteInteger(u"Deep", 1);
  // Creating A\Sub also creates A on the way, which is why A is listed below.
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Clinic\\A\\Sub", true));
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Clinic", false));
  reg.WriteString(u"Second", u"2");
  reg.WriteString(u"First", u"1");
  reg.WriteString(u"second", u"two");  // same value, name kept as first written
  rtl::TStringList names;
  reg.GetKeyNames(&names);
  // Keys come in the order of their creation, not sorted: B was made before A.
  EXPECT_EQ(ListLines(names), (std::vector<String>{u"B", u"A"}));
  // The same list is used again: the call replaces its content, or B and A would still stand in
  // front.
  reg.GetValueNames(&names);
  EXPECT_EQ(ListLines(names), (std::vector<String>{u"Second", u"First"}));
  EXPECT_EQ(reg.ReadString(u"Second"), u"two");

  EXPECT_TRUE(reg.DeleteValue(u"FIRST"));
  EXPECT_FALSE(reg.ValueExists(u"First"));
  // The name is relative to the open Software\Clinic and ignores case, so this removes A together
  // with Sub. A second attempt finds nothing and returns false.
  EXPECT_TRUE(reg.DeleteKey(u"a"));
  EXPECT_FALSE(reg.DeleteKey(u"a"));
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Clinic\\A\\Sub"));
  EXPECT_TRUE(reg.KeyExists(u"\\Software\\Clinic\\B"));
}

TEST_F(RegistryTest, RegistryIniFileKeepsSectionsAsSubkeysAndTheGridValueAsDefault) {
  {
    sys::TRegistryIniFile ini(u"Software\\Clinic\\Layouts");
    ini.WriteString(u"TOrdersFormGrid1", u"Grid1.CustName", u"0,120,1,1,0,0,0,0,0");
    // An empty identifier writes the default value of the section's subkey, read back below
    // through TRegistry.
    ini.WriteString(u"TOrdersFormGrid1", u"", u"24,1");
    ini.WriteInteger(u"TOrdersFormGrid1", u"Count", 7);
    ini.WriteString(u"Other", u"Key", u"v");
  }
  sys::TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\Clinic\\Layouts\\TOrdersFormGrid1"));
  EXPECT_EQ(reg.ReadString(u""), u"24,1");

  sys::TRegistryIniFile ini(u"Software\\Clinic\\Layouts");
  EXPECT_EQ(ini.ReadString(u"tordersformgrid1", u"grid1.custname", u"?"), u"0,120,1,1,0,0,0,0,0");
  EXPECT_EQ(ini.ReadInteger(u"TOrdersFormGrid1", u"Count", 0), 7);
  EXPECT_EQ(ini.ReadString(u"TOrdersFormGrid1", u"Missing", u"dflt"), u"dflt");
  EXPECT_EQ(ini.ReadString(u"NoSection", u"Key", u"dflt"), u"dflt");
  rtl::TStringList lines;
  ini.ReadSectionValues(u"TOrdersFormGrid1", &lines);
  // Lines follow the order of writing, and the default value, having no name, becomes a line that
  // starts with '='.
  EXPECT_EQ(ListLines(lines), (std::vector<String>{u"Grid1.CustName=0,120,1,1,0,0,0,0,0", u"=24,1", u"Count=7"}));
  ini.ReadSections(&lines);
  EXPECT_EQ(ListLines(lines), (std::vector<String>{u"TOrdersFormGrid1", u"Other"}));
  ini.EraseSection(u"TOrdersFormGrid1");
  // The value has gone with its section, so the default passed in comes back.
  EXPECT_EQ(ini.ReadString(u"TOrdersFormGrid1", u"", u"gone"), u"gone");
  EXPECT_EQ(ini.ReadString(u"Other", u"Key", u""), u"v");
}

}  // namespace
