// Feeds arbitrary bytes to the rich edit's RTF reader, which reads blob fields and files.
// Besides memory and undefined-behaviour faults it stops on broken promises:
// - the reader answers a document or raises ERtfError, nothing else;
// - what it read it writes as RTF that it reads again to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/ui/rich_document.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& first, const std::string& second = {}) {
  std::fprintf(stderr, "rtf_fuzz: %s\n<<%s>>\n<<%s>>\n", what, first.c_str(), second.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtl::Units::Initialize({rtl::RtlUnit});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  ui::TRichDocument document;
  try {
    document = ui::ReadRtf(input);
  } catch (const ui::ERtfError&) {
    return 0;
  } catch (const rtl::Exception& e) {
    Fail("the reader raised an error of another kind", rtl::StringToUtf8(e.ClassName() + u": " + e.Message()), input);
  }
  const std::string written = ui::WriteRtf(document);
  try {
    const ui::TRichDocument again = ui::ReadRtf(written);
    if (again.Text() != document.Text())
      Fail("written RTF reads back to other text", rtl::StringToUtf8(document.Text()), written);
  } catch (const rtl::Exception& e) {
    Fail("written RTF does not read back", rtl::StringToUtf8(e.Message()), written);
  }
  return 0;
}
