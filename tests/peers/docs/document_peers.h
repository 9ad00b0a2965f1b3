#pragma once
// The documents a test run writes for real peer programs (LibreOffice, gnumeric, xmllint,
// unrtf, unzip, Python), gathered into one folder so that each program starts once over all
// of them instead of once per case. A test file registers a maker at start-up; the first
// test that asks for a peer's result has every maker run, then the peer converts all the
// documents of the kind it reads in one start (LibreOffice in one batch of the office that
// the run starts once), and its results stay for the run.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/office_converter.h"

namespace peers {

struct TPeerDocument {
  std::string Name;  // a file name, unique in the run; its extension says the kind
  std::string Bytes;
};
using TPeerDocumentsMaker = std::vector<TPeerDocument> (*)();

// For a namespace-scope initialiser: static const bool registered = RegisterPeerDocuments(&Make);
bool RegisterPeerDocuments(TPeerDocumentsMaker Make);

struct TPeerRun {
  int Code = -1;
  std::string Output;  // standard output and standard error together
};

class TDocumentPeers {
 public:
  static TDocumentPeers& Get();

  // The folder holding every document under its name.
  [[nodiscard]] const TempDir& Folder() const { return FOffice.Folder; }
  [[nodiscard]] std::string Path(const std::string& Name) const { return FOffice.Folder.Native(Name); }
  // The names of the run's documents whose names end in Suffix, in making order.
  [[nodiscard]] std::vector<std::string> Named(const std::string& Suffix) const;

  // LibreOffice's conversion of Name to Target (as TOfficeConverter::Convert): the first
  // call for a (Suffix, Target, InFilter) converts every document ending in Suffix in one
  // batch. "" when the conversion failed.
  std::string Office(const std::string& Name, const std::string& Suffix, const std::string& Target,
                     const std::string& InFilter = {});

  // Argv with the paths of every document ending in Suffix appended, run once under Key.
  const TPeerRun& RunOverAll(const std::string& Key, const std::vector<std::string>& Argv, const std::string& Suffix);
  // Argv run now, with its output captured; for a program that reads one document at a time.
  TPeerRun Run(const std::vector<std::string>& Argv);

 private:
  TDocumentPeers();
  TOfficeConverter FOffice;
  std::vector<std::string> FNames;
  std::map<std::string, std::map<std::string, std::string>> FConverted;
  std::map<std::string, TPeerRun> FRuns;
  int FRunCount = 0;
};

}  // namespace peers
