/*
 * Writes the documents of all registered makers into one folder and runs other programs over them,
 * keeping the results. The first Get call runs the makers, so one registered later adds nothing.
 * Office and RunOverAll pick files through Named, handle the whole set at once, and answer
 * repeated calls from their maps.
 */
#include "tests/peers/docs/document_peers.h"

#include <filesystem>
#include <set>
#include <stdexcept>

#include "tests/peers/net/peer_daemon.h"

namespace peers {

namespace {

// A static inside a function is built on first use, so makers can be registered during static
// initialisation of other files in any order.
std::vector<TPeerDocumentsMaker>& Makers() {
  static std::vector<TPeerDocumentsMaker> makers;
  return makers;
}

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quoted(const std::string& Text) {
  std::string quoted = "'";
  for (const char c : Text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

bool RegisterPeerDocuments(TPeerDocumentsMaker Make) {
  Makers().push_back(Make);
  return true;
}

TDocumentPeers& TDocumentPeers::Get() {
  static TDocumentPeers peers;
  return peers;
}

TDocumentPeers::TDocumentPeers() {
  std::set<std::string> seen;
  for (const TPeerDocumentsMaker make : Makers())
    for (TPeerDocument& document : make()) {
      if (!seen.insert(document.Name).second) throw std::logic_error("two peer documents are named " + document.Name);
      FOffice.Folder.Write(document.Name, document.Bytes);
      FNames.push_back(std::move(document.Name));
    }
}

std::vector<std::string> TDocumentPeers::Named(const std::string& Suffix) const {
  std::vector<std::string> named;
  for (const std::string& name : FNames)
    if (name.ends_with(Suffix)) named.push_back(name);
  return named;
}

std::string TDocumentPeers::Office(const std::string& Name, const std::string& Suffix, const std::string& Target,
                                   const std::string& InFilter) {
  const std::string key = Suffix + "\n" + Target + "\n" + InFilter;
  auto found = FConverted.find(key);
  if (found == FConverted.end()) {
    const std::vector<std::string> files = Named(Suffix);
    // One call converts every file with the suffix, and results are matched to names by position.
    // The map's size gives each new conversion its own "office" name.
    const std::vector<std::string> converted =
        FOffice.ConvertAll(files, Target, InFilter, "office" + std::to_string(FConverted.size()));
    std::map<std::string, std::string> byName;
    for (std::size_t i = 0; i < files.size(); ++i) byName[files[i]] = converted[i];
    found = FConverted.emplace(key, std::move(byName)).first;
  }
  const auto document = found->second.find(Name);
  // A name that lacks the suffix was not converted, and gives an empty string.
  return document != found->second.end() ? document->second : std::string();
}

const TPeerRun& TDocumentPeers::RunOverAll(const std::string& Key, const std::vector<std::string>& Argv,
                                           const std::string& Suffix) {
  // Key alone decides: a second call with the same Key returns the first run, whatever Argv and
  // Suffix say.
  auto found = FRuns.find(Key);
  if (found != FRuns.end()) return found->second;
  std::vector<std::string> argv = Argv;
  for (const std::string& name : Named(Suffix)) argv.push_back(Path(name));
  return FRuns.emplace(Key, Run(argv)).first->second;
}

TPeerRun TDocumentPeers::Run(const std::vector<std::string>& Argv) {
  const std::string output = Path("run" + std::to_string(FRunCount++) + ".out");
  std::string command;
  for (const std::string& arg : Argv) command += Quoted(arg) + " ";
  // The order matters: standard output is redirected first, so that 2>&1 sends errors to the same
  // file.
  command += ">" + Quoted(output) + " 2>&1";
  TPeerRun run;
  run.Code = RunCommand({"/bin/sh", "-c", command});
  if (std::filesystem::exists(output))
    run.Output = FOffice.Folder.Read(std::filesystem::path(output).filename().string());
  return run;
}

}  // namespace peers
