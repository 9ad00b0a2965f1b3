// The zip provider: its class registered by the unit, containers made in memory and in a
// file and read back, and the refusals of a provider that is open already or not at all.

#include "grids/addons/zip_file_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_reader.h"

using namespace vd;

// Named, so that its helpers meet no others in a unity batch.
namespace zip_provider_test {

// Copies the bytes by the stream's Size and not its Position, so a stream that stands at its end
// after a write is still read whole. From drops that many leading bytes: with "head" and an
// archive in the stream, From = 4 leaves the archive alone. A From beyond the size makes substr
// throw.
std::string ArchiveBytes(rtl::TMemoryStream& Stream, std::size_t From = 0) {
  return std::string(static_cast<const char*>(Stream.Memory()), static_cast<std::size_t>(Stream.Size())).substr(From);
}

// The stream is handed over with its position at the end of what was just written, so the contents
// read back in the tests show that AddFile takes it from the start. It dies when this helper
// returns, so the provider must have taken the bytes by then.
void AddText(TCustomFileZipingProviderVd& Provider, const rtl::String& Name, const std::string& Content) {
  rtl::TMemoryStream data;
  data.WriteBuffer(Content.data(), static_cast<rtl::Integer>(Content.size()));
  Provider.AddFile(&data, Name);
}

// The defaulted comparison lets EXPECT_EQ match whole vectors, so the order of the entries and
// repeated names count as well as the contents.
struct TEntryText {
  std::string Name;
  std::string Content;
  bool operator==(const TEntryText&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TEntryText. A failed comparison then prints "name=content".
void PrintTo(const TEntryText& Entry, std::ostream* Out) { *Out << Entry.Name << "=" << Entry.Content; }

// Uses EXPECT and not ASSERT because a fatal assertion can only return from a void function. On a
// read error the test is marked as failed and the entries found so far still come back.
std::vector<TEntryText> EntriesOf(const std::string& Archive) {
  const TZipListing listing = ReadZip(Archive);
  EXPECT_EQ(listing.Error, "");
  std::vector<TEntryText> entries;
  for (const TZipReadEntry& entry : listing.Entries) entries.push_back({entry.Name, entry.Content});
  return entries;
}

// The provider is made from whatever class is registered at the moment. Tests that cast the result
// to TSystemZipFileProviderVd rely on that being the system class, so a test that registers
// another one must put it back.
rtl::Owned<TCustomFileZipingProviderVd> NewProvider() {
  rtl::Units::Initialize({ZipFileProviderVdUnit});
  return TCustomFileZipingProviderVd::CreateInstance(ZipProviderClass());
}

TEST(ZipFileProvider, TheUnitRegistersTheSystemProviderAndItsEndClearsIt) {
  rtl::Units::Initialize({ZipFileProviderVdUnit});
  EXPECT_EQ(ZipProviderClass(), TSystemZipFileProviderVd::StaticClass());
  // The unit's end is run by hand here, so its start is run by hand below to register the class
  // again before the setter is tried.
  FinalizeZipFileProviderVd();
  EXPECT_EQ(ZipProviderClass(), nullptr);
  InitZipFileProviderVd();
  // The setter answers the class it replaced; a class outside the family is refused.
  EXPECT_EQ(SetZipProviderClass(TCustomFileZipingProviderVd::StaticClass()), TSystemZipFileProviderVd::StaticClass());
  // The refused class must leave the registration alone: the next call still answers
  // TCustomFileZipingProviderVd, set just before this line.
  EXPECT_THROW(SetZipProviderClass(rtl::TMemoryStream::StaticClass()), rtl::EInvalidCast);
  // Checks the answer and also puts the system class back, which the other tests need because the
  // registration is shared by the whole process.
  EXPECT_EQ(SetZipProviderClass(TSystemZipFileProviderVd::StaticClass()), TCustomFileZipingProviderVd::StaticClass());
}

TEST(ZipFileProvider, CreateInstanceGivesNilForTheAbstractClassAndAnIdleProviderForTheSystemOne) {
  // Three ways to get nil instead of an exception: a class of the family that is abstract, no
  // class at all, and a class from outside the family.
  EXPECT_EQ(TCustomFileZipingProviderVd::CreateInstance(TCustomFileZipingProviderVd::StaticClass()), nullptr);
  EXPECT_EQ(TCustomFileZipingProviderVd::CreateInstance(nullptr), nullptr);
  EXPECT_EQ(TCustomFileZipingProviderVd::CreateInstance(rtl::TObject::StaticClass()), nullptr);
  rtl::Owned<TCustomFileZipingProviderVd> provider =
      TCustomFileZipingProviderVd::CreateInstance(TSystemZipFileProviderVd::StaticClass());
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->ClassType(), TSystemZipFileProviderVd::StaticClass());
  EXPECT_FALSE(static_cast<TSystemZipFileProviderVd&>(*provider).IsInitialized());

  // The abstract operations raise the abstract-method error.
  rtl::Owned<TCustomFileZipingProviderVd> base = rtl::MakeOwned<TCustomFileZipingProviderVd>();
  rtl::TMemoryStream stream;
  // The base object comes from MakeOwned because CreateInstance answers nil for its class. Both
  // forms of FinalizeZipFile are called, since each has to raise for itself.
  EXPECT_THROW(base->InitZipFile(u""), rtl::EAbstractError);
  EXPECT_THROW(base->AddFile(&stream, u"a"), rtl::EAbstractError);
  EXPECT_THROW(base->FinalizeZipFile(), rtl::EAbstractError);
  EXPECT_THROW(base->FinalizeZipFile(&stream), rtl::EAbstractError);
}

// In memory the finalising copy is the only way to the bytes; it lands at the target's
// position, and the provider then starts another container.
TEST(ZipFileProvider, TheMemoryPathDeliversWholeArchivesAgainAndAgain) {
  rtl::Owned<TCustomFileZipingProviderVd> provider = NewProvider();
  rtl::TStream* stream = provider->InitZipFile(u"");
  EXPECT_NE(dynamic_cast<rtl::TMemoryStream*>(stream), nullptr);
  AddText(*provider, u"data.csv", "a;b\r\n1;2\r\n");
  // The same name a second time is kept as an entry of its own; it neither replaces the first nor
  // raises.
  AddText(*provider, u"data.csv", "second");
  // One name covers two conversions: the backslash comes back as a forward slash, and the
  // characters outside ASCII come back intact as UTF-8.
  AddText(*provider, rtl::U("Übersicht\\Zeiten_日本.txt"), "\xC3\xA9");
  AddText(*provider, u"empty.txt", "");
  rtl::TMemoryStream target;
  // Leaves the target at position 4, so the archive must follow these bytes and not overwrite
  // them.
  target.WriteBuffer("head", 4);
  provider->FinalizeZipFile(&target);
  EXPECT_EQ(ArchiveBytes(target).substr(0, 4), "head");
  EXPECT_EQ(EntriesOf(ArchiveBytes(target, 4)), (std::vector<TEntryText>{{"data.csv", "a;b\r\n1;2\r\n"},
                                                                         {"data.csv", "second"},
                                                                         {"Übersicht/Zeiten_日本.txt", "\xC3\xA9"},
                                                                         {"empty.txt", ""}}));
  const TZipListing listing = ReadZip(ArchiveBytes(target, 4));
  // Fatal, because the lines below index the entries and would read past the end of a shorter
  // list.
  ASSERT_EQ(listing.Entries.size(), 4u);
  EXPECT_EQ(listing.Entries[0].Flags, 0u);
  // Bit 11 of a zip entry's flags (value 2048) says that the name is UTF-8. The plain ASCII name
  // of entry 0 leaves it clear.
  EXPECT_EQ(listing.Entries[2].Flags, 1u << 11);

  // The same provider is opened again. Reading back next.txt alone shows that no entry of the
  // first archive was carried over.
  provider->InitZipFile(u"");
  AddText(*provider, u"next.txt", "next");
  rtl::TMemoryStream second;
  provider->FinalizeZipFile(&second);
  EXPECT_EQ(EntriesOf(ArchiveBytes(second)), (std::vector<TEntryText>{{"next.txt", "next"}}));
}

TEST(ZipFileProvider, TheFilePathWritesTheFileAndAnUncreatableFileLeavesTheProviderIdle) {
  // Declared before the provider and so destroyed after it: a file the provider still holds is let
  // go before the directory object goes.
  TempDir dir;
  rtl::Owned<TCustomFileZipingProviderVd> provider = NewProvider();
  auto& system = static_cast<TSystemZipFileProviderVd&>(*provider);
  // The folder "missing" was not made, so the file cannot be created. The same provider opens
  // out.zip below, which it could not do if this failure had left it marked as open.
  EXPECT_THROW(provider->InitZipFile(dir.File("missing/out.zip")), rtl::EFCreateError);
  EXPECT_FALSE(system.IsInitialized());

  rtl::TStream* stream = provider->InitZipFile(dir.File("out.zip"));
  EXPECT_NE(dynamic_cast<rtl::TFileStream*>(stream), nullptr);
  EXPECT_EQ(system.FileName(), dir.File("out.zip"));
  AddText(*provider, u"a.txt", "alpha");
  AddText(*provider, u"a.txt", "");
  provider->FinalizeZipFile();
  EXPECT_FALSE(system.IsInitialized());
  EXPECT_EQ(EntriesOf(dir.Read("out.zip")), (std::vector<TEntryText>{{"a.txt", "alpha"}, {"a.txt", ""}}));

  // Freed without finalising, the archive stays as far as it got: no directory, no end.
  provider->InitZipFile(dir.File("unfinished.zip"));
  AddText(*provider, u"b.txt", "beta");
  // Destroying the provider releases its file, so what reached the disk can be read back.
  provider.reset();
  const std::string unfinished = dir.Read("unfinished.zip");
  // These four bytes are the signature of a zip entry's local header. The entry is in the file
  // already, while the end record a reader looks for is written only by finalising.
  EXPECT_EQ(unfinished.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(ReadZip(unfinished).Error, "no end record at the end");
}

TEST(ZipFileProvider, ASecondInitRaisesAndLeavesTheOpenArchiveUsable) {
  TempDir dir;
  rtl::Owned<TCustomFileZipingProviderVd> provider = NewProvider();
  provider->InitZipFile(u"");
  AddText(*provider, u"first.txt", "1");
  // Tries a second opening both in memory and on a file. The error's text matters here, so the
  // exception is caught by hand instead of with EXPECT_THROW.
  for (const rtl::String& name : {rtl::String(), dir.File("other.zip")}) {
    try {
      provider->InitZipFile(name);
      ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), u"ZipFile is already Initialized.");
    }
  }
  // No other.zip was made, so the refusal comes before the new file is created.
  EXPECT_EQ(dir.EntryCount(), 0u);
  AddText(*provider, u"second.txt", "2");
  rtl::TMemoryStream target;
  provider->FinalizeZipFile(&target);
  EXPECT_EQ(EntriesOf(ArchiveBytes(target)), (std::vector<TEntryText>{{"first.txt", "1"}, {"second.txt", "2"}}));
}

// Nothing to add to and nothing to finish: adding raises, finishing does nothing.
TEST(ZipFileProvider, AnIdleProviderRefusesEntriesAndFinishesNothing) {
  rtl::Owned<TCustomFileZipingProviderVd> provider = NewProvider();
  rtl::TMemoryStream data, target;
  EXPECT_THROW(provider->AddFile(&data, u"a"), rtl::Exception);
  provider->FinalizeZipFile();
  provider->FinalizeZipFile(&target);
  EXPECT_EQ(target.Size(), 0);
  provider->InitZipFile(u"");
  // The target still has size 0 here, so whatever it holds afterwards comes from this call. An
  // archive that was opened but given no entries is still written as one that reads without error.
  provider->FinalizeZipFile(&target);
  EXPECT_EQ(EntriesOf(ArchiveBytes(target)), std::vector<TEntryText>{});
}

// A target that refuses the copy: the error reaches the caller, and the provider is idle
// again rather than holding a closed archive it could never finish.
TEST(ZipFileProvider, AFailedFinalisingLeavesTheProviderIdle) {
  TempDir dir;
  dir.Write("read_only.zip", "");
  rtl::Owned<TCustomFileZipingProviderVd> provider = NewProvider();
  provider->InitZipFile(u"");
  AddText(*provider, u"a.txt", "alpha");
  // Opened for reading only, so the copy at the end of finalising fails on its first write. The
  // file must exist beforehand, which is why it is written above.
  rtl::TFileStream readOnly(dir.File("read_only.zip"), rtl::fmOpenRead);
  EXPECT_THROW(provider->FinalizeZipFile(&readOnly), rtl::EWriteError);
  EXPECT_FALSE(static_cast<TSystemZipFileProviderVd&>(*provider).IsInitialized());
  // Would raise "already Initialized" if the failed call had kept its state. The new archive must
  // not contain a.txt either.
  provider->InitZipFile(u"");
  rtl::TMemoryStream target;
  provider->FinalizeZipFile(&target);
  EXPECT_EQ(EntriesOf(ArchiveBytes(target)), std::vector<TEntryText>{});
}

}  // namespace zip_provider_test
