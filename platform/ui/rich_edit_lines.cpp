// TRichEditStrings: the rich edit's paragraphs as a TStrings. Changes go through the
// edit model (each fires OnChange); streams and files carry RTF or plain text.

#include <algorithm>

#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "platform/ui/edit_common.h"
#include "platform/ui/rich_edit.h"

namespace ui {

namespace {

const char16_t kLoadFailed[] = u"Failed to load stream";

// Lines as TStrings counts them: an empty last paragraph (after a final break, or of an
// empty text) is no line.
int CountOf(const TRichDocument& D) {
  int Count = D.ParagraphCount();
  if (D.Paragraph(Count - 1).Length() == 0) --Count;
  return Count;
}

}  // namespace

rtl::Integer TRichEditStrings::GetCount() const { return CountOf(FRichEdit->FDocument); }

String TRichEditStrings::Get(rtl::Integer Index) const {
  const TRichDocument& D = FRichEdit->FDocument;
  if (Index < 0 || Index >= CountOf(D)) Error(detail::kListIndexError, Index);
  return D.Paragraph(Index).Text();
}

void TRichEditStrings::Put(rtl::Integer Index, const String& S) {
  const TRichDocument& D = FRichEdit->FDocument;
  if (Index < 0 || Index >= CountOf(D)) Error(detail::kListIndexError, Index);
  const int Start = D.ParagraphStart(Index);
  const TRichCharFormat Format = D.TypingFormatAt(Start);
  FRichEdit->ReplaceRange(Start, D.Paragraph(Index).Length(), nullptr, rtl::AdjustLineBreaks(S), &Format, false);
}

void TRichEditStrings::Insert(rtl::Integer Index, const String& S) {
  const TRichDocument& D = FRichEdit->FDocument;
  if (Index < 0 || Index > CountOf(D)) Error(detail::kListIndexError, Index);
  // Before an existing paragraph (or into the empty last one) the line comes with its
  // break; after a last paragraph with text, the break goes first.
  if (Index < D.ParagraphCount()) {
    const int Start = D.ParagraphStart(Index);
    const TRichCharFormat Format = D.TypingFormatAt(Start);
    FRichEdit->ReplaceRange(Start, 0, nullptr, S + u"\r", &Format, false);
  } else {
    const int End = D.Length();
    const TRichCharFormat Format = D.TypingFormatAt(End);
    FRichEdit->ReplaceRange(End, 0, nullptr, u"\r" + S, &Format, false);
  }
}

void TRichEditStrings::Delete(rtl::Integer Index) {
  const TRichDocument& D = FRichEdit->FDocument;
  if (Index < 0 || Index >= CountOf(D)) Error(detail::kListIndexError, Index);
  const int Length = D.Paragraph(Index).Length() + (Index + 1 < D.ParagraphCount() ? 1 : 0);
  FRichEdit->ReplaceRange(D.ParagraphStart(Index), Length, nullptr, String(), nullptr, false);
}

void TRichEditStrings::Clear() { FRichEdit->SetText(String()); }

String TRichEditStrings::GetTextStr() const { return FRichEdit->FDocument.Text(u"\r\n"); }

void TRichEditStrings::SetTextStr(const String& Value) { FRichEdit->SetText(Value); }

void TRichEditStrings::SetUpdateState(bool Updating) {
  if (!Updating) FRichEdit->Invalidate();
}

void TRichEditStrings::LoadFromStream(rtl::TStream* Stream, rtl::TEncoding* AEncoding) {
  rtl::Int64 Size = Stream->Size() - Stream->Position();
  if (Size < 0) Size = 0;
  if (Size > rtl::MaxInt) throw rtl::EReadError(u"Stream read error");
  rtl::TBytes Buffer;
  Stream->ReadBuffer(Buffer, static_cast<rtl::Integer>(Size));
  const std::string_view Data(reinterpret_cast<const char*>(Buffer.data()), Buffer.size());
  if (!FRichEdit->FPlainText && IsRtf(Data)) {
    TRichDocument Document;
    try {
      Document = ReadRtf(Data, FRichEdit->FDefaultFormat);
    } catch (const ERtfError&) {
      // The rich edit window's way of refusing a stream.
      throw rtl::EOutOfResources(kLoadFailed);
    }
    FRichEdit->ReplaceDocument(Document);
    return;
  }
  rtl::TEncoding* Encoding = AEncoding;
  const rtl::Integer Preamble = rtl::TEncoding::GetBufferEncoding(Buffer, Encoding);
  FRichEdit->SetText(Encoding->GetString(Buffer, Preamble, static_cast<rtl::Integer>(Buffer.size()) - Preamble));
}

void TRichEditStrings::SaveToStream(rtl::TStream* Stream, rtl::TEncoding* AEncoding) const {
  if (FRichEdit->FPlainText) {
    rtl::TStrings::SaveToStream(Stream, AEncoding);
    return;
  }
  const std::string Rtf = WriteRtf(FRichEdit->FDocument);
  Stream->WriteBuffer(Rtf.data(), static_cast<rtl::Integer>(Rtf.size()));
}

}  // namespace ui
