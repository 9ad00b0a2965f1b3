/*
 * Tests the stream classes: first positions, sizes and copying for four kinds at once, then what
 * is particular to memory, bytes, string and file streams. The SizableStream tests run once per
 * factory in the suite list, so a check added there has to hold for the four kinds alike.
 * ContentOf and WriteText carry text out and in and move the position as they go. The file tests
 * begin with a file holding "data" and look at sharing, access modes, appending and error texts,
 * partly by opening the same file twice.
 */
#include "platform/rtl/streams.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/utf.h"
#include "tests/support/temp_dir.h"

namespace {

using rtl::Integer;
using rtl::String;
using rtl::TBytes;
using testing::HasSubstr;

std::string ContentOf(rtl::TStream& stream) {
  // Reads from the start whatever the position was, and leaves it at the end, so a write that
  // follows appends.
  stream.SetPosition(0);
  std::string out(static_cast<std::size_t>(stream.Size()), '\0');
  stream.ReadBuffer(out.data(), static_cast<Integer>(out.size()));
  return out;
}

void WriteText(rtl::TStream& stream, const std::string& text) {
  stream.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
}

// --- behaviour shared by every sizable stream ---

using StreamFactory = std::function<std::unique_ptr<rtl::TStream>(const TempDir&)>;

class SizableStream : public testing::TestWithParam<StreamFactory> {
 protected:
  // FDir must stay declared first: the factory gets it while FStream is initialised, and a file
  // stream is closed before its folder goes away.
  TempDir FDir;
  std::unique_ptr<rtl::TStream> FStream = GetParam()(FDir);
};

TEST_P(SizableStream, SeekFromEachOriginAndReadAtTheEnd) {
  WriteText(*FStream, "abcdef");
  EXPECT_EQ(FStream->Position(), 6);
  EXPECT_EQ(FStream->Seek(-2, rtl::soEnd), 4);
  EXPECT_EQ(FStream->Seek(-3, rtl::soCurrent), 1);
  EXPECT_EQ(FStream->Seek(5, rtl::soBeginning), 5);
  char buf[4] = {};
  // Read returns what is left, one byte at position 5, and then 0 at the end; it does not raise.
  EXPECT_EQ(FStream->Read(buf, 4), 1);
  EXPECT_EQ(buf[0], 'f');
  EXPECT_EQ(FStream->Read(buf, 4), 0);
}

TEST_P(SizableStream, SetSizeTruncatesAndExtendsWithZeros) {
  WriteText(*FStream, "abcdef");
  FStream->SetSize(3);
  EXPECT_EQ(FStream->Size(), 3);
  EXPECT_EQ(FStream->Position(), 3) << "a position past the new end moves to it";
  FStream->SetPosition(1);
  FStream->SetSize(5);
  EXPECT_EQ(FStream->Position(), 1);
  // The length 5 is given because the expected text ends in zero bytes, at which a plain literal
  // would be cut.
  EXPECT_EQ(ContentOf(*FStream), std::string("abc\0\0", 5));
  FStream->SetSize(0);
  EXPECT_EQ(FStream->Size(), 0);
  EXPECT_EQ(FStream->Position(), 0);
}

TEST_P(SizableStream, WritingPastTheEndLeavesAZeroGap) {
  WriteText(*FStream, "ab");
  // Position 4 is past the two bytes written; the write that follows has to fill bytes 2 and 3
  // with zeros.
  FStream->SetPosition(4);
  WriteText(*FStream, "z");
  EXPECT_EQ(ContentOf(*FStream), std::string("ab\0\0z", 5));
}

TEST_P(SizableStream, ReadBufferPastTheEndRaisesTheReadError) {
  WriteText(*FStream, "abc");
  FStream->SetPosition(1);
  char buf[8];
  try {
    // Two bytes remain after position 1, one fewer than asked for.
    FStream->ReadBuffer(buf, 3);
    FAIL() << "a short read was accepted";
  } catch (const rtl::EReadError& e) {
    EXPECT_EQ(e.Message(), u"Stream read error");
  }
}

TEST_P(SizableStream, CopyFromZeroCopiesTheWholeSourceAndCountCopiesFromThePosition) {
  rtl::TMemoryStream source;
  WriteText(source, "0123456789");
  source.SetPosition(7);
  // A count of 0 means the whole source, so its position 7 is ignored and ten bytes arrive.
  EXPECT_EQ(FStream->CopyFrom(&source, 0), 10);
  EXPECT_EQ(ContentOf(*FStream), "0123456789");

  FStream->SetSize(0);
  source.SetPosition(2);
  EXPECT_EQ(FStream->CopyFrom(&source, 3), 3);
  EXPECT_EQ(source.Position(), 5);
  EXPECT_EQ(ContentOf(*FStream), "234");
  source.SetPosition(8);
  // Two bytes remain from position 8, so a count the source cannot meet raises instead of
  // returning a smaller number.
  EXPECT_THROW(FStream->CopyFrom(&source, 5), rtl::EReadError);
}

std::unique_ptr<rtl::TStream> NewMemory(const TempDir&) { return std::make_unique<rtl::TMemoryStream>(); }
std::unique_ptr<rtl::TStream> NewBytes(const TempDir&) { return std::make_unique<rtl::TBytesStream>(); }
std::unique_ptr<rtl::TStream> NewString(const TempDir&) { return std::make_unique<rtl::TStringStream>(); }
std::unique_ptr<rtl::TStream> NewFile(const TempDir& dir) {
  return std::make_unique<rtl::TFileStream>(dir.File("s.bin"), rtl::fmCreate);
}

std::string StreamKind(const testing::TestParamInfo<StreamFactory>& info) {
  // Indexed by the order of the factories in the suite below; the two lists must stay in step.
  static const char* const names[] = {"Memory", "Bytes", "String", "File"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Streams, SizableStream,
                         testing::Values(StreamFactory(NewMemory), StreamFactory(NewBytes), StreamFactory(NewString),
                                         StreamFactory(NewFile)),
                         StreamKind);

// --- memory streams ---

TEST(MemoryStream, CapacityGrowsInEightKilobyteStepsAndAnExactSizeStaysExact) {
  struct Case {
    Integer write;
    Integer capacity;
  };
  // Capacities round up to multiples of 8192: 8193 takes two steps, and 20000 takes three, 24576.
  for (const Case c : {Case{1, 8192}, Case{8192, 8192}, Case{8193, 16384}, Case{20000, 24576}}) {
    rtl::TMemoryStream stream;
    std::vector<char> data(static_cast<std::size_t>(c.write), 'x');
    stream.WriteBuffer(data.data(), c.write);
    EXPECT_EQ(stream.Capacity(), c.capacity) << c.write;
  }
  rtl::TMemoryStream stream;
  WriteText(stream, "abc");
  stream.SetCapacity(3);
  EXPECT_EQ(stream.Capacity(), 3) << "a capacity equal to the size is not rounded";
  EXPECT_EQ(ContentOf(stream), "abc");
}

// Records the capacities asked of the hook, in a log that outlives the stream.
class TRecordingStream : public rtl::TMemoryStream {
 public:
  explicit TRecordingStream(std::vector<Integer>* Log) : FLog(Log) {}

 protected:
  void* Realloc(Integer& NewCapacity) override {
    // Logged before the inherited call, which can change NewCapacity through the reference, so the
    // log holds the size asked for and not the rounded one.
    FLog->push_back(NewCapacity);
    return TMemoryStream::Realloc(NewCapacity);
  }

 private:
  std::vector<Integer>* FLog;
};

TEST(MemoryStream, GrowthAndReleaseGoThroughTheOverridableHook) {
  std::vector<Integer> log;
  auto* stream = rtl::Create<TRecordingStream>(&log);
  WriteText(*stream, "abc");
  stream->Clear();
  EXPECT_EQ(stream->Memory(), nullptr);
  WriteText(*stream, "d");
  // 3 is asked for by "abc", 0 by Clear and 1 by "d".
  EXPECT_EQ(log, (std::vector<Integer>{3, 0, 1}));
  // The last entry is 1 until here, so a 0 afterwards can come from nothing but the release.
  rtl::Free(stream);
  EXPECT_EQ(log.back(), 0) << "freeing releases the block through the hook";
}

TEST(MemoryStream, AnImpossibleExpansionRaisesTheOutOfMemoryErrorAndKeepsTheContent) {
  rtl::TMemoryStream stream;
  WriteText(stream, "abc");
  // The first size fits an Integer until it is rounded up to a step, which gives 2^31; the second
  // is past the range at once, and the third is negative.
  for (rtl::Int64 size : {rtl::Int64{rtl::MaxInt} - 100, rtl::Int64{rtl::MaxInt} + 1, rtl::Int64{-1}}) {
    try {
      stream.SetSize(size);
      FAIL() << "the failed expansion went unnoticed: " << size;
    } catch (const rtl::EStreamError& e) {
      EXPECT_EQ(e.Message(), u"Out of memory while expanding memory stream");
    }
  }
  EXPECT_EQ(stream.Size(), 3);
  EXPECT_EQ(ContentOf(stream), "abc");
}

TEST(MemoryStream, ACapacityBelowTheSizeCutsTheContent) {
  rtl::TMemoryStream stream;
  std::vector<char> data(9000, 'x');
  stream.WriteBuffer(data.data(), 9000);
  stream.SetCapacity(100);  // rounded up to one step
  EXPECT_EQ(stream.Capacity(), 8192);
  // The 9000 bytes no longer fit the one step left, so the last 808 are dropped.
  EXPECT_EQ(stream.Size(), 8192);
}

TEST(MemoryStream, SavesToAndLoadsFromFiles) {
  TempDir dir;
  rtl::TMemoryStream out;
  WriteText(out, "saved bytes");
  out.SaveToFile(dir.File("m.bin"));
  rtl::TMemoryStream in;
  // Longer than the file, so bytes left over from the old content would show in the size.
  WriteText(in, "old content that is longer");
  in.LoadFromFile(dir.File("m.bin"));
  EXPECT_EQ(in.Size(), 11);
  EXPECT_EQ(std::string(static_cast<const char*>(in.Memory()), 11), "saved bytes");
  EXPECT_THROW(in.LoadFromFile(dir.File("missing")), rtl::EFOpenError);
}

TEST(BytesStream, BytesHoldTheContentFollowedByCapacity) {
  rtl::TBytesStream stream(TBytes{'a', 'b'});
  EXPECT_EQ(stream.Size(), 2);
  stream.SetPosition(2);
  WriteText(stream, "cd");
  ASSERT_GE(stream.Bytes().size(), 4u);
  EXPECT_EQ(TBytes(stream.Bytes().begin(), stream.Bytes().begin() + 4), (TBytes{'a', 'b', 'c', 'd'}));
}

TEST(StringStream, DefaultEncodingIsUtf8WithoutSignature) {
  rtl::TStringStream stream(rtl::U("Привет"));
  EXPECT_EQ(stream.Encoding(), rtl::TEncoding::ANSI());
  // Six Cyrillic letters at two bytes each; a signature would add three more.
  EXPECT_EQ(stream.Size(), 12);
  EXPECT_EQ(ContentOf(stream), "Привет");
  stream.SetPosition(0);
  EXPECT_EQ(stream.ReadString(4), rtl::U("Пр")) << "ReadString counts bytes";
  // ReadString stopped after byte 4; without the seek the new text would overwrite the rest.
  stream.Seek(0, rtl::soEnd);
  stream.WriteString(rtl::U(", мир"));
  EXPECT_EQ(stream.DataString(), rtl::U("Привет, мир"));
}

TEST(StringStream, UnicodeEncodingWritesUtf16WithoutSignature) {
  rtl::TStringStream stream(u"Ж", rtl::TEncoding::Unicode());
  // Ж is U+0416, stored low byte first, with no FF FE in front. ContentOf leaves the position at
  // the end, so the next text is appended.
  EXPECT_EQ(ContentOf(stream), std::string("\x16\x04", 2));
  stream.WriteString(u"a");
  EXPECT_EQ(stream.DataString(), u"Жa");
}

TEST(StringStream, FromBytesDecodesAsUtf8AndOwnsAGivenEncoding) {
  rtl::TStringStream fromBytes(TBytes{0xD0, 0x96});
  EXPECT_EQ(fromBytes.DataString(), u"Ж");
  // An owned encoding is freed with the stream (ASan reports a leak otherwise); a
  // standard one handed over as owned is left alone.
  rtl::TStringStream owning(u"x", new rtl::TUTF8Encoding(false), true);
  EXPECT_EQ(owning.DataString(), u"x");
  rtl::TStringStream standard(u"x", rtl::TEncoding::UTF8(), true);
  EXPECT_EQ(ContentOf(standard), "x");
}

// --- file streams ---

class FileStreamTest : public testing::Test {
 protected:
  TempDir FDir;
  String FName = FDir.File("f.txt");

  // Also called by hand between the share cases, because a create in one case empties the file for
  // the next.
  void SetUp() override { rtl::WriteAllBytes(FName, TBytes{'d', 'a', 't', 'a'}); }

  // The open error text of a refused open, empty when the open succeeded.
  static String OpenError(const String& name, rtl::Word mode) {
    try {
      // The stream closes again on return, so a successful probe leaves no lock behind.
      rtl::TFileStream stream(name, mode);
      return {};
    } catch (const rtl::EFileStreamError& e) {
      return e.Message();
    }
  }
};

TEST_F(FileStreamTest, ShareModesConflictAsTheLockTableSays) {
  using namespace rtl;
  const Word readDenyWrite = fmOpenRead | fmShareDenyWrite;
  const Word readShared = fmOpenRead | fmShareDenyNone;
  const Word exclusiveLock = fmOpenReadWrite | fmShareDenyWrite;
  const Word sharedWriter = fmOpenReadWrite | fmShareDenyNone;
  struct Case {
    const char* label;
    Word first;
    Word second;
    bool secondOpens;
  };
  // The first open is held while the second is tried. In these rows a plain reader stands beside
  // writers and creates, deny-write writers shut out other writers and readers that deny writing,
  // and readers that deny writing put up with each other.
  const Case cases[] = {
      {"two readers denying writers", readDenyWrite, readDenyWrite, true},
      {"writer after a reader denying writers", readDenyWrite, exclusiveLock, false},
      {"reader denying writers after a deny-write writer", exclusiveLock, readDenyWrite, false},
      {"two deny-write writers", exclusiveLock, exclusiveLock, false},
      {"plain reader beside a deny-write writer", exclusiveLock, readShared, true},
      {"two shared writers", sharedWriter, sharedWriter, true},
      {"deny-write writer after a shared writer", sharedWriter, exclusiveLock, false},
      {"shared writer after a deny-write writer", exclusiveLock, sharedWriter, false},
      {"reader after an exclusive open", fmOpenRead | fmShareExclusive, readDenyWrite, false},
      {"create after a deny-write writer", exclusiveLock, fmCreate, false},
      {"create beside a plain reader", readShared, fmCreate, true},
      {"exclusive create after a plain reader", fmOpenRead, fmCreate | fmShareExclusive, true},
  };
  for (const auto& c : cases) {
    SetUp();
    TFileStream first(FName, c.first);
    const String error = OpenError(FName, c.second);
    EXPECT_EQ(error.empty(), c.secondOpens) << c.label << ": " << rtl::StringToUtf8(error);
    if (!c.secondOpens) {
      EXPECT_THAT(rtl::StringToUtf8(error), HasSubstr("locked")) << c.label;
    }
  }
}

TEST_F(FileStreamTest, ARefusedCreateLeavesTheFileIntactAndClosingReleasesTheLock) {
  {
    rtl::TFileStream holder(FName, rtl::fmOpenReadWrite | rtl::fmShareDenyWrite);
    try {
      rtl::TFileStream create(FName, rtl::fmCreate);
      FAIL() << "the create ignored the lock";
    } catch (const rtl::EFCreateError& e) {
      EXPECT_EQ(e.Message(), u"Cannot create file \"" + FName + u"\". The file is in use and locked by another open.");
    }
    // The lock must be checked before the file is emptied, or the refused create would already
    // have destroyed the content.
    EXPECT_EQ(ContentOf(holder), "data");
  }
  // The holder's own mode is granted again, which shows that its lock ended with its scope.
  rtl::TFileStream again(FName, rtl::fmOpenReadWrite | rtl::fmShareDenyWrite);
  EXPECT_EQ(again.FileName(), FName);
}

TEST_F(FileStreamTest, OpenAndCreateFailuresNameTheFileAndTheReason) {
  const String missing = FDir.File("missing.txt");
  EXPECT_EQ(OpenError(missing, rtl::fmOpenRead), u"Cannot open file \"" + missing + u"\". No such file or directory");
  const String noFolder = FDir.File("no/such.txt");
  EXPECT_EQ(OpenError(noFolder, rtl::fmCreate), u"Cannot create file \"" + noFolder + u"\". No such file or directory");
  // OpenError catches the common base class, so the exact types are checked here: one for opening,
  // another for creating.
  EXPECT_THROW(rtl::TFileStream(FDir.File("missing.txt"), rtl::fmOpenRead), rtl::EFOpenError);
  EXPECT_THROW(rtl::TFileStream(FDir.File("no/such.txt"), rtl::fmCreate), rtl::EFCreateError);
  // An empty name gives the folder itself.
  EXPECT_EQ(OpenError(FDir.File(""), rtl::fmOpenRead), u"Cannot open file \"" + FDir.File("") + u"\". Is a directory");
}

TEST_F(FileStreamTest, AccessModesDecideWhatTheStreamMayDo) {
  {
    rtl::TFileStream reader(FName, rtl::fmOpenRead);
    // Write reports failure by its count, 0, while WriteBuffer turns the same failure into an
    // exception.
    EXPECT_EQ(reader.Write("x", 1), 0);
    EXPECT_THROW(reader.WriteBuffer("x", 1), rtl::EWriteError);
    EXPECT_EQ(ContentOf(reader), "data");
  }
  {
    rtl::TFileStream writer(FName, rtl::fmOpenWrite);
    EXPECT_EQ(writer.Size(), 4) << "opening for writing keeps the content";
    // The position starts at 0, so D replaces the first byte and the other three stay.
    WriteText(writer, "D");
  }
  EXPECT_EQ(rtl::ReadAllBytes(FName), (TBytes{'D', 'a', 't', 'a'}));
  {
    rtl::TFileStream created(FName, rtl::fmCreate);
    EXPECT_EQ(created.Size(), 0) << "create empties an existing file";
    // With FD_CLOEXEC set, a program started by exec does not inherit the handle.
    EXPECT_NE(::fcntl(created.Handle(), F_GETFD) & FD_CLOEXEC, 0);
  }
}

// Two writers of one file, as two processes appending to one log: each write lands at the
// end the other left, wherever its own position stands, and a truncation by one leaves no
// gap before the other's next write.
TEST_F(FileStreamTest, AppendModePutsEveryWriteAtTheCurrentEnd) {
  const rtl::Word shared = rtl::fmShareDenyNone | rtl::fmAppend;
  rtl::TFileStream first(FName, rtl::fmOpenReadWrite | shared);
  rtl::TFileStream second(FName, rtl::fmOpenReadWrite | shared);
  WriteText(first, "1");
  WriteText(second, "2");
  first.Seek(0, rtl::soBeginning);
  WriteText(first, "3");
  EXPECT_EQ(rtl::ReadAllBytes(FName), (TBytes{'d', 'a', 't', 'a', '1', '2', '3'}));
  second.SetSize(0);
  // The earlier writes of first ended past the new end of the file; the 4 must still become its
  // first byte, with no gap of zeros.
  WriteText(first, "4");
  EXPECT_EQ(rtl::ReadAllBytes(FName), (TBytes{'4'}));
  // A create empties the file and appends from then on.
  rtl::TFileStream created(FName, rtl::fmCreate | shared);
  WriteText(second, "5");
  // This is the first write through created, yet its byte follows the 5 that second put there.
  WriteText(created, "6");
  EXPECT_EQ(rtl::ReadAllBytes(FName), (TBytes{'5', '6'}));
}

TEST_F(FileStreamTest, CreateAppliesTheRights) {
  const String name = FDir.File("private.txt");
  { rtl::TFileStream created(name, rtl::fmCreate, 0600); }
  // 0600 loses nothing to a usual umask, which masks bits of group and others. The 0777 below
  // leaves out the file type bits.
  struct stat st {};
  ASSERT_EQ(::stat(rtl::StringToUtf8(name).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
