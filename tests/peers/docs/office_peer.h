#pragma once
// LibreOffice, headless, started once per test executable: its start costs seconds of
// processor time, and an executable converts many batches of documents. The first
// conversion starts tests/support/office_bridge.py, which starts the office on a private
// pipe with a profile folder of its own and converts each batch through it. The office ends
// with its owner, and with the test process however that ends: the bridge closes it when its
// standard input, held only by this process, closes.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace peers {

class OfficePeer {
 public:
  static constexpr const char* kOffice = "/usr/bin/soffice";
  static constexpr const char* kPython = "/usr/bin/python3";

  // The executable's office, stopped when the executable ends.
  static OfficePeer& Shared();
  // "" when the office and its Python bridge are installed, else the failure a test reports,
  // naming the package to install; OfficePackage is the office's.
  static std::string Missing(const std::string& OfficePackage);

  OfficePeer() = default;
  OfficePeer(const OfficePeer&) = delete;
  OfficePeer& operator=(const OfficePeer&) = delete;
  ~OfficePeer() { Stop(); }

  // Converts each (source, output) pair of paths to Target, as `soffice --convert-to Target`
  // ("txt:Text (encoded):UTF8", "rtf", "csv:..."), opening the source with InFilter when
  // given; a source that failed has no output. Starts the office on the first call. False
  // when the office could not be started or stopped answering; the reason is on standard
  // error, and a later call does not start it again.
  bool Convert(const std::vector<std::pair<std::string, std::string>>& Files, const std::string& Target,
               const std::string& InFilter);

  // The process group of the bridge and the office, -1 while none runs.
  [[nodiscard]] pid_t Group() const { return FPid; }
  // The office process that converted the last batch, -1 before the first.
  [[nodiscard]] pid_t Office() const { return FOffice; }

  // Closes the office and ends its process group; harmless when none runs.
  void Stop();

 private:
  bool Start();

  pid_t FPid = -1;
  pid_t FOffice = -1;
  int FSocket = -1;  // the bridge's standard input and output
  bool FFailed = false;
  TempDir FProfile;
};

}  // namespace peers
