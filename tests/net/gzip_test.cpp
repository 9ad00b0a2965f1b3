/*
 * Checks gzip and zlib stream compression against two outside references, the system's gzip
 * program and zlib called directly, so that a mistake shared by the compressor and the
 * decompressor would still show. Small helpers carry byte strings into memory streams and back,
 * which lets the tests compare whole strings. Members built by hand exercise optional header
 * fields and damaged input without going through the compressor. Failures must arrive as
 * exceptions with zlib's numeric codes, and several tests also check where the input stream is
 * left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>

#include "net/gzip_stream.h"
#include "net/helpers.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/streams.h"
#include "tests/support/temp_dir.h"

namespace net {
namespace {

constexpr const char* GzipTool = "/usr/bin/gzip";

// Writing leaves the position at the end and the stream functions read from the current position,
// so the stream is rewound before it is returned.
rtl::Owned<rtl::TMemoryStream> StreamOf(const std::string& Bytes) {
  auto stream = rtl::MakeOwned<rtl::TMemoryStream>();
  WriteBytesToStream(stream.get(), Bytes);
  stream->SetPosition(0);
  return stream;
}

std::string ContentOf(rtl::TCustomMemoryStream* Stream) {
  return std::string(static_cast<const char*>(Stream->Memory()), static_cast<std::size_t>(Stream->Size()));
}

// Text that compresses well, with some noise so blocks differ.
std::string SampleData(std::size_t Size, bool Random = false) {
  std::string result;
  result.reserve(Size);
  // The fixed seed gives the same data on each run, so a failure can be repeated; unsigned
  // overflow wraps by definition.
  unsigned seed = 12345;
  while (result.size() < Size) {
    seed = seed * 1103515245u + 12345u;
    if (Random)
      result += static_cast<char>(seed >> 16);
    else
      result += "Dr. Smith, room " + std::to_string((seed >> 16) % 40) + ", 09:00-13:00\n";
  }
  result.resize(Size);
  return result;
}

std::string Gzipped(const std::string& Data) {
  auto in = StreamOf(Data);
  auto out = rtl::MakeOwned<rtl::TMemoryStream>();
  GzipCompressStream(in.get(), out.get());
  return ContentOf(out.get());
}

std::string Gunzipped(const std::string& Member) {
  auto in = StreamOf(Member);
  auto out = rtl::MakeOwned<rtl::TMemoryStream>();
  GzipDecompressStream(in.get(), out.get());
  return ContentOf(out.get());
}

// Runs the system's gzip in Dir; the test fails with the install command when it is missing.
void RunGzip(const TempDir& Dir, const std::string& Args) {
  ASSERT_TRUE(std::filesystem::exists(GzipTool)) << "gzip is missing: apt-get install -y gzip";
  const std::string command = "cd '" + Dir.Native("") + "' && " + GzipTool + " " + Args;
  const int status = std::system(command.c_str());
  // WEXITSTATUS is meaningful only after a normal exit, hence the order of the two tests. A failed
  // assertion leaves just this function; the calling test carries on.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

// Emits the lowest byte first, the order of gzip's number fields: 1000 is 0x3E8 and gives E8 03 00
// 00. Bits above the 32nd are dropped where uLong is wider.
std::string LE32(uLong Value) {
  std::string result(4, '\0');
  for (int i = 0; i < 4; ++i) result[static_cast<std::size_t>(i)] = static_cast<char>(Value >> (8 * i));
  return result;
}

uLong Crc(const std::string& Data) {
  return crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(Data.data()), static_cast<uInt>(Data.size()));
}

// Raw deflate data made by zlib itself, independent of the code under test.
std::string RawDeflate(const std::string& Data) {
  z_stream z{};
  // Negative window bits make zlib leave out its own header and checksum, since a gzip member
  // supplies its own.
  EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound gives a worst-case size, so one call with Z_FINISH can reach Z_STREAM_END; the
  // string is then cut to the bytes really written.
  std::string out(deflateBound(&z, Data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  z.avail_in = static_cast<uInt>(Data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A member written byte by byte with whichever optional header fields are given.
std::string HandMadeMember(const std::string& Data, unsigned char Flags, const std::string& Extra,
                           const std::string& Name, const std::string& Comment) {
  std::string header = std::string("\x1F\x8B\x08", 3) + static_cast<char>(Flags) + LE32(1600000000) + '\0' + '\3';
  // The format fixes the order of the optional parts: extra field, name, comment, header CRC. Flag
  // bits without a branch here, such as 0x20, are written but add no field, which is how the
  // reserved-flag members are made.
  if (Flags & 0x04) {
    header += static_cast<char>(Extra.size() & 0xFF);
    header += static_cast<char>(Extra.size() >> 8);
    header += Extra;
  }
  if (Flags & 0x08) header += Name + '\0';
  if (Flags & 0x10) header += Comment + '\0';
  // This must stay last, because the checksum covers each header byte before it. Just the low 16
  // bits of the CRC-32 are stored.
  if (Flags & 0x02) {
    const uLong headerCrc = Crc(header);
    header += static_cast<char>(headerCrc & 0xFF);
    header += static_cast<char>((headerCrc >> 8) & 0xFF);
  }
  return header + RawDeflate(Data) + LE32(Crc(Data)) + LE32(static_cast<uLong>(Data.size()));
}

TEST(NetGzip, OutputHasTheFixedHeaderAndTheCrcAndSizeTrailer) {
  const std::string data = SampleData(1000);
  const std::string member = Gzipped(data);
  // A 10-byte header and an 8-byte trailer make 18. Stopping here keeps size() - 8 below from
  // wrapping round on a short result.
  ASSERT_GT(member.size(), 18u);
  EXPECT_EQ(member.substr(0, 10), std::string("\x1F\x8B\x08\0\0\0\0\0\0\0", 10));
  EXPECT_EQ(member.substr(member.size() - 8), LE32(Crc(data)) + LE32(1000));
}

TEST(NetGzip, EmptyInputGivesTheEmptyMemberAndDecompressesToNothing) {
  const std::string member = Gzipped("");
  // The 20 bytes are the 10-byte header, the two bytes 03 00 that encode an empty final deflate
  // block, and a trailer of zeros, as both the CRC and the size of no data are 0.
  EXPECT_EQ(member, std::string("\x1F\x8B\x08\0\0\0\0\0\0\0\x03\0\0\0\0\0\0\0\0\0", 20));
  EXPECT_EQ(Gunzipped(member), "");
}

TEST(NetGzip, SystemGzipAcceptsOurOutput) {
  TempDir dir;
  const std::string inputs[] = {"", "x", SampleData(100000), SampleData(300000, true)};
  for (const auto& data : inputs) {
    SCOPED_TRACE(data.size());
    dir.Write("ours.gz", Gzipped(data));
    RunGzip(dir, "-d -c ours.gz > plain");
    EXPECT_EQ(dir.Read("plain"), data);
    EXPECT_EQ(Gunzipped(dir.Read("ours.gz")), data);
  }
}

TEST(NetGzip, CompressesFromTheStreamPositionWithNameCommentAndTime) {
  TempDir dir;
  const std::string data = SampleData(50000);
  auto in = StreamOf("skipped" + data);
  // "skipped" is 7 bytes long, so compression starts at the first byte of data, and the trailer
  // must count 50000 bytes, not 50007.
  in->SetPosition(7);
  auto out = rtl::MakeOwned<rtl::TMemoryStream>();
  const rtl::TDateTime when = rtl::UnixToDateTime(1614834367);  // 2021-03-04 05:06:07 UTC
  GzipCompressStreamEx(in.get(), out.get(), "report.txt", "weekly plan", when);
  const std::string member = ContentOf(out.get());
  EXPECT_EQ(member.substr(0, 10), std::string("\x1F\x8B\x08\x18", 4) + LE32(1614834367) + std::string("\0\0", 2));
  // Flags 0x18 announce a name (0x08) and a comment (0x10), which follow the 10-byte header. With
  // their terminators they take 11 and 12 bytes, 23 together.
  EXPECT_EQ(member.substr(10, 23), std::string("report.txt\0weekly plan\0", 23));
  EXPECT_EQ(member.substr(member.size() - 8), LE32(Crc(data)) + LE32(50000));

  std::string name, comment;
  rtl::TDateTime time = -1;
  auto back = rtl::MakeOwned<rtl::TMemoryStream>();
  GzipDecompressStreamEx(StreamOf(member).get(), back.get(), name, time, comment);
  EXPECT_EQ(ContentOf(back.get()), data);
  EXPECT_EQ(name, "report.txt");
  EXPECT_EQ(comment, "weekly plan");
  EXPECT_EQ(rtl::DateTimeToUnix(time), 1614834367);

  // gzip -N restores the stored name: proof the name field is where it belongs.
  dir.Write("packed.gz", member);
  RunGzip(dir, "-d -N packed.gz");
  EXPECT_EQ(dir.Read("report.txt"), data);
}

TEST(NetGzip, TimesTheFieldCannotHoldAreWrittenAsNoTime) {
  auto out = rtl::MakeOwned<rtl::TMemoryStream>();
  // One day before 1970 is negative in Unix time, while gzip's field is an unsigned 32-bit number
  // in which 0 means no time.
  GzipCompressStreamEx(StreamOf("a").get(), out.get(), "", "", rtl::UnixToDateTime(-86400));
  // Bytes 3 to 7 are the flags and the time, so this also shows that an empty name and comment set
  // no flag.
  EXPECT_EQ(ContentOf(out.get()).substr(3, 5), std::string(5, '\0'));
}

TEST(NetGzip, ReadsWhatSystemGzipWrites) {
  TempDir dir;
  const std::string data = SampleData(200000);  // several 32 KB buffers
  dir.Write("plan.txt", data);
  utimbuf times{1614834367, 1614834367};
  ASSERT_EQ(utime(dir.Native("plan.txt").c_str(), &times), 0);
  // -n leaves the name and time out of the header; the next command stores both, with the
  // modification time set above.
  RunGzip(dir, "-n -c plan.txt > anonymous.gz");
  RunGzip(dir, "-c plan.txt > named.gz");

  // The stale text shows that fields absent from the header are cleared rather than left as the
  // caller had them.
  std::string name = "stale", comment = "stale";
  rtl::TDateTime time = -1;
  auto out = rtl::MakeOwned<rtl::TMemoryStream>();
  GzipDecompressStreamEx(StreamOf(dir.Read("anonymous.gz")).get(), out.get(), name, time, comment);
  EXPECT_EQ(ContentOf(out.get()), data);
  EXPECT_EQ(name, "");
  EXPECT_EQ(comment, "");
  EXPECT_EQ(time, 0);

  // Output is added at the stream position, so without this the second result would follow the
  // first.
  out->Clear();
  GzipDecompressStreamEx(StreamOf(dir.Read("named.gz")).get(), out.get(), name, time, comment);
  EXPECT_EQ(ContentOf(out.get()), data);
  EXPECT_EQ(name, "plan.txt");
  EXPECT_EQ(comment, "");
  EXPECT_EQ(rtl::DateTimeToUnix(time), 1614834367);
}

TEST(NetGzip, ReadsMembersWithEveryOptionalHeaderField) {
  const std::string data = SampleData(5000);
  struct Case {
    unsigned char Flags;
    const char* Name;
    const char* Comment;
  };
  const Case cases[] = {
      {0x02, "", ""},                   // header CRC
      {0x04, "", ""},                   // extra field
      {0x08, "name.txt", ""},           // file name
      {0x10, "", "a comment"},          // comment
      {0x1E, "name.txt", "a comment"},  // all of them
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Flags));
    // The extra data is passed in each case but written just where bit 0x04 is set. It forms one
    // subfield: a two-byte ID, the length 4 in two bytes, then four bytes of data.
    const std::string member = HandMadeMember(data, c.Flags, std::string("AP\x04\0abcd", 8), c.Name, c.Comment);
    auto in = StreamOf(member);
    auto out = rtl::MakeOwned<rtl::TMemoryStream>();
    std::string name, comment;
    rtl::TDateTime time;
    GzipDecompressStreamEx(in.get(), out.get(), name, time, comment);
    EXPECT_EQ(ContentOf(out.get()), data);
    EXPECT_EQ(name, c.Name);
    EXPECT_EQ(comment, c.Comment);
    EXPECT_EQ(rtl::DateTimeToUnix(time), 1600000000);
    EXPECT_EQ(in->Position(), in->Size());
  }
}

TEST(NetGzip, MalformedMembersRaiseDataError) {
  const std::string data = SampleData(3000);
  const std::string good = HandMadeMember(data, 0, "", "", "");
  const std::size_t n = good.size();
  std::string badCrc = good;
  // The trailer is the last 8 bytes, so the CRC starts at n - 8 and the size at n - 4. Flipping
  // the lowest bit is sure to change the value.
  badCrc[n - 8] = static_cast<char>(badCrc[n - 8] ^ 1);
  std::string badSize = good;
  badSize[n - 4] = static_cast<char>(badSize[n - 4] ^ 1);
  struct Case {
    const char* What;
    std::string Member;
  };
  // The cuts fall at each boundary of the layout. The extra length has one of its two bytes, and
  // the name lacks its terminator. The 0xFF bytes open with block type 3, which deflate does not
  // allow.
  const Case cases[] = {
      {"wrong CRC", badCrc},
      {"wrong size", badSize},
      {"truncated trailer", good.substr(0, n - 1)},
      {"no trailer", good.substr(0, n - 8)},
      {"truncated deflate data", good.substr(0, n - 8 - 20)},
      {"only a header", good.substr(0, 10)},
      {"short header", good.substr(0, 9)},
      {"empty input", ""},
      {"flag 0x20", HandMadeMember(data, 0x20, "", "", "")},
      {"flag 0x40", HandMadeMember(data, 0x40, "", "", "")},
      {"flag 0x80", HandMadeMember(data, 0x80, "", "", "")},
      {"wrong ID1", "\x1E" + good.substr(1)},
      {"wrong ID2", "\x1F\x8C" + good.substr(2)},
      {"method 7", std::string("\x1F\x8B\x07", 3) + good.substr(3)},
      {"extra length cut", std::string("\x1F\x8B\x08\x04\0\0\0\0\0\x03\x05", 11)},
      {"name without data", std::string("\x1F\x8B\x08\x08\0\0\0\0\0\x03name", 14)},
      {"garbage after the header", good.substr(0, 10) + std::string(20, '\xFF')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    try {
      Gunzipped(c.Member);
      ADD_FAILURE() << "no exception";
    } catch (const EZDecompressionError& e) {
      // Running out of input is reported just like a bad checksum, as -3, zlib's Z_DATA_ERROR.
      EXPECT_EQ(e.Message(), u"Data error");
      EXPECT_EQ(e.ErrorCode(), -3);
    }
  }
}

TEST(NetGzip, DataAfterTheMemberStaysUnread) {
  const std::string first = SampleData(70000);
  const std::string second = "second member";
  const std::string member = Gzipped(first);
  auto in = StreamOf(member + Gzipped(second) + "tail");
  auto out = rtl::MakeOwned<rtl::TMemoryStream>();
  GzipDecompressStream(in.get(), out.get());
  EXPECT_EQ(ContentOf(out.get()), first);
  // Input that was read ahead in blocks has to be given back: the position must be the exact end
  // of the member, or the next call would not start at the second header.
  EXPECT_EQ(in->Position(), static_cast<rtl::Int64>(member.size()));

  out->Clear();
  GzipDecompressStream(in.get(), out.get());
  EXPECT_EQ(ContentOf(out.get()), second);
  EXPECT_EQ(ReadBytesFromStream(in.get(), 100), "tail");
}

TEST(NetGzip, DecompressesIntoAFileAfterWhatItAlreadyHolds) {
  TempDir dir;
  const std::string data = SampleData(100000, true);
  {
    auto file = rtl::MakeOwned<rtl::TFileStream>(dir.File("out.bin"), rtl::fmCreate);
    WriteBytesToStream(file.get(), "prefix");
    GzipDecompressStream(StreamOf(Gzipped(data)).get(), file.get());
    EXPECT_EQ(file->Position(), static_cast<rtl::Int64>(6 + data.size()));
  }
  EXPECT_EQ(dir.Read("out.bin"), "prefix" + data);
}

TEST(NetZlibStream, DeflatesAtEveryLevelIndexIntoWhatZlibInflates) {
  const std::string data = SampleData(100000);
  // These are index numbers, not zlib's own level values: -1, which zlib takes as its default
  // level, is rejected as a level in a later test.
  for (Integer level = 0; level < ZLevelIndexCount; ++level) {
    for (Integer strategy = 0; strategy < ZStrategyIndexCount; ++strategy) {
      SCOPED_TRACE(testing::Message() << "level " << level << " strategy " << strategy);
      auto out = rtl::MakeOwned<rtl::TMemoryStream>();
      DeflateStreamEx(StreamOf(data).get(), out.get(), level, strategy, 8, 15);
      std::string plain(data.size(), '\0');
      uLongf plainSize = plain.size();
      ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &plainSize, static_cast<const Bytef*>(out->Memory()),
                           static_cast<uLong>(out->Size())),
                Z_OK);
      EXPECT_EQ(plain, data);
      // Level index 0 stores; the others compress this text, even Huffman coding alone.
      if (level == 0)
        EXPECT_GT(out->Size(), 100000);
      else
        EXPECT_LT(out->Size(), 60000);
    }
  }
}

TEST(NetZlibStream, InflateLeavesTheInputJustAfterTheCompressedData) {
  const std::string data = SampleData(80000);
  auto packed = rtl::MakeOwned<rtl::TMemoryStream>();
  DeflateStreamEx(StreamOf(data).get(), packed.get(), ZDefaultLevelIndex, ZDefaultStrategyIndex, 8, 15);
  const std::string compressed = ContentOf(packed.get());
  auto in = StreamOf(compressed + "rest");
  auto out = rtl::MakeOwned<rtl::TMemoryStream>();
  InflateStreamEx(in.get(), out.get(), 15);
  EXPECT_EQ(ContentOf(out.get()), data);
  EXPECT_EQ(ReadBytesFromStream(in.get(), 100), "rest");
}

TEST(NetZlibStream, InflateFailuresCarryZlibsCodeAndText) {
  const std::string data = SampleData(20000);
  auto packed = rtl::MakeOwned<rtl::TMemoryStream>();
  DeflateStreamEx(StreamOf(data).get(), packed.get(), ZDefaultLevelIndex, ZDefaultStrategyIndex, 8, 15);
  const std::string compressed = ContentOf(packed.get());

  // A zlib stream that asks for a preset dictionary.
  std::string withDictionary;
  {
    z_stream z{};
    deflateInit(&z, 6);
    // The dictionary has to be set after deflateInit and before the first deflate call. It marks
    // the stream header, so that a reader without the dictionary stops with Z_NEED_DICT, code 2.
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>("dict"), 4);
    withDictionary.resize(100);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>("dictionary"));
    z.avail_in = 10;
    z.next_out = reinterpret_cast<Bytef*>(withDictionary.data());
    z.avail_out = 100;
    deflate(&z, Z_FINISH);
    withDictionary.resize(z.total_out);
    deflateEnd(&z);
  }

  struct Case {
    const char* What;
    std::string Input;
    Integer Code;
    const char16_t* Text;
  };
  // The first input fails zlib's header check: "no" is 0x6E6F, or 28271, which is not a multiple
  // of 31. Input that ends early must also come out as -3. The dictionary case carries a positive
  // code, which zlib itself does not class as an error.
  const Case cases[] = {
      {"not zlib data", "not zlib data at all", -3, u"Data error"},
      {"cut short", compressed.substr(0, compressed.size() / 2), -3, u"Data error"},
      {"empty", "", -3, u"Data error"},
      {"preset dictionary", withDictionary, 2, u"Need dictionary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    auto out = rtl::MakeOwned<rtl::TMemoryStream>();
    try {
      InflateStreamEx(StreamOf(c.Input).get(), out.get(), 15);
      ADD_FAILURE() << "no exception";
    } catch (const EZDecompressionError& e) {
      EXPECT_EQ(e.ErrorCode(), c.Code);
      EXPECT_EQ(e.Message(), c.Text);
    }
  }
}

TEST(NetZlibStream, BadArgumentsRaiseCompressionErrors) {
  auto out = rtl::MakeOwned<rtl::TMemoryStream>();
  // Each row puts one argument out of range and keeps the others valid, so a missing check on that
  // argument shows up by itself.
  const struct {
    Integer Level, Strategy, MemLevel, WindowBits;
  } cases[] = {{13, 0, 8, 15}, {-1, 0, 8, 15}, {2, 5, 8, 15}, {2, 0, 0, 15}, {2, 0, 8, 99}};
  for (const auto& c : cases) {
    try {
      DeflateStreamEx(StreamOf("x").get(), out.get(), c.Level, c.Strategy, c.MemLevel, c.WindowBits);
      ADD_FAILURE() << "no exception";
    } catch (const EZCompressionError& e) {
      EXPECT_EQ(e.ErrorCode(), -2);
      EXPECT_EQ(e.Message(), u"Stream error");
    }
  }
  EXPECT_THROW(InflateStreamEx(StreamOf("x").get(), out.get(), 99), EZDecompressionError);
}

TEST(NetZlibStream, ErrorsCarryTheTextForTheirCode) {
  const struct {
    Integer Code;
    const char16_t* Text;
  } cases[] = {{2, u"Need dictionary"},      {1, u"Stream end"},    {0, u"OK"},
               {-1, u"File error"},          {-2, u"Stream error"}, {-3, u"Data error"},
               {-4, u"Insufficient memory"}, {-5, u"Buffer error"}, {-6, u"Incompatible version"}};
  for (const auto& c : cases) {
    // The text passed in does not reach the message, which is chosen by the code.
    const EZLibError e(c.Code, u"ignored");
    EXPECT_EQ(e.Message(), c.Text);
    EXPECT_EQ(e.ErrorCode(), c.Code);
  }
  // The order matters: entry i must map to -1 - i, so zeError gives -1 and zeVersionError, at
  // index 5, gives -6.
  const TZError errors[] = {zeError, zeStreamError, zeDataError, zeMemoryError, zeBufferError, zeVersionError};
  for (Integer i = 0; i < 6; ++i) EXPECT_EQ(EZCompressionError(errors[i], u"").ErrorCode(), -1 - i);
  EXPECT_EQ(EZDecompressionError(zeDataError, u"").ClassName(), u"EZDecompressionError");
}

TEST(NetZlibStream, CheckResultsPassNonNegativeCodesAndRaiseTheRest) {
  EXPECT_EQ(CheckDeflateResult(1), 1);
  EXPECT_THROW(CheckDeflateResult(-5), EZCompressionError);
  // Code 2 comes back as an ordinary result here, although InflateStreamEx raises it. The second
  // argument decides whether -5 is raised; -3 is raised even when it is false.
  EXPECT_EQ(CheckInflateResult(2, true), 2);
  EXPECT_EQ(CheckInflateResult(-5, false), -5);  // a buffer error is tolerated when asked
  EXPECT_THROW(CheckInflateResult(-5, true), EZDecompressionError);
  EXPECT_THROW(CheckInflateResult(-3, false), EZDecompressionError);
}

}  // namespace
}  // namespace net
