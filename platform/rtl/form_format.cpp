// Telling the forms of a component stream apart, and reading either into a component.

#include <cstring>
#include <string_view>

#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"

namespace rtl {

namespace {

// Enough for the signature, or for blanks and the first word of a text form.
constexpr Integer kProbeSize = 1024;

// Word must be given in lower case, as only Text is folded. "Object Form1" matches "object";
// "objects" does not, because the next character continues the word.
bool StartsWithWord(std::string_view Text, std::string_view Word) {
  if (Text.size() < Word.size()) return false;
  for (std::size_t i = 0; i < Word.size(); ++i) {
    char c = Text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != Word[i]) return false;
  }
  if (Text.size() == Word.size()) return true;
  const char next = Text[Word.size()];
  return !((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') || (next >= '0' && next <= '9') || next == '_');
}

}  // namespace

TStreamOriginalFormat TestStreamFormat(TStream* Stream) {
  const Int64 position = Stream->Position();
  char buffer[kProbeSize];
  const Integer count = Stream->Read(buffer, kProbeSize);
  // Restored before any decision, so the caller reads the form from where it began.
  Stream->SetPosition(position);
  std::string_view text(buffer, static_cast<std::size_t>(count > 0 ? count : 0));
  // The length is checked first, since the buffer past the bytes read is uninitialised.
  if (text.size() >= sizeof(FilerSignature) && std::memcmp(text.data(), FilerSignature, sizeof(FilerSignature)) == 0)
    return sofBinary;
  const bool utf8 = text.starts_with("\xEF\xBB\xBF");
  if (utf8) text.remove_prefix(3);
  while (!text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '\r' || text[0] == '\n'))
    text.remove_prefix(1);
  if (StartsWithWord(text, "object") || StartsWithWord(text, "inherited") || StartsWithWord(text, "inline"))
    return utf8 ? sofUTF8Text : sofText;
  return sofUnknown;
}

void ReadComponentFromStream(TComponent* Instance, TStream* Stream, const TReadErrorHandler& HandleError) {
  switch (TestStreamFormat(Stream)) {
    case sofBinary:
      ReadComponent(Stream, Instance);
      return;
    case sofText:
    case sofUTF8Text: {
      TMemoryStream binary;
      // Converts the whole text before Instance is touched, so a syntax error leaves the component
      // unchanged. It stands outside the try block to keep such errors from HandleError.
      ObjectTextToBinary(Stream, &binary);
      // Writing left the position at the end; reading must start at the signature.
      binary.SetPosition(0);
      try {
        ReadComponent(&binary, Instance);
      } catch (const Exception& e) {
        if (!HandleError) throw;
        // Once the handler returns, the call ends normally and the caller sees no error.
        HandleError(e);
      }
      return;
    }
    case sofUnknown:
      break;
  }
  throw Exception(u"Invalid stream format.");
}

}  // namespace rtl
