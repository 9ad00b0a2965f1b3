/*
 * Exercises loading a shared library, finding its entry points and naming its file, using the
 * system's zlib as a real example. Failures come back as nullptr or false, and the loader's reason
 * is kept for GetLastLoadError. A hook can stand in for the loader.
 */
#include "platform/sys/dynlib.h"

#include <gtest/gtest.h>

#include "platform/sys/process.h"

namespace {

using rtl::String;

TEST(DynlibTest, LoadsALibraryAndResolvesAnEntryPoint) {
  sys::HMODULE zlib = sys::LoadLibrary(u"libz.so.1");
  ASSERT_NE(zlib, nullptr) << rtl::StringToUtf8(sys::GetLastLoadError()) << " (apt-get install zlib1g)";
  using TZlibVersion = const char* (*)();
  auto zlibVersion = reinterpret_cast<TZlibVersion>(sys::GetProcAddress(zlib, "zlibVersion"));
  ASSERT_NE(zlibVersion, nullptr);
  EXPECT_EQ(std::string(zlibVersion()).substr(0, 2), "1.");
  EXPECT_EQ(sys::GetProcAddress(zlib, "noSuchEntryPoint"), nullptr);
  // Loaded by bare name, yet reported with the absolute path the loader found.
  String path = sys::GetModuleFileName(zlib);
  EXPECT_EQ(path.front(), u'/');
  EXPECT_NE(path.find(u"libz.so"), String::npos);
  EXPECT_TRUE(sys::FreeLibrary(zlib));
}

TEST(DynlibTest, MissingLibraryGivesNilAndTheLoaderReason) {
  EXPECT_EQ(sys::LoadLibrary(u"libno-such-library.so.9"), nullptr);
  EXPECT_NE(sys::GetLastLoadError().find(u"libno-such-library.so.9"), String::npos);
  EXPECT_EQ(sys::LoadLibrary(u""), nullptr);
  EXPECT_EQ(sys::GetProcAddress(nullptr, "zlibVersion"), nullptr);
  EXPECT_FALSE(sys::FreeLibrary(nullptr));
}

TEST(DynlibTest, NilModuleNamesTheExecutable) { EXPECT_EQ(sys::GetModuleFileName(nullptr), sys::GetExecutablePath()); }

TEST(DynlibTest, LoadHookForcesAFailureAndIsRemovedAgain) {
  std::vector<String> asked;
  auto previous = sys::SetLoadLibraryHook([&](const String& name) -> sys::HMODULE {
    asked.push_back(name);
    // A null result from the hook counts as a failed load, and the error text must still be
    // filled.
    return nullptr;
  });
  EXPECT_EQ(sys::LoadLibrary(u"libz.so.1"), nullptr);
  EXPECT_FALSE(sys::GetLastLoadError().empty());
  // The hook refers to asked, and the real load below needs it gone.
  sys::SetLoadLibraryHook(previous);
  EXPECT_EQ(asked, std::vector<String>{u"libz.so.1"});
  sys::HMODULE zlib = sys::LoadLibrary(u"libz.so.1");
  EXPECT_NE(zlib, nullptr);
  sys::FreeLibrary(zlib);
}

}  // namespace
