/*
 * Writes archives with TZipFile into memory streams, then parses the bytes with ReadZip and
 * compares names, contents, flags, times and offsets. The working order is Open on a stream, Add
 * for the entries, then Close, which completes the archive; the bytes are parsed only after that.
 * Entry times come from the clock, so tests that check them install a VirtualClock before adding.
 * The last test lowers the format's limits through the constructor to provoke refusals.
 */
#include "platform/rtl/zip_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_reader.h"

// Named, so that its helpers meet no others in a unity batch.
namespace zip_file_test {

using rtl::String;
using testing::HasSubstr;

// Copies the stream from its start, whatever its position. The explicit length matters because
// archive bytes contain zeros.
std::string ArchiveBytes(rtl::TMemoryStream& Stream) {
  return std::string(static_cast<const char*>(Stream.Memory()), static_cast<std::size_t>(Stream.Size()));
}

// The source stream dies on return, so Zip.Add must have read it completely by then. Its position
// stands at the end after WriteBuffer, yet the whole content is expected in the entry.
void Add(rtl::TZipFile& Zip, const String& Name, const std::string& Content) {
  rtl::TMemoryStream data;
  data.WriteBuffer(Content.data(), static_cast<rtl::Integer>(Content.size()));
  Zip.Add(&data, Name);
}

// Text that deflate shrinks well and random-looking bytes that it cannot, both spanning
// several of the writer's reading chunks.
std::string Repetitive() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "row " + std::to_string(i) + ";Smith;42.50\r\n";
  return text;
}
// A fixed seed makes each call return the same bytes, which lets the expected content be produced
// by calling it again. The top byte of the state is taken because the low bits of such a generator
// repeat quickly. The unsigned arithmetic wraps by definition.
std::string Noise() {
  std::string noise;
  unsigned state = 12345;
  for (int i = 0; i < 200000; ++i) noise += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  return noise;
}

TEST(ZipFile, WritesEntriesAReaderInflatesWithTheirNamesFlagsAndTime) {
  rtl::VirtualClock clock;
  clock.SetNow(rtl::EncodeDateTime(2026, 3, 14, 10, 20, 31, 500));
  rtl::ScopedClock scoped(clock);
  rtl::TMemoryStream archive;
  rtl::TZipFile zip;
  zip.Open(&archive);
  // Backslashes are stored as forward slashes, the separator zip names use.
  Add(zip, u"dir\\sub\\table.csv", Repetitive());
  Add(zip, u"noise.bin", Noise());
  Add(zip, u"empty.txt", "");
  // A repeated name adds a second entry and leaves the first in place.
  Add(zip, u"noise.bin", "again");
  Add(zip, rtl::U("Übersicht_日本.txt"), "\xC3\xA9t\xC3\xA9");
  // The whole stream goes, wherever its position stands.
  rtl::TStringStream atEnd(u"from the start");
  atEnd.SetPosition(atEnd.Size());
  zip.Add(&atEnd, u"positioned.txt");
  // A stream that is not in memory is read in chunks.
  TempDir dir;
  dir.Write("noise.bin", Noise());
  rtl::TFileStream file(dir.File("noise.bin"), rtl::fmOpenRead);
  zip.Add(&file, u"from file.bin");
  EXPECT_EQ(zip.FileCount(), 7);
  zip.Close();
  EXPECT_FALSE(zip.IsOpen());

  const TZipListing listing = ReadZip(ArchiveBytes(archive));
  ASSERT_EQ(listing.Error, "");
  struct TExpected {
    std::string Name;
    std::string Content;
    unsigned Flags;
  };
  // Flag bit 11 marks a name encoded as UTF-8. Only the name with non-ASCII characters sets it;
  // the content's encoding plays no part.
  const std::vector<TExpected> expected = {{"dir/sub/table.csv", Repetitive(), 0},
                                           {"noise.bin", Noise(), 0},
                                           {"empty.txt", "", 0},
                                           {"noise.bin", "again", 0},
                                           {"Übersicht_日本.txt", "\xC3\xA9t\xC3\xA9", 1u << 11},
                                           {"positioned.txt", "from the start", 0},
                                           {"from file.bin", Noise(), 0}};
  ASSERT_EQ(listing.Entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TZipReadEntry& entry = listing.Entries[i];
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(entry.Name, expected[i].Name);
    EXPECT_EQ(entry.Content, expected[i].Content);
    EXPECT_EQ(entry.Flags, expected[i].Flags);
    // Method 8 is deflate, used even for empty and incompressible entries.
    EXPECT_EQ(entry.Method, 8u);
    // A DOS date packs years since 1980 above bit 9, the month above bit 5 and the day below:
    // 2026-03-14 is 46, 3, 14. The time counts seconds in steps of two, so 31.5 seconds is stored
    // as 15.
    EXPECT_EQ(entry.Date, (2026u - 1980) << 9 | 3u << 5 | 14u);
    EXPECT_EQ(entry.Time, 10u << 11 | 20u << 5 | 15u);
  }
  // Repetitive() is 448890 bytes long, so the entry must compress to less than 89778.
  EXPECT_LT(listing.Entries[0].CompressedSize, Repetitive().size() / 5);
}

TEST(ZipFile, AnArchiveWithoutEntriesIsTheEndRecordAlone) {
  rtl::TMemoryStream archive;
  rtl::TZipFile zip;
  zip.Open(&archive);
  zip.Close();
  // The end record is a four-byte signature and 18 bytes of counts, size, offset and comment
  // length, all zero with no entries.
  EXPECT_EQ(ArchiveBytes(archive), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  EXPECT_EQ(ReadZip(ArchiveBytes(archive)).Error, "");
}

// After a prefix the offsets count from the stream's start, as readers of such files expect.
TEST(ZipFile, StartsAtTheStreamsPositionWithOffsetsFromItsStart) {
  rtl::TMemoryStream archive;
  // Leaves the position at 6, where Open begins the archive.
  archive.WriteBuffer("prefix", 6);
  rtl::TZipFile zip;
  zip.Open(&archive);
  Add(zip, u"a.txt", "alpha");
  zip.Close();
  const TZipListing listing = ReadZip(ArchiveBytes(archive));
  ASSERT_EQ(listing.Error, "");
  EXPECT_EQ(listing.Entries.at(0).Offset, 6u);
  EXPECT_EQ(ArchiveBytes(archive).substr(0, 6), "prefix");
}

// Times outside what DOS dates hold come out as the nearest end of the range.
TEST(ZipFile, ClampsTheEntryTimeToTheDosRange) {
  rtl::VirtualClock clock;
  rtl::ScopedClock scoped(clock);
  // The earliest date is 1980-01-01 at 00:00:00 and the latest 2107-12-31 at 23:59:58: year field
  // 127, and 29 two-second steps.
  const struct {
    rtl::TDateTime Now;
    unsigned Date, Time;
  } cases[] = {{rtl::EncodeDateTime(1975, 6, 1, 12, 0, 0, 0), 1u << 5 | 1u, 0},
               {rtl::EncodeDateTime(2150, 6, 1, 12, 0, 0, 0), 127u << 9 | 12u << 5 | 31u, 23u << 11 | 59u << 5 | 29u}};
  for (const auto& c : cases) {
    clock.SetNow(c.Now);
    rtl::TMemoryStream archive;
    rtl::TZipFile zip;
    zip.Open(&archive);
    Add(zip, u"a", "a");
    zip.Close();
    const TZipListing listing = ReadZip(ArchiveBytes(archive));
    ASSERT_EQ(listing.Entries.size(), 1u) << listing.Error;
    EXPECT_EQ(listing.Entries[0].Date, c.Date);
    EXPECT_EQ(listing.Entries[0].Time, c.Time);
  }
}

TEST(ZipFile, RefusesToAddWhenNotOpenAndToOpenTwice) {
  rtl::TMemoryStream archive, data;
  rtl::TZipFile zip;
  EXPECT_THROW(zip.Add(&data, u"a"), rtl::EZipException);
  zip.Open(&archive);
  EXPECT_THROW(zip.Open(&archive), rtl::EZipException);
  zip.Close();
  // Close also returns the object to its unopened state, so the Add below is refused like the
  // first.
  zip.Close();  // nothing open: nothing happens
  EXPECT_THROW(zip.Add(&data, u"a"), rtl::EZipException);
}

TEST(ZipFile, AFileThatCannotBeCreatedRaisesTheCreateError) {
  TempDir dir;
  // The error comes from the file stream, before a TZipFile is involved: creating a file does not
  // create its folders.
  EXPECT_THROW(rtl::TFileStream(dir.File("missing/folder/a.zip"), rtl::fmCreate), rtl::EFCreateError);
}

// The format's 32-bit sizes and offsets and its 16-bit entry count, lowered so that the
// refusals show without gigabytes. A refused entry writes nothing, and the archive closes
// whole with the entries before it.
TEST(ZipFile, RefusesWhatTheFormatCannotHoldAndStaysWhole) {
  // Limits holds the byte limit and then the entry count. 1000 bytes pass a limit of 1000 and 1001
  // do not. The 998 noise bytes fit uncompressed, but deflate cannot shrink them and its framing
  // takes them past 1000. A null Message marks the row in which nothing is refused.
  const struct {
    const char* Case;
    rtl::TZipLimits Limits;
    std::vector<std::string> Accepted;
    std::string Refused;
    const char* Message;
  } cases[] = {
      {"an entry past the size field", {1000, 0xFFFF}, {"small"}, std::string(1001, 'x'), "the entry would pass 4 GiB"},
      {"an entry as large as the size field holds", {1000, 0xFFFF}, {std::string(1000, 'y')}, "", nullptr},
      {"a compressed entry past it", {1000, 0xFFFF}, {}, Noise().substr(0, 998), "the compressed entry would pass"},
      {"an archive past its offsets", {300, 0xFFFF}, {"one", "two"}, "three", "the archive would pass 4 GiB"},
      {"one entry more than the count", {0xFFFFFFFE, 2}, {"one", "two"}, "three", "it holds 2 entries already"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    rtl::TMemoryStream archive;
    rtl::TZipFile zip(c.Limits);
    zip.Open(&archive);
    for (const std::string& content : c.Accepted) Add(zip, u"accepted", content);
    // Taken after the accepted entries, so it shows that a refusal leaves no bytes behind, even
    // when only the compressed size is too large.
    const rtl::Int64 before = archive.Size();
    if (c.Message != nullptr) {
      try {
        Add(zip, u"refused", c.Refused);
        // Records a failure without throwing, so the handler below does not swallow it.
        ADD_FAILURE() << "no error";
      } catch (const rtl::EZipException& e) {
        EXPECT_THAT(rtl::StringToUtf8(e.Message()), HasSubstr(c.Message));
        EXPECT_THAT(rtl::StringToUtf8(e.Message()), HasSubstr("\"refused\""));
      }
      EXPECT_EQ(archive.Size(), before);
    }
    zip.Close();
    // The limit covers the closed archive, including the directory that Close adds after the
    // entries.
    EXPECT_LE(static_cast<rtl::UInt64>(archive.Size()), c.Limits.MaxBytes);
    const TZipListing listing = ReadZip(ArchiveBytes(archive));
    EXPECT_EQ(listing.Error, "");
    EXPECT_EQ(listing.Entries.size(), c.Accepted.size());
  }
}

}  // namespace zip_file_test
