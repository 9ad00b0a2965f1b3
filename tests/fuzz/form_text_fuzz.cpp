// Feeds arbitrary bytes to the conversions between the text and the binary form of
// component streams, both ways. Besides memory and undefined-behaviour faults it stops on
// broken promises:
// - text converts to binary or raises EParserError (EWriteError for a name too long for the
//   binary form); binary converts to text or raises EReadError (EWriteError for a float the
//   text cannot hold);
// - what converts converts back to the same: the binary made from text gives text that
//   gives that binary again, and the text made from binary gives binary that gives that
//   text again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& first, const std::string& second = {}) {
  std::fprintf(stderr, "form_text_fuzz: %s\n<<%s>>\n<<%s>>\n", what, first.c_str(), second.c_str());
  std::abort();
}

using TConvert = void (*)(rtl::TStream*, rtl::TStream*);

std::string Convert(TConvert Conversion, const std::string& Input) {
  rtl::TMemoryStream in;
  if (!Input.empty()) in.WriteBuffer(Input.data(), static_cast<rtl::Integer>(Input.size()));
  in.SetPosition(0);
  rtl::TMemoryStream out;
  Conversion(&in, &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// The conversion of Input, or nothing when it is refused with an error of its kind.
template <class Refusal>
std::optional<std::string> TryConvert(TConvert Conversion, const std::string& Input) {
  try {
    return Convert(Conversion, Input);
  } catch (const Refusal&) {
  } catch (const rtl::EWriteError&) {
  } catch (const rtl::Exception& e) {
    Fail("a conversion raised an error of another kind", rtl::StringToUtf8(e.ClassName() + u": " + e.Message()),
         Input);
  }
  return std::nullopt;
}

// A conversion of what a conversion made must succeed.
std::string MustConvert(TConvert Conversion, const std::string& Input) {
  try {
    return Convert(Conversion, Input);
  } catch (const rtl::Exception& e) {
    Fail("a converted form does not convert back", rtl::StringToUtf8(e.ClassName() + u": " + e.Message()), Input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtl::Units::Initialize({rtl::RtlUnit});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  if (const auto binary = TryConvert<rtl::EParserError>(rtl::ObjectTextToBinary, input)) {
    const std::string text = MustConvert(rtl::ObjectBinaryToText, *binary);
    const std::string again = MustConvert(rtl::ObjectTextToBinary, text);
    if (again != *binary) Fail("text made from binary converts to other binary", text, input);
  }

  if (const auto text = TryConvert<rtl::EReadError>(rtl::ObjectBinaryToText, input)) {
    const std::string binary = MustConvert(rtl::ObjectTextToBinary, *text);
    const std::string again = MustConvert(rtl::ObjectBinaryToText, binary);
    if (again != *text) Fail("binary made from text converts to other text", *text, again);
  }
  return 0;
}
