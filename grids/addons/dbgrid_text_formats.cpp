#include "grids/addons/dbgrid_text_formats.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "components/base/language_consts.h"
#include "grids/axis/bars/axis_bar_title.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_centre.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/ui/dialogs.h"

namespace vd {

namespace {

constexpr rtl::Char kTab = u'\t';
constexpr rtl::Char kCR = u'\r';
constexpr rtl::Char kLF = u'\n';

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
// at the end of the data), Unread steps back over that many units.
template <typename ReadFn, typename UnreadFn>
TImportTextSreamState ScanStep(TImportTextSreamState& LastState, rtl::Char& LastChar, bool& Eos,
                               const rtl::String& ClassName, ReadFn&& ReadChar, UnreadFn&& Unread) {
  if (LastState == itssEof) return LastState;
  const bool cellBegins = LastState == itssTab || LastState == itssNewLine;
  rtl::Char c = 0;
  if (!ReadChar(c) || c == 0) {
    Eos = true;
    LastState = itssEof;
  } else if (c == kTab) {
    if (cellBegins) {
      // The cell that just began is empty: it reads as a cell of its own before the TAB.
      Unread(1);
      LastChar = 0;
      LastState = itssChar;
    } else {
      LastState = itssTab;
    }
  } else if (c == kCR) {
    rtl::Char next = 0;
    if (!ReadChar(next) || next != kLF)
      throw rtl::Exception(ClassName + u".CheckState: " + VoDidLanguageConsts()->InvalidTextFormat());
    if (cellBegins) {
      Unread(2);
      LastChar = 0;
      LastState = itssChar;
    } else {
      LastState = itssNewLine;
    }
  } else {
    LastChar = c;
    LastState = itssChar;
  }
  return LastState;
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
    } else {
      Column->SetValueAsText(Column->GetAcceptableEditText(Text));
    }
  } catch (const rtl::Exception& e) {
    AskIgnoreImportError(e, IgnoreAll);
  }
}

}  // namespace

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
    WriteText(ColumnsList->Column(i)->Title()->Caption());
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
    WriteText(Column->EditText());
  else
    WriteText(CellParams->Text());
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
  WriteText(Text);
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
    WriteText(ColumnsList->Column(i)->Title()->Caption());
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
    WriteText(Column->EditText());
  else
    WriteText(CellParams->Text());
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
  WriteText(Text);
}

// ---------------------------------------------------------------------------------------
// CSV

void TDBGridVdExportAsCSV::ExportToStream(rtl::TStream* AStream, bool IsExportAll) {
  // The buffer holds one document: a second run must not write the first one again.
  FStringValue.clear();
  TDBGridVdExportAsText::ExportToStream(AStream, IsExportAll);
}

void TDBGridVdExportAsCSV::AddQuoted(const rtl::String& Value) {
  if (FQuoteChar == 0) {
    FStringValue += Value;
    return;
  }
  FStringValue += FQuoteChar;
  for (std::size_t start = 0;;) {
    const std::size_t quote = Value.find(FQuoteChar, start);
    if (quote == rtl::String::npos) {
      FStringValue.append(Value, start);
      break;
    }
    FStringValue.append(Value, start, quote + 1 - start);
    FStringValue += FQuoteChar;
    start = quote + 1;
  }
  FStringValue += FQuoteChar;
}

void TDBGridVdExportAsCSV::BeginRow() {
  if (FirstRec)
    FirstRec = false;
  else
    FStringValue += u"\r\n";
}

void TDBGridVdExportAsCSV::BeginCell() {
  if (FirstCell)
    FirstCell = false;
  else if (FSeparator != 0)
    FStringValue += FSeparator;
}

void TDBGridVdExportAsCSV::WriteTitleRow(TColumnsVdList* ColumnsList) {
  BeginRow();
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) {
    AddQuoted(ColumnsList->Column(i)->Title()->Caption());
    if (i < ColumnsList->Count() - 1 && FSeparator != 0) FStringValue += FSeparator;
  }
}

void TDBGridVdExportAsCSV::WriteDataCell(TColumnVd* /*Column*/, TColCellParamsVd* CellParams) {
  BeginCell();
  AddQuoted(CellParams->Text());
}

void TDBGridVdExportAsCSV::WriteFooterCell(rtl::Integer /*DataCol*/, rtl::Integer /*FooterNo*/, TColumnVd* /*Column*/,
                                           gfx::TFont* /*AFont*/, gfx::TColor /*Background*/,
                                           rtl::TAlignment /*Alignment*/, const rtl::String& Text) {
  BeginCell();
  AddQuoted(Text);
}

void TDBGridVdExportAsCSV::WriteEpilogue() {
  // Encoded a slice at a time, so that a large document needs no second copy three times its
  // size; a slice never ends between the halves of a surrogate pair, so the bytes are those
  // of the whole text.
  constexpr std::size_t kSlice = 1 << 16;
  std::u16string_view rest = FStringValue;
  while (!rest.empty()) {
    std::size_t size = std::min(kSlice, rest.size());
    if (size < rest.size() && rest[size - 1] >= 0xD800 && rest[size - 1] <= 0xDBFF) --size;
    WriteText(rest.substr(0, size));
    rest.remove_prefix(size);
  }
}

// ---------------------------------------------------------------------------------------
// Import of tab-separated text, UTF-8

void TDBGridVdImportAsText::ImportFromStream(rtl::TStream* AStream, bool IsImportAll) {
  FIgnoreAll = false;
  TDBGridVdImport::ImportFromStream(AStream, IsImportAll);
}

TImportTextSreamState TDBGridVdImportAsText::CheckState() {
  return ScanStep(
      FLastState, FLastChar, Eos, u"TDBGridVdImportAsText",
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

void TDBGridVdImportAsText::ImportCell(TColumnVd* Column) { ImportTextCell(Column, FLastString, FIgnoreAll); }

// ---------------------------------------------------------------------------------------
// Import of tab-separated text, UTF-16LE

void TDBGridVdImportAsUnicodeText::ImportFromStream(rtl::TStream* AStream, bool IsImportAll) {
  FIgnoreAll = false;
  TDBGridVdImport::ImportFromStream(AStream, IsImportAll);
}

TImportTextSreamState TDBGridVdImportAsUnicodeText::CheckState() {
  rtl::TStream* stream = Stream();
  return ScanStep(
      FLastState, FLastChar, Eos, u"TDBGridVdImportAsUnicodeText",
      [stream](rtl::Char& C) {
        unsigned char unit[2];
        if (stream->Read(unit, 2) != 2) return false;
        C = static_cast<rtl::Char>(unit[0] | (unit[1] << 8));
        return true;
      },
      [stream](rtl::Integer Count) { stream->Seek(-2 * static_cast<rtl::Int64>(Count), rtl::soCurrent); });
}

void TDBGridVdImportAsUnicodeText::ReadPrologue() {
  FLastState = itssNewLine;
  CheckState();
}

void TDBGridVdImportAsUnicodeText::ImportRecord(TColumnsVdList* ColumnsList) {
  ScanRecord(
      FLastState, ColumnsList, [this] { return CheckState(); },
      [this] { ScanCell(FLastState, FLastChar, FLastString, [this] { return CheckState(); }); },
      [this](TColumnVd* Column) { ImportCell(Column); });
}

void TDBGridVdImportAsUnicodeText::ImportCell(TColumnVd* Column) { ImportTextCell(Column, FLastString, FIgnoreAll); }

}  // namespace vd
