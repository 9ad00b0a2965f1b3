#pragma once
// LibreOffice, headless, as a real peer: it converts documents that our code wrote, or
// writes documents that our code reads. A start costs some seconds, so one start converts
// every file it is given; all starts share one profile folder, which the first one fills.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/peers/net/peer_daemon.h"
#include "tests/support/temp_dir.h"

class TOfficeConverter {
 public:
  static constexpr const char* kOffice = "/usr/bin/soffice";
  // The failure text for a machine without the office, naming the package to install; ""
  // when it is there.
  static std::string Missing(const std::string& Package = "libreoffice-writer-nogui") {
    return peers::MissingBinary(kOffice, Package);
  }

  // Converts File in the folder to Target ("txt:Text (encoded):UTF8", "rtf", "csv:..."),
  // opening it with InFilter when given; the converted file's bytes, "" when it failed.
  std::string Convert(const std::string& File, const std::string& Target, const std::string& InFilter = {}) {
    return ConvertAll({File}, Target, InFilter, "out").front();
  }
  // Converts every file in one start into the folder's subfolder OutDir; the converted
  // bytes of each file in order, "" for each one that failed.
  std::vector<std::string> ConvertAll(const std::vector<std::string>& Files, const std::string& Target,
                                      const std::string& InFilter = {}, const std::string& OutDir = "out") {
    std::vector<std::string> argv = {
        kOffice,        "--headless", "--norestore", "-env:UserInstallation=file://" + Folder.Native("profile"),
        "--convert-to", Target,       "--outdir",    Folder.Native(OutDir)};
    if (!InFilter.empty()) argv.push_back("--infilter=" + InFilter);
    for (const std::string& file : Files) argv.push_back(Folder.Native(file));
    const bool ran = !Files.empty() && peers::RunCommand(argv) == 0;
    std::vector<std::string> converted;
    const std::string extension = Target.substr(0, Target.find(':'));
    for (const std::string& file : Files) {
      const std::string out = OutDir + "/" + file.substr(0, file.rfind('.')) + "." + extension;
      converted.push_back(ran && std::filesystem::exists(Folder.Native(out)) ? Folder.Read(out) : std::string());
    }
    return converted;
  }
  TempDir Folder;
};
