#pragma once
// LibreOffice, headless, as a real peer: it converts documents that our code wrote, or
// writes documents that our code reads. A start costs some seconds, so every converter of a
// test executable converts through the one office that its first conversion starts
// (peers::OfficePeer::Shared).

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/peers/docs/office_peer.h"
#include "tests/support/temp_dir.h"

class TOfficeConverter {
 public:
  static constexpr const char* kOffice = peers::OfficePeer::kOffice;
  // The failure text for a machine without the office or its Python bridge, naming the
  // package to install; "" when both are there.
  static std::string Missing(const std::string& Package = "libreoffice-writer-nogui") {
    return peers::OfficePeer::Missing(Package);
  }

  // Converts File in the folder to Target ("txt:Text (encoded):UTF8", "rtf", "csv:..."),
  // opening it with InFilter when given; the converted file's bytes, "" when it failed.
  std::string Convert(const std::string& File, const std::string& Target, const std::string& InFilter = {}) {
    return ConvertAll({File}, Target, InFilter, "out").front();
  }
  // Converts every file in one batch into the folder's subfolder OutDir; the converted
  // bytes of each file in order, "" for each one that failed.
  std::vector<std::string> ConvertAll(const std::vector<std::string>& Files, const std::string& Target,
                                      const std::string& InFilter = {}, const std::string& OutDir = "out") {
    std::filesystem::create_directories(Folder.Native(OutDir));
    const std::string extension = Target.substr(0, Target.find(':'));
    std::vector<std::string> outputs;
    std::vector<std::pair<std::string, std::string>> batch;
    for (const std::string& file : Files) {
      outputs.push_back(OutDir + "/" + file.substr(0, file.rfind('.')) + "." + extension);
      batch.emplace_back(Folder.Native(file), Folder.Native(outputs.back()));
    }
    const bool ran = !Files.empty() && peers::OfficePeer::Shared().Convert(batch, Target, InFilter);
    std::vector<std::string> converted;
    for (const std::string& output : outputs)
      converted.push_back(ran && std::filesystem::exists(Folder.Native(output)) ? Folder.Read(output) : std::string());
    return converted;
  }
  TempDir Folder;
};
