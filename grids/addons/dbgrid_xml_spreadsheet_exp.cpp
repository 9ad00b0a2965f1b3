/*
 * Builds a styled spreadsheet of a grid's titles, rows and footers in memory and sends it to the
 * stream only once the walk over the grid is complete. WritePrologue creates the sheet and its
 * columns, the row methods bracket their cells with BeginRow and EndRow, and WriteEpilogue writes
 * the result out. Each cell gets a style made from grid, column or cell settings, and a type that
 * tells the spreadsheet whether its text is a number, a date or plain text. While a run lasts, the
 * process-wide decimal separator may be changed, so each way out of a run passes through
 * FinishRun, which puts it back.
 */
#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_xml_spreadsheet_exp.h"

#include <cstdio>
#include <vector>

#include "grids/addons/title_levels.h"
#include "grids/addons/xml_spreadsheet_format.h"
#include "grids/axis/bars/axis_bar_def_values.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_option_sets.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "platform/db/fields.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"

namespace vd {

namespace {

const rtl::String kString = u"String";
const rtl::String kNumber = u"Number";
const rtl::String kDateTime = u"DateTime";

TSpShHorizontalAlignmentVd HorizontalOf(rtl::TAlignment Alignment) {
  switch (Alignment) {
    case rtl::taLeftJustify:
      return haLeftJustifyVd;
    case rtl::taRightJustify:
      return haRightJustifyVd;
    case rtl::taCenter:
      return haCenterVd;
  }
  return haDefaultVd;
}

// Sides drawn with the line colours as set on the grid: an unset colour reaches the sheet as
// black rather than the colour painting would substitute.
void SetBorders(TCustomDBGridVd* Grid, TSpShStyleVd& Style, bool Horz, bool Vert) {
  TDBGridLineParamsVd* lines = Grid->GridLineParams();
  // Horizontal lines are the top and bottom sides of a cell, vertical lines its left and right
  // ones.
  if (Horz)
    for (const TSpShBorderSideVd side : {bsTopVd, bsBottomVd}) {
      Style.Border[side].Drawn = 1;
      Style.Border[side].Color = lines->DataHorzColorSet();
    }
  if (Vert)
    for (const TSpShBorderSideVd side : {bsLeftVd, bsRightVd}) {
      Style.Border[side].Drawn = 1;
      Style.Border[side].Color = lines->DataVertColorSet();
    }
}

void SetFill(TSpShStyleVd& Style, gfx::TColor Color) {
  Style.Interior.Pattern = ipSolidVd;
  Style.Interior.Color = Color;
}

// Cell text wraps in the sheet only where the grid itself fits row heights to their content.
bool WrapsText(TCustomDBGridVd* Grid) { return Grid->OptionsVd().Contains(dghAutoFitRowHeight); }

bool IsNumericField(db::TFieldType Type) {
  switch (Type) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftBCD:
    case db::ftAutoInc:
    case db::ftLargeint:
    case db::ftFMTBcd:
    case db::ftLongWord:
    case db::ftShortint:
    case db::ftByte:
    case db::ftExtended:
    case db::ftSingle:
      return true;
    default:
      return false;
  }
}

// Values of these types are left out of the sheet unless an earlier choice in WriteDataCell has
// already supplied a text for the field.
bool IsBinaryField(db::TFieldType Type) {
  switch (Type) {
    case db::ftBytes:
    case db::ftVarBytes:
    case db::ftBlob:
    case db::ftGraphic:
    case db::ftParadoxOle:
    case db::ftDBaseOle:
    case db::ftTypedBinary:
    case db::ftOraBlob:
      return true;
    default:
      return false;
  }
}

// A display format that only groups and rounds shows the same number the sheet holds; any
// other character (a unit, a sign, a literal) makes the shown text more than a number.
bool IsPlainNumberFormat(const rtl::String& Format) {
  // An empty format passes, as it adds nothing to the number. "#,##0.00" passes too, while "0.00
  // kg" fails at the blank.
  for (const rtl::Char c : Format)
    if (c != u'#' && c != u',' && c != u'.' && c != u'0') return false;
  return true;
}

bool IsDigit(rtl::Char C) { return C >= u'0' && C <= u'9'; }

// Gives the ISO form with milliseconds, whatever the locale: 5 March 2024, 14:07:09.250 becomes
// "2024-03-05T14:07:09.250".
rtl::String SheetDateTimeText(rtl::TDateTime Value) {
  rtl::Word year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  rtl::DecodeDateTime(Value, year, month, day, hour, minute, second, msec);
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", unsigned{year}, unsigned{month}, unsigned{day},
                unsigned{hour}, unsigned{minute}, unsigned{second}, unsigned{msec});
  return rtl::Utf8ToString(text);
}

rtl::String SheetTimeOfDayText(rtl::TDateTime Value) {
  rtl::Word hour = 0, minute = 0, second = 0, msec = 0;
  rtl::DecodeTime(Value, hour, minute, second, msec);
  char text[64];
  // Spreadsheets count a time of day from their day 0, which they write as 1899-12-31.
  std::snprintf(text, sizeof text, "1899-12-31T%02u:%02u:%02u.%03u", unsigned{hour}, unsigned{minute}, unsigned{second},
                unsigned{msec});
  return rtl::Utf8ToString(text);
}

}  // namespace

// Blanks, group separators and currency signs make a text no number: a spreadsheet would
// read them by its own locale, or not at all.
bool IsPlainNumberTextVd(const rtl::String& Text) {
  // Reads from left to right an optional minus, digits, an optional fraction and an optional
  // exponent. "-12.5e+3" passes; an empty text, "+5", ".5" and "5." do not, since digits are
  // required on both sides of a point and a leading plus is not taken.
  std::size_t i = 0;
  const std::size_t n = Text.size();
  // Moves past a run of digits and tells whether there was at least one.
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < n && IsDigit(Text[i])) ++i;
    return i > start;
  };
  if (i < n && Text[i] == u'-') ++i;
  if (!digits()) return false;
  if (i < n && Text[i] == u'.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < n && (Text[i] == u'E' || Text[i] == u'e')) {
    ++i;
    if (i < n && (Text[i] == u'+' || Text[i] == u'-')) ++i;
    if (!digits()) return false;
  }
  // Anything left over makes it no number: "1,234" stops at the comma with i at 1 of 5.
  return i == n;
}

TDBGridVdExportAsXMLSpreadsheet::TDBGridVdExportAsXMLSpreadsheet() = default;

TDBGridVdExportAsXMLSpreadsheet::~TDBGridVdExportAsXMLSpreadsheet() { FinishRun(); }

// May be called repeatedly: the flag lets the separator be restored once per save, so a later call
// cannot overwrite it with a stale value.
void TDBGridVdExportAsXMLSpreadsheet::FinishRun() {
  FXMLSpreadsheet.reset();
  if (FSeparatorSaved) {
    rtl::FormatSettings().DecimalSeparator = FSeparator;
    FSeparatorSaved = false;
  }
}

void TDBGridVdExportAsXMLSpreadsheet::ExportToStream(rtl::TStream* AStream, bool IsExportAll) {
  // The walk skips the epilogue when a record, an event or the stream fails; the run still
  // must not leave the whole process formatting with "." or keep the half-built sheet.
  rtl::ScopeExit finish([this] { FinishRun(); });
  TDBGridVdExport::ExportToStream(AStream, IsExportAll);
}

void TDBGridVdExportAsXMLSpreadsheet::WritePrologue() {
  // Ends a run that is still open before the separator is saved; otherwise the "." set by that run
  // would be saved as the one to restore.
  FinishRun();
  FSeparator = rtl::FormatSettings().DecimalSeparator;
  FSeparatorSaved = true;
  // Numbers turned into text for typed cells need "." whatever the locale. With either text option
  // the cells carry the text as the user sees or edits it, so the user's separator stays.
  if (!FOptions.Contains(xmlssDataAsEditTextVd) && !FOptions.Contains(xmlssDataAsDisplayTextVd))
    rtl::FormatSettings().DecimalSeparator = u'.';
  FXMLSpreadsheet.reset(rtl::Create<TXMLSpreadsheetExportVd>());
  TColumnsVdList* columns = ExpCols();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) FXMLSpreadsheet->AddColumn(columns->Column(i)->Width());
}

void TDBGridVdExportAsXMLSpreadsheet::WriteEpilogue() {
  rtl::ScopeExit finish([this] { FinishRun(); });
  if (FXMLSpreadsheet) FXMLSpreadsheet->ExportToStream(Stream());
}

void TDBGridVdExportAsXMLSpreadsheet::TitleCellStyle(TColumnVd* Column, TSpShStyleVd& Style) {
  TCustomDBGridVd* grid = DBGridVd();
  TColumnTitleVd* title = Column->Title();
  // Callers reuse one style for several cells, so it is reset before the title's settings go in.
  TXMLSpreadsheetExportVd::InitializeStyle(Style);
  SetFill(Style, FOptions.Contains(xmlssColoredVd) ? title->Color() : grid->Color());
  SetBorders(grid, Style, grid->TitleParams()->HorzLines(), grid->TitleParams()->VertLines());
  Style.AlignmentWrapText = WrapsText(grid);
  if (title->Orientation() == tohVertical) Style.AlignmentRotate = 90;
  Style.AlignmentHorizontal = HorizontalOf(title->Alignment());
  Style.AlignmentVertical = vaCenterVd;
  TXMLSpreadsheetExportVd::SetFont(Style, title->Font());
}

void TDBGridVdExportAsXMLSpreadsheet::WriteTitleRow(TColumnsVdList* ColumnsList) {
  const rtl::Integer count = ColumnsList->Count();
  if (count == 0) return;
  TCustomDBGridVd* grid = DBGridVd();
  TSpShStyleVd style;
  // Without multi-titles there is one title row with one cell per column, and no merging is
  // needed.
  if (!grid->IsUseMultiTitle()) {
    FXMLSpreadsheet->BeginRow();
    for (rtl::Integer c = 0; c < count; ++c) {
      TColumnVd* column = ColumnsList->Column(c);
      TitleCellStyle(column, style);
      FXMLSpreadsheet->AddCell(style, {}, kString, column->Title()->Caption());
    }
    FXMLSpreadsheet->EndRow();
    return;
  }

  std::vector<TTitleLevelVd> levels = BuildTitleLevels(grid, ColumnsList);
  // A place left out (covered by a merge from the left or from above) shifts the cells
  // after it, so the next cell written names its column.
  bool skipped = false;
  // The highest level is the top title row, so the rows are written from the last index down to 0.
  for (std::size_t r = levels.size(); r-- > 0;) {
    FXMLSpreadsheet->BeginRow();
    TTitleLevelVd& row = levels[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      TDBGridMultiTitleNodeVd* node = row[c];
      if (node == nullptr) {
        skipped = true;
        continue;
      }
      std::size_t down = 0;
      // The same node in the levels below means one title spanning several rows. Those places are
      // cleared so that the later rows skip them.
      while (down < r && levels[r - down - 1][c] == node) {
        levels[r - down - 1][c] = nullptr;
        ++down;
      }
      std::size_t across = 0;
      while (c + across + 1 < row.size() && row[c + across + 1] == node) {
        row[c + across + 1] = nullptr;
        ++across;
      }
      // The two loops above cleared only the first column and the first row of the merged block;
      // this clears the rest. With down 1 and across 2, it empties the two places right of c in
      // the row below.
      for (std::size_t d = 1; d <= down; ++d)
        for (std::size_t a = 1; a <= across; ++a) levels[r - d][c + a] = nullptr;
      // A merged title takes its colours and font from the leftmost column it covers.
      TitleCellStyle(ColumnsList->Column(static_cast<rtl::Integer>(c)), style);
      // The spans count the extra cells beyond the first: a title over three columns has a ColSpan
      // of 2.
      style.MergeCells.ColSpan = static_cast<rtl::Integer>(across);
      style.MergeCells.RowSpan = static_cast<rtl::Integer>(down);
      rtl::String index;
      if (skipped) {
        // Sheet columns count from 1, so c = 2 is written as "3". A flag left set at the end of a
        // row only makes the next row's first cell name its column as well.
        index = rtl::IntToStr(static_cast<rtl::Integer>(c) + 1);
        skipped = false;
      }
      FXMLSpreadsheet->AddCell(style, index, kString, node->Text());
    }
    FXMLSpreadsheet->EndRow();
  }
}

void TDBGridVdExportAsXMLSpreadsheet::WriteDataRow(TColumnsVdList* ColumnsList) {
  FXMLSpreadsheet->BeginRow();
  TDBGridVdExport::WriteDataRow(ColumnsList);
  FXMLSpreadsheet->EndRow();
}

void TDBGridVdExportAsXMLSpreadsheet::WriteDataCell(TColumnVd* Column, TColCellParamsVd* CellParams) {
  TCustomDBGridVd* grid = DBGridVd();
  TSpShStyleVd style;
  TXMLSpreadsheetExportVd::InitializeStyle(style);
  SetFill(style, FOptions.Contains(xmlssColoredVd) ? CellParams->Background() : grid->Color());
  SetBorders(grid, style, grid->GridLineParams()->DataHorzLines(), grid->GridLineParams()->DataVertLines());
  style.AlignmentWrapText = WrapsText(grid);
  style.AlignmentHorizontal = HorizontalOf(CellParams->Alignment());
  TXMLSpreadsheetExportVd::SetFont(style, CellParams->Font());

  rtl::String type = kString;
  rtl::String value;
  db::TField* field = Column->Field();
  // The first matching case wins, so the order matters. A field's own text handler and the pick
  // text of a key come before the null test, so a text they give for a null value still reaches
  // the sheet.
  if (field == nullptr) {
    value = CellParams->Text();
  } else if (field->OnGetText()) {
    value = field->Text();
  } else if (BarKindOfVd(Column).ShowsPickTextOfKey) {
    value = CellParams->Text();
  } else if (field->IsNull()) {
    // an empty text cell
  } else if (FOptions.Contains(xmlssDataAsEditTextVd)) {
    value = field->Text();
  } else if (FOptions.Contains(xmlssDataAsDisplayTextVd)) {
    value = CellParams->Text();
  } else if ((field->DataType() == db::ftDate || field->DataType() == db::ftDateTime) &&
             field->AsDateTime() < rtl::EncodeDate(1900, 1, 1)) {
    // Spreadsheets count days from 1900: an earlier date would read as another day.
    value = CellParams->Text();
  } else if (IsBinaryField(field->DataType())) {
    // bytes have no cell form
  } else {
    const rtl::Variant v = field->Value();
    if (IsNumericField(field->DataType())) {
      value = rtl::VarToStr(v);
      // With any other display format the value is still written as the bare number, but typed as
      // text.
      if (IsPlainNumberFormat(Column->DisplayFormat())) type = kNumber;
    } else if (v.VarType() != rtl::varDate) {
      value = rtl::VarToStr(v);
    } else {
      type = kDateTime;
      // A time of day has no date of its own, so it gets the spreadsheet's day 0 and a time
      // format; other dates are shown in the short date format.
      if (field->DataType() == db::ftTime) {
        value = SheetTimeOfDayText(v.AsDateTime());
        style.SpShNumberFormat = u"Long Time";
      } else {
        value = SheetDateTimeText(v.AsDateTime());
        style.SpShNumberFormat = u"Short Date";
      }
    }
  }
  FXMLSpreadsheet->AddCell(style, {}, type, value);
}

void TDBGridVdExportAsXMLSpreadsheet::WriteFooterRow(TColumnsVdList* ColumnsList, rtl::Integer FooterNo) {
  FXMLSpreadsheet->BeginRow();
  TDBGridVdExport::WriteFooterRow(ColumnsList, FooterNo);
  FXMLSpreadsheet->EndRow();
}

void TDBGridVdExportAsXMLSpreadsheet::WriteFooterCell(rtl::Integer /*DataCol*/, rtl::Integer FooterNo,
                                                      TColumnVd* Column, gfx::TFont* AFont, gfx::TColor /*Background*/,
                                                      rtl::TAlignment Alignment, const rtl::String& Text) {
  TCustomDBGridVd* grid = DBGridVd();
  TColumnFooterVd* footer = Column->UsedFooter(FooterNo);
  TSpShStyleVd style;
  TXMLSpreadsheetExportVd::InitializeStyle(style);
  SetFill(style, FOptions.Contains(xmlssColoredVd) ? footer->Color() : grid->Color());
  // Footer cells get all four borders, whatever lines the grid draws.
  SetBorders(grid, style, true, true);
  style.AlignmentWrapText = WrapsText(grid);
  style.AlignmentHorizontal = HorizontalOf(Alignment);
  TXMLSpreadsheetExportVd::SetFont(style, AFont);

  rtl::String type = kString;
  rtl::String value;
  switch (footer->ValueType()) {
    case fvtNon:
      // The empty cell is still added below, with its style, so the footers after it stay in their
      // columns.
      break;
    case fvtStaticText:
      value = Text;
      break;
    case fvtSum:
    case fvtAvg:
    case fvtCount:
    case fvtFieldValue:
      value = Text;
      // The footer's text is already formatted, so its form decides the type: "1234.50" becomes a
      // number, while "1,234.50" stays text.
      if (IsPlainNumberTextVd(Text)) type = kNumber;
      break;
  }
  FXMLSpreadsheet->AddCell(style, {}, type, value);
}

}  // namespace vd
