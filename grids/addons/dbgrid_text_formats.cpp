#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_text_formats.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "components/base/language_consts.h"
#include "grids/axis/bars/axis_bar_title.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/ui/dialogs.h"

namespace vd {

namespace {

constexpr rtl::Char kTab = u'\t';
constexpr rtl::Char kCR = u'\r';
constexpr rtl::Char kLF = u'\n';
// Where a reader of tab text cuts a value into pieces.
constexpr std::u16string_view kPieceBreaks = u"\t\r\n";

// The blanks a spreadsheet skips before it looks for the formula sign, and around a number.
bool IsLeadingBlank(rtl::Char C) {
  return (C >= 0x09 && C <= 0x0D) || C == 0x20 || C == 0x85 || C == 0xA0 || C == 0x1680 || (C >= 0x2000 && C <= 0x200A) ||
         C == 0x2028 || C == 0x2029 || C == 0x202F || C == 0x205F || C == 0x3000;
}

// Whether a data cell exports its edit text rather than the cell text: a numeric field
// shows it (no thousands separators, no currency sign) when the grids' centre prefers that.
bool DataCellUsesEditText(TCustomDBGridVd* Grid, TColumnVd* Column) {
  db::TField* field = Column->Field();
  if (field != nullptr && dynamic_cast<db::TNumericField*>(field) != nullptr) {
    TDBGridVdCenter* centre = Grid->CenterOrDefault();
    return centre != nullptr && centre->PreferEditFormatForNumberFields();
  }
  return false;
}

// One step of the scanner both importers share. ReadChar gives the next code unit (false
// at the end of the data), Unread steps back over that many units. A line ends with CR LF,
// or with LF alone when LfEnds says the input holds no CR LF anywhere (as Linux programs
// write); any other CR or LF is text of the cell, as a value may hold one.
template <typename ReadFn, typename UnreadFn>
TImportTextSreamState ScanStep(TImportTextSreamState& LastState, rtl::Char& LastChar, bool& Eos, bool LfEnds,
                               ReadFn&& ReadChar, UnreadFn&& Unread) {
  if (LastState == itssEof) return LastState;
  const bool cellBegins = LastState == itssTab || LastState == itssNewLine;
  // A separator met where a cell begins closes that cell empty: it is read again next step.
  const auto separator = [&](TImportTextSreamState State, rtl::Integer Units) {
    if (cellBegins) {
      Unread(Units);
      LastChar = 0;
      LastState = itssChar;
    } else {
      LastState = State;
    }
  };
  rtl::Char c = 0;
  if (!ReadChar(c) || c == 0) {
    Eos = true;
    LastState = itssEof;
  } else if (c == kTab) {
    separator(itssTab, 1);
  } else if (c == kLF && LfEnds) {
    separator(itssNewLine, 1);
  } else if (c == kCR && !LfEnds) {
    rtl::Char next = 0;
    const bool more = ReadChar(next);
    if (more && next == kLF) {
      separator(itssNewLine, 2);
    } else {
      if (more) Unread(1);
      LastChar = c;
      LastState = itssChar;
    }
  } else {
    LastChar = c;
    LastState = itssChar;
  }
  return LastState;
}

// Whether the UTF-16LE code units from the stream's position on hold a CR LF pair; the
// position is where it was.
bool HoldsCrLf(rtl::TStream* Stream) {
  const rtl::Int64 start = Stream->Position();
  rtl::ScopeExit back([&] { Stream->SetPosition(start); });
  constexpr rtl::Integer kChunk = 1 << 16;
  std::string bytes(kChunk, '\0');
  bool afterCR = false;
  for (;;) {
    const rtl::Integer count = Stream->Read(bytes.data(), kChunk) & ~1;
    for (rtl::Integer i = 0; i < count; i += 2) {
      const rtl::Char unit = static_cast<rtl::Char>(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]) |
                                                    static_cast<unsigned char>(bytes[static_cast<std::size_t>(i + 1)]) << 8);
      if (afterCR && unit == kLF) return true;
      afterCR = unit == kCR;
    }
    if (count < kChunk) return false;
  }
}

// One cell's text: the character already scanned, then every character up to the cell's
// end. The empty-cell mark (U+0000) adds nothing, so an empty cell is the empty text.
template <typename StepFn>
void ScanCell(TImportTextSreamState& LastState, rtl::Char& LastChar, rtl::String& LastString, StepFn&& Step) {
  LastString.clear();
  if (LastState == itssChar && LastChar != 0) LastString += LastChar;
  while (Step() == itssChar)
    if (LastChar != 0) LastString += LastChar;
}

// One input line into the columns of List: extra cells are read and dropped, missing ones
// leave their columns as they are. Ends on the first character of the next line.
template <typename StepFn, typename CellFn, typename ImportFn>
void ScanRecord(TImportTextSreamState& LastState, TColumnsVdList* List, StepFn&& Step, CellFn&& ReadCell,
                ImportFn&& Import) {
  if (LastState == itssEof) return;
  rtl::Integer index = 0;
  if (LastState == itssChar) {
    ReadCell();
    if (List->Count() > 0) Import(List->Column(0));
    index = 1;
  }
  while (LastState != itssNewLine && LastState != itssEof) {
    ReadCell();
    if (index < List->Count()) Import(List->Column(index));
    ++index;
  }
  Step();
}

// The lookup dataset's record for Text: an exact match (case aside) on the result field
// wins over a record that merely begins with Text. The empty text matches nothing.
bool LocateLookupRecord(db::TField* Field, const rtl::String& Text) {
  db::TDataSet* lookup = Field->LookupDataSet();
  if (lookup == nullptr || Text.empty()) return false;
  const rtl::Variant value(Text);
  return lookup->Locate(Field->LookupResultField(), value, {db::loCaseInsensitive}) ||
         lookup->Locate(Field->LookupResultField(), value, {db::loCaseInsensitive, db::loPartialKey});
}

// The sign of a negative amount as the currency formats write it, "($1,234.57)" or
// "1,234.57 $-", in front of Accepted (Text with only a number's edit keys left): the
// parentheses are no edit key, and the amount would come in positive.
rtl::String SignedNumberText(db::TField* Field, const rtl::String& Text, rtl::String Accepted) {
  if (dynamic_cast<db::TNumericField*>(Field) == nullptr) return Accepted;
  std::size_t first = 0, last = Text.size();
  while (first < last && IsLeadingBlank(Text[first])) ++first;
  while (last > first && IsLeadingBlank(Text[last - 1])) --last;
  const bool parenthesised = last - first >= 2 && Text[first] == u'(' && Text[last - 1] == u')';
  if (parenthesised && Accepted.find(u'-') == rtl::String::npos) return u"-" + Accepted;
  if (Accepted.size() >= 2 && Accepted.back() == u'-' && Accepted.find(u'-') == Accepted.size() - 1) {
    Accepted.pop_back();
    return u"-" + Accepted;
  }
  return Accepted;
}

// Stores Text in Column of the current record; a failure is the user's question.
void ImportTextCell(TColumnVd* Column, const rtl::String& Text, bool& IgnoreAll) {
  if (!Column->CanModify(false)) return;
  db::TField* field = Column->Field();
  if (field == nullptr) return;
  if (field->FieldKind() == db::fkLookup && field->KeyFields().empty()) return;
  db::TDataSet* dataSet = field->DataSet();
  if (dataSet == nullptr || !dataSet->CanModify()) return;
  dataSet->Edit();
  if (dataSet->State() != db::dsEdit && dataSet->State() != db::dsInsert) return;
  try {
    if (field->FieldKind() == db::fkLookup) {
      if (LocateLookupRecord(field, Text))
        Column->SetValueAsVariant(field->LookupDataSet()->FieldValues(field->LookupKeyFields()));
    } else if (BarKindOfVd(Column).Write == TBarKindWriteVd::Key) {
      const rtl::Integer index = Column->PickList()->IndexOf(Text);
      Column->SetValueAsText(index < 0 ? rtl::String() : Column->KeyList()->Strings(index));
    } else if (Text.empty() && dynamic_cast<db::TMemoField*>(field) != nullptr) {
      // An empty cell is Null in a memo as in every other kind of field: the text formats
      // write both alike.
      Column->SetValueAsVariant(rtl::Variant::Null());
    } else {
      Column->SetValueAsText(SignedNumberText(field, Text, Column->GetAcceptableEditText(Text)));
    }
  } catch (const rtl::Exception& e) {
    AskIgnoreImportError(e, IgnoreAll);
  }
}

}  // namespace

bool RunsAsSpreadsheetFormula(std::u16string_view Text) {
  std::size_t i = 0;
  while (i < Text.size() && IsLeadingBlank(Text[i])) ++i;
  return i + 1 < Text.size() && Text[i] == u'=';
}

bool NeedsSpreadsheetTextMark(std::u16string_view Text) {
  // Most texts begin with a character that is neither blank, mark nor formula sign.
  if (Text.empty() || (Text[0] > 0x20 && Text[0] < 0x80 && Text[0] != u'=' && Text[0] != kSpreadsheetTextMark[0]))
    return false;
  std::size_t i = 0;
  while (i < Text.size() && Text[i] == kSpreadsheetTextMark[0]) ++i;
  return RunsAsSpreadsheetFormula(Text.substr(i));
}

rtl::String MarkSpreadsheetPieces(std::u16string_view Text, std::u16string_view Breaks) {
  rtl::String marked;
  marked.reserve(Text.size() + 1);
  for (std::size_t start = 0;;) {
    const std::size_t end = Text.find_first_of(Breaks, start);
    const std::u16string_view piece = Text.substr(start, end == std::u16string_view::npos ? end : end - start);
    if (NeedsSpreadsheetTextMark(piece)) marked += kSpreadsheetTextMark;
    marked += piece;
    if (end == std::u16string_view::npos) return marked;
    marked += Text[end];
    start = end + 1;
  }
}

rtl::String UnmarkSpreadsheetPieces(const rtl::String& Text) {
  rtl::String plain;
  plain.reserve(Text.size());
  for (std::size_t start = 0;;) {
    const std::size_t end = Text.find_first_of(u"\r\n", start);
    std::u16string_view piece = std::u16string_view(Text).substr(start, end == rtl::String::npos ? end : end - start);
    if (!piece.empty() && piece[0] == kSpreadsheetTextMark[0] && NeedsSpreadsheetTextMark(piece.substr(1)))
      piece.remove_prefix(1);
    plain += piece;
    if (end == rtl::String::npos) return plain;
    plain += Text[end];
    start = end + 1;
  }
}

void AskIgnoreImportError(const rtl::Exception& E, bool& IgnoreAll) {
  if (IgnoreAll) return;
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  const rtl::String message = texts->ErrorDuringInsertValue() + u"\n" + E.Message() + u"\n\n" + texts->IgnoreError();
  const ui::TModalResult answer = ui::MessageDlg(message, ui::mtError, {ui::mbYes, ui::mbNo, ui::mbAll});
  if (answer == ui::mrAll)
    IgnoreAll = true;
  else if (answer != ui::mrYes)
    rtl::Abort();
}

// ---------------------------------------------------------------------------------------
// Tab-separated text, UTF-8

void TDBGridVdExportAsText::ExportToStream(rtl::TStream* AStream, bool IsExportAll) {
  FirstRec = true;
  TDBGridVdExport::ExportToStream(AStream, IsExportAll);
}

void TDBGridVdExportAsText::WriteText(std::u16string_view Text) {
  if (Text.empty()) return;
  FBytes.resize(3 * Text.size());
  const std::size_t size = rtl::Utf16ToUtf8(Text, FBytes.data());
  Stream()->WriteBuffer(FBytes.data(), static_cast<rtl::Integer>(size));
}

void TDBGridVdExportAsText::WriteCellText(std::u16string_view Text) {
  // A reader cuts cells at a TAB and lines at a line break inside a value: a piece after
  // one is a cell of its own there, and must not run either.
  if (Text.find(u'=') == std::u16string_view::npos)
    WriteText(Text);
  else
    WriteText(MarkSpreadsheetPieces(Text, kPieceBreaks));
}

void TDBGridVdExportAsText::BeginRow() {
  if (FirstRec)
    FirstRec = false;
  else
    WriteText(u"\r\n");
}

void TDBGridVdExportAsText::BeginCell() {
  if (FirstCell)
    FirstCell = false;
  else
    WriteText(u"\t");
}

void TDBGridVdExportAsText::WriteTitleRow(TColumnsVdList* ColumnsList) {
  BeginRow();
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) {
    WriteCellText(ColumnsList->Column(i)->Title()->Caption());
    if (i < ColumnsList->Count() - 1) WriteText(u"\t");
  }
}

void TDBGridVdExportAsText::WriteDataRow(TColumnsVdList* ColumnsList) {
  BeginRow();
  FirstCell = true;
  TDBGridVdExport::WriteDataRow(ColumnsList);
}

void TDBGridVdExportAsText::WriteDataCell(TColumnVd* Column, TColCellParamsVd* CellParams) {
  BeginCell();
  if (DataCellUsesEditText(DBGridVd(), Column))
    WriteCellText(Column->EditText());
  else
    WriteCellText(CellParams->Text());
}

void TDBGridVdExportAsText::WriteFooterRow(TColumnsVdList* ColumnsList, rtl::Integer FooterNo) {
  BeginRow();
  FirstCell = true;
  TDBGridVdExport::WriteFooterRow(ColumnsList, FooterNo);
}

void TDBGridVdExportAsText::WriteFooterCell(rtl::Integer /*DataCol*/, rtl::Integer /*FooterNo*/, TColumnVd* /*Column*/,
                                            gfx::TFont* /*AFont*/, gfx::TColor /*Background*/,
                                            rtl::TAlignment /*Alignment*/, const rtl::String& Text) {
  BeginCell();
  WriteCellText(Text);
}

// ---------------------------------------------------------------------------------------
// Tab-separated text, UTF-16LE

void TDBGridVdExportAsUnicodeText::ExportToStream(rtl::TStream* AStream, bool IsExportAll) {
  FirstRec = true;
  TDBGridVdExport::ExportToStream(AStream, IsExportAll);
}

void TDBGridVdExportAsUnicodeText::WriteText(std::u16string_view Text) {
  if (Text.empty()) return;
  FBytes.resize(Text.size() * 2);
  char* out = FBytes.data();
  for (const rtl::Char c : Text) {
    *out++ = static_cast<char>(c & 0xFF);
    *out++ = static_cast<char>(c >> 8);
  }
  Stream()->WriteBuffer(FBytes.data(), static_cast<rtl::Integer>(FBytes.size()));
}

void TDBGridVdExportAsUnicodeText::WriteCellText(std::u16string_view Text) {
  // A reader cuts cells at a TAB and lines at a line break inside a value: a piece after
  // one is a cell of its own there, and must not run either.
  if (Text.find(u'=') == std::u16string_view::npos)
    WriteText(Text);
  else
    WriteText(MarkSpreadsheetPieces(Text, kPieceBreaks));
}

void TDBGridVdExportAsUnicodeText::BeginRow() {
  if (FirstRec)
    FirstRec = false;
  else
    WriteText(u"\r\n");
}

void TDBGridVdExportAsUnicodeText::BeginCell() {
  if (FirstCell)
    FirstCell = false;
  else
    WriteText(u"\t");
}

void TDBGridVdExportAsUnicodeText::WriteTitleRow(TColumnsVdList* ColumnsList) {
  BeginRow();
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) {
    WriteCellText(ColumnsList->Column(i)->Title()->Caption());
    if (i < ColumnsList->Count() - 1) WriteText(u"\t");
  }
}

void TDBGridVdExportAsUnicodeText::WriteDataRow(TColumnsVdList* ColumnsList) {
  BeginRow();
  FirstCell = true;
  TDBGridVdExport::WriteDataRow(ColumnsList);
}

void TDBGridVdExportAsUnicodeText::WriteDataCell(TColumnVd* Column, TColCellParamsVd* CellParams) {
  BeginCell();
  if (DataCellUsesEditText(DBGridVd(), Column))
    WriteCellText(Column->EditText());
  else
    WriteCellText(CellParams->Text());
}

void TDBGridVdExportAsUnicodeText::WriteFooterRow(TColumnsVdList* ColumnsList, rtl::Integer FooterNo) {
  BeginRow();
  FirstCell = true;
  TDBGridVdExport::WriteFooterRow(ColumnsList, FooterNo);
}

void TDBGridVdExportAsUnicodeText::WriteFooterCell(rtl::Integer /*DataCol*/, rtl::Integer /*FooterNo*/,
                                                   TColumnVd* /*Column*/, gfx::TFont* /*AFont*/,
                                                   gfx::TColor /*Background*/, rtl::TAlignment /*Alignment*/,
                                                   const rtl::String& Text) {
  BeginCell();
  WriteCellText(Text);
}

// ---------------------------------------------------------------------------------------
// CSV

void TDBGridVdExportAsCSV::ExportToStream(rtl::TStream* AStream, bool IsExportAll) {
  // The buffer holds one document: a second run must not write the first one again.
  FDocument.Clear();
  // A memory stream written at its end can be cut back to where it was: it takes the
  // document in pieces, so that a large one is not held twice, once here and once there.
  const rtl::Int64 start = AStream != nullptr ? AStream->Size() : 0;
  const bool pieces = dynamic_cast<rtl::TMemoryStream*>(AStream) != nullptr && AStream->Position() == start;
  FPieceStream = pieces ? AStream : nullptr;
  rtl::ScopeExit undo([&] {
    if (FPieceStream != nullptr && AStream->Size() != start) {
      AStream->SetSize(start);
      AStream->SetPosition(start);
    }
    FPieceStream = nullptr;
    FDocument.Clear();
  });
  TDBGridVdExportAsText::ExportToStream(AStream, IsExportAll);
  undo.Release();
  FPieceStream = nullptr;
}

void TDBGridVdExportAsCSV::WriteEncoded() {
  // A stream takes at most an Integer's worth of bytes per write.
  constexpr std::size_t kSlice = std::size_t{1} << 24;
  for (std::string_view rest = FDocument.Encoded(); !rest.empty();) {
    const std::size_t size = std::min(kSlice, rest.size());
    Stream()->WriteBuffer(rest.data(), static_cast<rtl::Integer>(size));
    rest.remove_prefix(size);
  }
  FDocument.DropEncoded();
}

void TDBGridVdExportAsCSV::AddQuoted(std::u16string_view Value) {
  if (FQuoteChar == 0) {
    // Bare, the value's separators and line breaks cut it into cells of their own.
    const char16_t breaks[] = {u'\r', u'\n', FSeparator != 0 ? FSeparator : u'\n', 0};
    if (Value.find(u'=') == std::u16string_view::npos)
      FDocument.Append(Value);
    else
      FDocument.Append(MarkSpreadsheetPieces(Value, breaks));
    return;
  }
  if (!NeedsSpreadsheetTextMark(Value)) {
    FDocument.AppendQuoted(Value, FQuoteChar);
    return;
  }
  // The mark goes inside the quotes, a quote character itself doubled as any other.
  FDocument.Append(FQuoteChar);
  FDocument.Append(kSpreadsheetTextMark);
  if (FQuoteChar == kSpreadsheetTextMark[0]) FDocument.Append(FQuoteChar);
  // The runs between quote characters go in whole, each quote character with its double.
  const std::u16string_view value = Value;
  for (std::size_t start = 0;;) {
    const std::size_t quote = value.find(FQuoteChar, start);
    if (quote == std::u16string_view::npos) {
      FDocument.Append(value.substr(start));
      break;
    }
    FDocument.Append(value.substr(start, quote + 1 - start));
    FDocument.Append(FQuoteChar);
    start = quote + 1;
  }
  FDocument.Append(FQuoteChar);
}

void TDBGridVdExportAsCSV::BeginRow() {
  // Pieces small enough to be written while the processor's cache still holds them.
  constexpr std::size_t kPiece = std::size_t{1} << 19;
  if (FPieceStream != nullptr && FDocument.Encoded().size() >= kPiece) WriteEncoded();
  if (FirstRec)
    FirstRec = false;
  else
    FDocument.Append(u"\r\n");
}

void TDBGridVdExportAsCSV::BeginCell() {
  if (FirstCell)
    FirstCell = false;
  else if (FSeparator != 0)
    FDocument.Append(FSeparator);
}

void TDBGridVdExportAsCSV::WriteTitleRow(TColumnsVdList* ColumnsList) {
  BeginRow();
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) {
    AddQuoted(ColumnsList->Column(i)->Title()->Caption());
    if (i < ColumnsList->Count() - 1 && FSeparator != 0) FDocument.Append(FSeparator);
  }
}

void TDBGridVdExportAsCSV::WriteDataCell(TColumnVd* /*Column*/, TColCellParamsVd* CellParams) {
  BeginCell();
  AddQuoted(CellParams->Text());
}

bool TDBGridVdExportAsCSV::WriteFieldCell(TColumnVd* /*Column*/, db::TField* Field) {
  std::u16string_view text;
  if (!Field->HeldDisplayText(FCellText, text)) return false;
  BeginCell();
  AddQuoted(text);
  return true;
}

void TDBGridVdExportAsCSV::WriteFooterCell(rtl::Integer /*DataCol*/, rtl::Integer /*FooterNo*/, TColumnVd* /*Column*/,
                                           gfx::TFont* /*AFont*/, gfx::TColor /*Background*/,
                                           rtl::TAlignment /*Alignment*/, const rtl::String& Text) {
  BeginCell();
  AddQuoted(Text);
}

void TDBGridVdExportAsCSV::WriteEpilogue() {
  // A high surrogate left waiting goes out as a lone one.
  (void)FDocument.Bytes();
  WriteEncoded();
  FDocument.Clear();
}

// ---------------------------------------------------------------------------------------
// Import of tab-separated text, UTF-8

void TDBGridVdImportAsText::ImportFromStream(rtl::TStream* AStream, bool IsImportAll) {
  FIgnoreAll = false;
  TDBGridVdImport::ImportFromStream(AStream, IsImportAll);
}

TImportTextSreamState TDBGridVdImportAsText::CheckState() {
  return ScanStep(
      FLastState, FLastChar, Eos, FLfEnds,
      [this](rtl::Char& C) {
        if (FTextPos >= FText.size()) return false;
        C = FText[FTextPos++];
        return true;
      },
      [this](rtl::Integer Count) { FTextPos -= static_cast<std::size_t>(Count); });
}

void TDBGridVdImportAsText::ReadPrologue() {
  rtl::TStream* stream = Stream();
  const rtl::Int64 left = stream->Size() - stream->Position();
  std::string bytes(static_cast<std::size_t>(left > 0 ? left : 0), '\0');
  if (!bytes.empty())
    bytes.resize(static_cast<std::size_t>(stream->Read(bytes.data(), static_cast<rtl::Integer>(bytes.size()))));
  FText = rtl::Utf8ToString(bytes);
  FTextPos = 0;
  FLfEnds = FText.find(u"\r\n") == rtl::String::npos;
  FLastState = itssNewLine;
  CheckState();
}

void TDBGridVdImportAsText::ReadEpilogue() {
  FText.clear();
  FText.shrink_to_fit();
  FTextPos = 0;
}

void TDBGridVdImportAsText::ImportRecord(TColumnsVdList* ColumnsList) {
  ScanRecord(
      FLastState, ColumnsList, [this] { return CheckState(); },
      [this] { ScanCell(FLastState, FLastChar, FLastString, [this] { return CheckState(); }); },
      [this](TColumnVd* Column) { ImportCell(Column); });
}

void TDBGridVdImportAsText::ImportCell(TColumnVd* Column) {
  ImportTextCell(Column, UnmarkSpreadsheetPieces(FLastString), FIgnoreAll);
}

// ---------------------------------------------------------------------------------------
// Import of tab-separated text, UTF-16LE

void TDBGridVdImportAsUnicodeText::ImportFromStream(rtl::TStream* AStream, bool IsImportAll) {
  FIgnoreAll = false;
  TDBGridVdImport::ImportFromStream(AStream, IsImportAll);
}

TImportTextSreamState TDBGridVdImportAsUnicodeText::CheckState() {
  rtl::TStream* stream = Stream();
  return ScanStep(
      FLastState, FLastChar, Eos, FLfEnds,
      [stream](rtl::Char& C) {
        unsigned char unit[2];
        if (stream->Read(unit, 2) != 2) return false;
        C = static_cast<rtl::Char>(unit[0] | (unit[1] << 8));
        return true;
      },
      [stream](rtl::Integer Count) { stream->Seek(-2 * static_cast<rtl::Int64>(Count), rtl::soCurrent); });
}

void TDBGridVdImportAsUnicodeText::ReadPrologue() {
  FLfEnds = !HoldsCrLf(Stream());
  FLastState = itssNewLine;
  CheckState();
}

void TDBGridVdImportAsUnicodeText::ImportRecord(TColumnsVdList* ColumnsList) {
  ScanRecord(
      FLastState, ColumnsList, [this] { return CheckState(); },
      [this] { ScanCell(FLastState, FLastChar, FLastString, [this] { return CheckState(); }); },
      [this](TColumnVd* Column) { ImportCell(Column); });
}

void TDBGridVdImportAsUnicodeText::ImportCell(TColumnVd* Column) {
  ImportTextCell(Column, UnmarkSpreadsheetPieces(FLastString), FIgnoreAll);
}

}  // namespace vd
