#pragma once
// One request as the clinic service double received it, kept in its request log.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace peers {

// Text with its ASCII capitals made small (header names compare without case).
std::string LowerAscii(std::string Text);

struct ClinicRequest {
  std::string Verb;                                          // "POST"
  std::string Path;                                          // "/api/refs"
  std::string Version;                                       // "HTTP/1.1"
  std::vector<std::pair<std::string, std::string>> Headers;  // in the order received
  std::string Body;                                          // raw bytes, de-chunked when chunked
  // The envelope as parsed; Method empty and Id/Params null when absent or unparseable.
  std::string Method;
  nlohmann::json Id;
  nlohmann::json Params;
  // Milliseconds on the double's clock when the request was read.
  std::uint64_t TimeMs = 0;

  // The value of the header Name (any case); empty when absent.
  std::string Header(const std::string& Name) const;
  bool HasHeader(const std::string& Name) const;
};

}  // namespace peers
