// Archives of the zip provider read by real programs: unzip tests every entry's data,
// zipinfo shows how each entry is stored, and Python's zipfile checks the names, the UTF-8
// flag and the contents byte for byte against what went in, which a JSON file carries.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "grids/addons/zip_file_provider.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/peers/docs/document_peers.h"
#include "tests/peers/net/peer_daemon.h"
#include "tests/support/temp_dir.h"

// Named, so that its helpers meet no others in a unity batch.
namespace zip_peer_test {

using TEntries = std::vector<std::pair<std::string, std::string>>;  // name as added, content

// Each archive made by this file, by document name; the Python check reads them all.
struct TArchive {
  std::string Document;
  bool InFile;
  TEntries Entries;
};

std::string Csv() {
  std::string text = "Id;Doctor;Room;Start;End\r\n";
  for (int i = 0; i < 3000; ++i)
    text += std::to_string(i) + ";Dr. Weber-" + std::to_string(i % 17) + ";" + std::to_string(100 + i % 9) +
            ";08:" + std::to_string(10 + i % 50) + ";12:00\r\n";
  return text;
}
std::string Noise() {
  std::string noise;
  unsigned state = 7;
  for (int i = 0; i < 70000; ++i) noise += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  return noise;
}

const std::vector<TArchive>& Archives() {
  static const std::vector<TArchive> archives = {
      {"zip_memory.zip", false, {{"table.csv", Csv()}, {"notes\\readme.txt", "Read me.\n"}, {"noise.bin", Noise()}}},
      {"zip_file.zip", true, {{"table.csv", Csv()}, {"a.txt", "alpha"}}},
      {"zip_duplicate.zip", false, {{"same.txt", "first"}, {"same.txt", "second"}}},
      {"zip_unicode.zip",
       false,
       {{"Übersicht_日本_\xF0\x9F\x98\x80.txt",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
        {"plain.txt", "x"}}},
      {"zip_empty.zip", false, {{"empty.txt", ""}, {"after.txt", "after"}}},
  };
  return archives;
}

std::string StoredName(const std::string& Name) {
  std::string stored = Name;
  for (char& c : stored)
    if (c == '\\') c = '/';
  return stored;
}

std::string Hex(const std::string& Bytes) {
  std::string hex;
  char digits[3];
  for (const char c : Bytes) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    hex += digits;
  }
  return hex;
}

std::string MakeArchive(const TArchive& Archive) {
  vd::TSystemZipFileProviderVd provider;
  TempDir dir;
  provider.InitZipFile(Archive.InFile ? dir.File(Archive.Document) : rtl::String());
  for (const auto& [name, content] : Archive.Entries) {
    rtl::TMemoryStream data;
    data.WriteBuffer(content.data(), static_cast<rtl::Integer>(content.size()));
    provider.AddFile(&data, rtl::Utf8ToString(name));
  }
  if (Archive.InFile) {
    provider.FinalizeZipFile();
    return dir.Read(Archive.Document);
  }
  rtl::TMemoryStream target;
  provider.FinalizeZipFile(&target);
  return std::string(static_cast<const char*>(target.Memory()), static_cast<std::size_t>(target.Size()));
}

// Names and contents in hex, so that any byte travels; the names as stored.
std::string ExpectedJson() {
  std::string json = "{";
  for (const TArchive& archive : Archives()) {
    if (json.size() > 1) json += ",";
    json += "\"" + archive.Document + "\":[";
    for (std::size_t i = 0; i < archive.Entries.size(); ++i)
      json += (i > 0 ? ",[\"" : "[\"") + Hex(StoredName(archive.Entries[i].first)) + "\",\"" +
              Hex(archive.Entries[i].second) + "\"]";
    json += "]";
  }
  return json + "}";
}

constexpr const char* kCheck = R"(import json, os, sys, zipfile
expected_path = sys.argv[1]
folder = os.path.dirname(expected_path)
with open(expected_path) as f:
    expected = json.load(f)
for archive, entries in expected.items():
    problems = []
    with zipfile.ZipFile(os.path.join(folder, archive)) as z:
        bad = z.testzip()
        if bad is not None:
            problems.append("testzip names " + bad)
        infos = z.infolist()
        want = [(bytes.fromhex(n).decode("utf-8"), bytes.fromhex(c)) for n, c in entries]
        if [i.filename for i in infos] != [n for n, _ in want]:
            problems.append("names %r" % [i.filename for i in infos])
        for info, (name, content) in zip(infos, want):
            if z.read(info) != content:
                problems.append("content of " + name)
            if info.compress_type != zipfile.ZIP_DEFLATED:
                problems.append("method %d of %s" % (info.compress_type, name))
            if bool(info.flag_bits & 0x800) != (not name.isascii()):
                problems.append("flags %#x of %s" % (info.flag_bits, name))
    print(archive, "OK" if not problems else "FAIL " + "; ".join(problems))
)";

std::vector<peers::TPeerDocument> MakeArchives() {
  std::vector<peers::TPeerDocument> documents;
  for (const TArchive& archive : Archives()) documents.push_back({archive.Document, MakeArchive(archive)});
  documents.push_back({"zip_expected.json", ExpectedJson()});
  documents.push_back({"zip_check.py", kCheck});
  return documents;
}
const bool archivesRegistered = peers::RegisterPeerDocuments(&MakeArchives);

// unzip and zipinfo take a wildcard for the archive and go over every match in one start;
// the UTF-8 locale lets them show the names as they are.
const peers::TPeerRun& RunOverArchives(const std::string& Program, const std::string& Option) {
  static std::map<std::string, peers::TPeerRun> runs;
  auto found = runs.find(Program);
  if (found == runs.end()) {
    peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
    found =
        runs.emplace(Program, batch.Run({"/usr/bin/env", "LC_ALL=C.UTF-8", Program, Option, batch.Path("zip_*.zip")}))
            .first;
  }
  return found->second;
}

// The part of a program's output about one archive: from its "Archive:" line to the next.
std::string SectionOf(const std::string& Output, const std::string& Path) {
  const std::size_t start = Output.find("Archive:  " + Path + "\n");
  if (start == std::string::npos) return {};
  const std::size_t end = Output.find("Archive:  ", start + 1);
  return Output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::size_t Count(const std::string& Text, const std::string& What) {
  std::size_t count = 0;
  for (std::size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + 1)) ++count;
  return count;
}

TEST(ZipPeers, UnzipTestsEveryEntryOfEveryArchive) {
  ASSERT_EQ(peers::MissingBinary("/usr/bin/unzip", "unzip"), "");
  const peers::TPeerRun& run = RunOverArchives("/usr/bin/unzip", "-t");
  EXPECT_EQ(run.Code, 0) << run.Output;
  EXPECT_NE(run.Output.find(std::to_string(Archives().size()) + " archives were successfully processed."),
            std::string::npos)
      << run.Output;
  for (const TArchive& archive : Archives()) {
    SCOPED_TRACE(archive.Document);
    const std::string section = SectionOf(run.Output, peers::TDocumentPeers::Get().Path(archive.Document));
    EXPECT_NE(section.find("No errors detected in compressed data"), std::string::npos) << run.Output;
    for (const auto& entry : archive.Entries)
      EXPECT_NE(section.find("testing: " + StoredName(entry.first) + " "), std::string::npos) << section;
  }
}

// zipinfo tells from each entry's flags and method how it is stored: deflated at the
// normal level, not encrypted, the sizes in the local header rather than after the data.
TEST(ZipPeers, ZipinfoShowsEveryEntryDeflatedWithItsSizesInTheLocalHeader) {
  ASSERT_EQ(peers::MissingBinary("/usr/bin/zipinfo", "unzip"), "");
  const peers::TPeerRun& run = RunOverArchives("/usr/bin/zipinfo", "-v");
  EXPECT_EQ(run.Code, 0) << run.Output;
  for (const TArchive& archive : Archives()) {
    SCOPED_TRACE(archive.Document);
    const std::string section = SectionOf(run.Output, peers::TDocumentPeers::Get().Path(archive.Document));
    const std::size_t entries = archive.Entries.size();
    EXPECT_NE(section.find("central directory contains " + std::to_string(entries) + " entries"), std::string::npos)
        << section;
    EXPECT_EQ(Count(section, "compression method:                             deflated"), entries) << section;
    EXPECT_EQ(Count(section, "compression sub-type (deflation):               normal"), entries) << section;
    EXPECT_EQ(Count(section, "file security status:                           not encrypted"), entries) << section;
    EXPECT_EQ(Count(section, "extended local header:                          no"), entries) << section;
    for (const auto& [name, content] : archive.Entries) {
      EXPECT_NE(section.find("\n  " + StoredName(name) + "\n"), std::string::npos) << section;
      EXPECT_NE(
          section.find("uncompressed size:                              " + std::to_string(content.size()) + " bytes"),
          std::string::npos)
          << section;
    }
  }
}

TEST(ZipPeers, PythonReadsTheNamesFlagsAndContentsByteForByte) {
  ASSERT_EQ(peers::MissingBinary("/usr/bin/python3", "python3"), "");
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  // One start: the script goes over every archive the expected contents name.
  const peers::TPeerRun run =
      batch.Run({"/usr/bin/python3", batch.Path("zip_check.py"), batch.Path("zip_expected.json")});
  EXPECT_EQ(run.Code, 0) << run.Output;
  for (const TArchive& archive : Archives())
    EXPECT_NE(run.Output.find(archive.Document + " OK\n"), std::string::npos) << run.Output;
}

}  // namespace zip_peer_test
