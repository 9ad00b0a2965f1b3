/*
 * Looks headers up by name without regard to ASCII case, lowering both sides at each comparison
 * and leaving the stored names as received.
 */
#include "tests/peers/clinic/clinic_request.h"

namespace peers {

std::string LowerAscii(std::string Text) {
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

std::string ClinicRequest::Header(const std::string& Name) const {
  const std::string name = LowerAscii(Name);
  // The first match wins, so a repeated header gives its earliest value.
  for (const auto& [key, value] : Headers)
    if (LowerAscii(key) == name) return value;
  return {};
}

bool ClinicRequest::HasHeader(const std::string& Name) const {
  const std::string name = LowerAscii(Name);
  for (const auto& header : Headers)
    if (LowerAscii(header.first) == name) return true;
  return false;
}

}  // namespace peers
