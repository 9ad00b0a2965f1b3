#include "tests/peers/clinic/clinic_request.h"

namespace peers {

namespace {

std::string Lower(std::string Text) {
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

}  // namespace

std::string ClinicRequest::Header(const std::string& Name) const {
  const std::string name = Lower(Name);
  for (const auto& [key, value] : Headers)
    if (Lower(key) == name) return value;
  return {};
}

bool ClinicRequest::HasHeader(const std::string& Name) const {
  const std::string name = Lower(Name);
  for (const auto& header : Headers)
    if (Lower(header.first) == name) return true;
  return false;
}

}  // namespace peers
