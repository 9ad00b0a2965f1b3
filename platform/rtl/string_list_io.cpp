// Loading and saving TStrings: the text as one block of bytes in an encoding, with
// byte-order-mark detection on load.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"

namespace rtl {

// Reads from the stream's current position to its end. The old lines are cleared only inside
// SetTextStr, so an oversized stream or a failed read leaves them in place.
void TStrings::LoadFromStream(TStream* Stream, TEncoding* AEncoding) {
  BeginUpdate();
  rtl::ScopeExit restore([&] { EndUpdate(); });
  Int64 size = Stream->Size() - Stream->Position();
  if (size < 0) size = 0;
  // Must come before the cast to Integer below, which would cut a larger size short.
  if (size > MaxInt) throw EReadError(u"Stream read error");
  TBytes buffer;
  Stream->ReadBuffer(buffer, static_cast<Integer>(size));
  TEncoding* encoding = AEncoding;
  // bom is the number of leading bytes to skip: with 10 bytes and a bom of 3, the 7 bytes from
  // offset 3 are decoded.
  Integer bom = TEncoding::GetBufferEncoding(buffer, encoding);
  // Kept so that a later SaveToStream without an encoding writes the one used here.
  FEncoding = encoding;
  SetTextStr(encoding->GetString(buffer, bom, static_cast<Integer>(buffer.size()) - bom));
}

void TStrings::LoadFromFile(const String& FileName, TEncoding* AEncoding) {
  Owned<TFileStream> stream = MakeOwned<TFileStream>(FileName, static_cast<Word>(fmOpenRead | fmShareDenyWrite));
  LoadFromStream(stream.get(), AEncoding);
}

void TStrings::SaveToStream(TStream* Stream, TEncoding* AEncoding) const {
  // The caller's encoding wins, then the one remembered from the last load, then the default.
  TEncoding* encoding = AEncoding != nullptr ? AEncoding : (FEncoding != nullptr ? FEncoding : TEncoding::Default());
  if (FWriteBOM) {
    TBytes preamble = encoding->GetPreamble();
    if (!preamble.empty()) Stream->WriteBuffer(preamble);
  }
  TBytes bytes = encoding->GetBytes(GetTextStr());
  if (!bytes.empty()) Stream->WriteBuffer(bytes);
}

void TStrings::SaveToFile(const String& FileName, TEncoding* AEncoding) const {
  Owned<TFileStream> stream = MakeOwned<TFileStream>(FileName, fmCreate);
  SaveToStream(stream.get(), AEncoding);
}

}  // namespace rtl
