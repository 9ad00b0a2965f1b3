#pragma once
// What the clinic service double sends back for one request, before framing.

#include <string>
#include <utility>
#include <vector>

namespace peers {

struct ClinicAnswer {
  int Status = 200;
  std::string Reason = "OK";
  // Extra headers; a Content-Type here replaces the JSON one.
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  bool Close = false;         // close without a byte
  bool NoStatusLine = false;  // the body alone, no status line and no headers

  static ClinicAnswer Text(int Status, std::string Reason, std::string Body) {
    ClinicAnswer a;
    a.Status = Status;
    a.Reason = std::move(Reason);
    a.Headers = {{"Content-Type", "text/plain; charset=utf-8"}};
    a.Body = std::move(Body);
    return a;
  }
  static ClinicAnswer Raw(std::string Body) {
    ClinicAnswer a;
    a.Body = std::move(Body);
    return a;
  }
  static ClinicAnswer Closed() {
    ClinicAnswer a;
    a.Close = true;
    return a;
  }
};

}  // namespace peers
