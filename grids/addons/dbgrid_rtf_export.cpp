#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_rtf_export.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "components/base/memory_stream.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/addons/title_levels.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/string_list.h"
#include "platform/win/paint.h"

namespace vd {

namespace {

// A paragraph is left-aligned unless told otherwise.
const char* AlignmentWord(rtl::TAlignment Alignment) {
  switch (Alignment) {
    case rtl::taRightJustify:
      return "\\qr";
    case rtl::taCenter:
      return "\\qc";
    case rtl::taLeftJustify:
      break;
  }
  return "";
}

// Horizontal pixels per inch of the device the grid paints on; a grid without a window yet
// asks the screen, which its window would use.
rtl::Integer GridPixelsPerInch(TCustomDBGridVd* Grid) {
  int ppi = 0;
  if (Grid->HandleAllocated()) {
    ppi = gfx::GetDeviceCaps(Grid->Canvas()->Handle(), gfx::LOGPIXELSX);
  } else {
    gfx::HDC dc = win::GetDC(0);
    rtl::ScopeExit release([dc] { win::ReleaseDC(0, dc); });
    ppi = gfx::GetDeviceCaps(dc, gfx::LOGPIXELSX);
  }
  return ppi > 0 ? ppi : 96;
}

std::string Decimal(rtl::Integer Value) { return std::to_string(Value); }

void AddDecimal(std::string& Out, long long Value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, Value).ptr;
  Out.append(digits, end);
}

// Line breaks inside a value, CR LF, LF or CR alike, become paragraph breaks inside the
// cell and a TAB an RTF tab: readers skip raw control characters, and the lines would run
// together. A spreadsheet reads a line break word ("\line") as a blank; a paragraph
// break it keeps, as a word processor keeps both.
void AddEscaped(std::string& Out, const rtl::String& Text) {
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char16_t unit = Text[i];
    if (unit == u'\r' || unit == u'\n') {
      if (unit == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
      Out += "\\par ";
    } else if (unit == u'\t') {
      Out += "\\tab ";
    } else if (unit > 127) {
      Out += "\\u";
      AddDecimal(Out, unit);
      Out += '?';
    } else {
      if (unit == u'\\' || unit == u'{' || unit == u'}') Out += '\\';
      Out += static_cast<char>(unit);
    }
  }
}

}  // namespace

TDBGridVdExportAsRTF::TDBGridVdExportAsRTF() = default;

TDBGridVdExportAsRTF::~TDBGridVdExportAsRTF() = default;

std::string TDBGridVdExportAsRTF::EscapeText(const rtl::String& Text) {
  std::string result;
  result.reserve(Text.size());
  AddEscaped(result, Text);
  return result;
}

void TDBGridVdExportAsRTF::Put(std::string_view Text) {
  if (!Text.empty()) Stream()->WriteBuffer(Text.data(), static_cast<rtl::Integer>(Text.size()));
}

rtl::Integer TDBGridVdExportAsRTF::ColorIndex(gfx::TColor Color) {
  const rtl::Integer rgb = gfx::ColorToRGB(Color) & 0xFFFFFF;
  const auto [it, added] = FColorIndex.try_emplace(rgb, static_cast<rtl::Integer>(FColorTbl.size()));
  if (added) FColorTbl.push_back(rgb);
  return it->second;
}

rtl::Integer TDBGridVdExportAsRTF::FontIndex(const rtl::String& Name) {
  const auto known = FFontIndex.find(Name);
  if (known != FFontIndex.end()) return known->second;
  // The list compares without regard to case: "Arial" and "ARIAL" are one font.
  rtl::Integer index = FFontTblList->IndexOf(Name);
  if (index < 0) index = FFontTblList->Add(Name);
  FFontIndex.emplace(Name, index);
  return index;
}

void TDBGridVdExportAsRTF::ExportToStream(rtl::TStream* AStream, bool IsExportAll) {
  rtl::Owned<TMemoryStreamVd> body{rtl::Create<TMemoryStreamVd>()};
  body->SetHalfMemoryDelta(65536);
  rtl::Owned<rtl::TStringList> fonts{rtl::Create<rtl::TStringList>()};
  FFontTblList = fonts.get();
  rtl::ScopeExit forget([this] {
    FFontTblList = nullptr;
    FFontIndex.clear();
    FColorIndex.clear();
    FColorTbl.clear();
  });
  ColorIndex(gfx::clBlack);
  ColorIndex(gfx::clWhite);
  ColorIndex(gfx::clBtnFace);
  if (DBGridVd() != nullptr) FPixelsPerInch = GridPixelsPerInch(DBGridVd());

  TDBGridVdExport::ExportToStream(body.get(), IsExportAll);
  // A walk that wrote nothing (no data, no current record) leaves no document either: a
  // head without the body's closing brace would be an unbalanced one.
  if (body->Size() == 0) return;

  std::string head = "{\\rtf0\\ansi\r\n{\\colortbl";
  for (const rtl::Integer rgb : FColorTbl)
    head += "\\red" + Decimal(gfx::GetRValue(rgb)) + "\\green" + Decimal(gfx::GetGValue(rgb)) + "\\blue" +
            Decimal(gfx::GetBValue(rgb)) + ";";
  head += "}\r\n{\\fonttbl";
  for (rtl::Integer i = 0; i < fonts->Count(); ++i)
    head += "\\f" + Decimal(i) + "\\fnil " + EscapeText(fonts->Strings(i)) + ";";
  head += "}\r\n";
  AStream->WriteBuffer(head.data(), static_cast<rtl::Integer>(head.size()));
  body->SetPosition(0);
  AStream->CopyFrom(body.get(), body->Size());
}

void TDBGridVdExportAsRTF::WriteEpilogue() { Put("}"); }

void TDBGridVdExportAsRTF::AddTextRun(std::string& Out, gfx::TFont* Font, const rtl::String& Text,
                                      gfx::TColor Background) {
  Out += "\\fs";
  AddDecimal(Out, Font->Size() * 2);
  const gfx::TFontStyles style = Font->Style();
  if (style.Contains(gfx::fsBold)) Out += "\\b";
  if (style.Contains(gfx::fsItalic)) Out += "\\i";
  if (style.Contains(gfx::fsStrikeOut)) Out += "\\strike";
  if (style.Contains(gfx::fsUnderline)) Out += "\\ul";
  Out += "\\f";
  AddDecimal(Out, FontIndex(Font->Name()));
  Out += "\\cf";
  AddDecimal(Out, ColorIndex(Font->Color()));
  Out += "\\cb";
  AddDecimal(Out, ColorIndex(Background));
  Out += ' ';
  if (NeedsSpreadsheetTextMark(Text)) Out += '\'';
  AddEscaped(Out, Text);
}

void TDBGridVdExportAsRTF::OpenRow(const std::vector<TFrameCell>& Cells) {
  // Only what the look needs, in the fewest words: a single line is black unless coloured,
  // and a cell's own background colour is its shading.
  std::string& frame = FPiece;
  frame = "\\trowd\\trgaph40";
  rtl::Integer right = 0;
  for (const TFrameCell& cell : Cells) {
    // Sides in the order left, top, bottom, right.
    if (cell.Left) frame += "\\clbrdrl\\brdrs";
    if (cell.Top) frame += "\\clbrdrt\\brdrs";
    if (cell.Bottom) frame += "\\clbrdrb\\brdrs";
    if (cell.Right) frame += "\\clbrdrr\\brdrs";
    frame += "\\clcbpat";
    AddDecimal(frame, ColorIndex(cell.Color));
    // Each cell's width is cut to whole twips before it is added, as the grid lays out
    // whole pixels.
    right += cell.Width * 1440 / FPixelsPerInch;
    frame += "\\cellx";
    AddDecimal(frame, right);
  }
  frame += "{\\trrh0\r\n";
  Put(frame);
}

void TDBGridVdExportAsRTF::CloseRow() { Put("\\pard\\intbl\\row}\r\n"); }

void TDBGridVdExportAsRTF::WriteCell(rtl::TAlignment Alignment, std::string_view Spacing, gfx::TFont* Font,
                                     const rtl::String& Text, gfx::TColor Background) {
  std::string& cell = FPiece;
  cell = "\\pard\\intbl{";
  cell += AlignmentWord(Alignment);
  cell += Spacing;
  AddTextRun(cell, Font, Text, Background);
  cell += "\\cell}\r\n";
  Put(cell);
}

std::string_view TDBGridVdExportAsRTF::CellSpacing() const {
  return DBGridVd()->Flat() ? "\\sb12\\sa12" : "\\sb24\\sa24";
}

void TDBGridVdExportAsRTF::WriteDataRow(TColumnsVdList* ColumnsList) {
  TCustomDBGridVd* grid = DBGridVd();
  std::vector<TFrameCell> cells;
  rtl::Owned<gfx::TFont> font{rtl::Create<gfx::TFont>()};
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) {
    TColumnVd* column = ColumnsList->Column(i);
    gfx::TColor background = column->Color();
    if (grid->OnGetCellParams()) {
      font->Assign(column->Font());
      grid->CallHandler(grid->OnGetCellParams(), grid, column, font.get(), background, TGridDrawState{});
      CheckDataSetKept();
    }
    cells.push_back({column->Width(), background});
  }
  OpenRow(cells);
  TDBGridVdExport::WriteDataRow(ColumnsList);
  CloseRow();
}

void TDBGridVdExportAsRTF::WriteDataCell(TColumnVd* /*Column*/, TColCellParamsVd* CellParams) {
  WriteCell(CellParams->Alignment(), CellSpacing(), CellParams->Font(), CellParams->Text(), CellParams->Background());
}

void TDBGridVdExportAsRTF::WriteFooterRow(TColumnsVdList* ColumnsList, rtl::Integer FooterNo) {
  TCustomDBGridVd* grid = DBGridVd();
  std::vector<TFrameCell> cells;
  rtl::Owned<gfx::TFont> font{rtl::Create<gfx::TFont>()};
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) {
    TColumnVd* column = ColumnsList->Column(i);
    TColumnFooterVd* footer = column->UsedFooter(FooterNo);
    gfx::TColor background = footer->Color();
    if (grid->OnGetFooterParams()) {
      // The event sees the cell as the walk will hand it over, text included.
      font->Assign(footer->Font());
      rtl::TAlignment alignment = footer->Alignment();
      rtl::String text = footer->ValueType() == fvtSum || footer->ValueType() == fvtCount
                             ? FooterTotalText(FooterNo, i)
                             : grid->GetFooterValue(FooterNo, column);
      grid->CallHandler(grid->OnGetFooterParams(), grid, column->Index(), FooterNo, column, font.get(), background,
                        alignment, TGridDrawState{}, text);
      CheckDataSetKept();
    }
    cells.push_back({column->Width(), background});
  }
  OpenRow(cells);
  TDBGridVdExport::WriteFooterRow(ColumnsList, FooterNo);
  CloseRow();
}

void TDBGridVdExportAsRTF::WriteFooterCell(rtl::Integer /*DataCol*/, rtl::Integer /*FooterNo*/, TColumnVd* /*Column*/,
                                           gfx::TFont* AFont, gfx::TColor Background, rtl::TAlignment Alignment,
                                           const rtl::String& Text) {
  WriteCell(Alignment, CellSpacing(), AFont, Text, Background);
}

void TDBGridVdExportAsRTF::WriteTitleRow(TColumnsVdList* ColumnsList) {
  if (DBGridVd()->IsUseMultiTitle()) {
    WriteMultiTitleRows(ColumnsList);
    return;
  }
  std::vector<TFrameCell> cells;
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) {
    TColumnVd* column = ColumnsList->Column(i);
    cells.push_back({column->Width(), column->Title()->Color()});
  }
  OpenRow(cells);
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) {
    TColumnTitleVd* title = ColumnsList->Column(i)->Title();
    WriteCell(title->Alignment(), CellSpacing(), title->Font(), title->Caption(), title->Color());
  }
  CloseRow();
}

void TDBGridVdExportAsRTF::WriteMultiTitleRows(TColumnsVdList* ColumnsList) {
  TCustomDBGridVd* grid = DBGridVd();
  std::vector<TTitleLevelVd> levels = BuildTitleLevels(grid, ColumnsList);
  // The tree's root is no title; a column that reaches it early shows an empty place.
  for (TTitleLevelVd& level : levels)
    for (TDBGridMultiTitleNodeVd*& node : level)
      if (node != nullptr && node->Parent() == nullptr) node = nullptr;

  // Half the title margin in twips, less the 20 the paragraph keeps anyway; exact integer
  // division truncates towards zero as the measure is meant to.
  const rtl::Integer margin = (grid->VTitleMargin() * 720 - 20 * FPixelsPerInch) / FPixelsPerInch;
  const std::string spacing = "\\sb" + Decimal(std::abs(margin)) + "\\sa" + Decimal(std::abs(margin));

  // The inner sides of every merged title: (column, level) places that draw no line there.
  std::set<std::pair<rtl::Integer, rtl::Integer>> noLeft, noTop, noRight, noBottom;
  const auto count = static_cast<rtl::Integer>(ColumnsList->Count());

  for (auto level = static_cast<rtl::Integer>(levels.size()) - 1; level >= 0; --level) {
    TTitleLevelVd& row = levels[static_cast<std::size_t>(level)];
    // Spans first: each node is written once, at its top left place, and the places it
    // covers on this level and the levels below become empty cells without inner lines.
    for (rtl::Integer c = 0; c < count; ++c) {
      TDBGridMultiTitleNodeVd* node = row[static_cast<std::size_t>(c)];
      if (node == nullptr) continue;
      rtl::Integer down = 1;
      while (level - down >= 0 && levels[static_cast<std::size_t>(level - down)][static_cast<std::size_t>(c)] == node)
        ++down;
      rtl::Integer across = 1;
      while (c + across < count && row[static_cast<std::size_t>(c + across)] == node) ++across;
      for (rtl::Integer l = level; l > level - down; --l)
        for (rtl::Integer x = c; x < c + across; ++x) {
          if (l != level || x != c) levels[static_cast<std::size_t>(l)][static_cast<std::size_t>(x)] = nullptr;
          if (x > c) noLeft.insert({x, l});
          if (x < c + across - 1) noRight.insert({x, l});
          if (l < level) noTop.insert({x, l});
          if (l > level - down + 1) noBottom.insert({x, l});
        }
    }

    std::vector<TFrameCell> cells;
    for (rtl::Integer c = 0; c < count; ++c) {
      TColumnVd* column = ColumnsList->Column(c);
      const std::pair<rtl::Integer, rtl::Integer> key{c, level};
      cells.push_back({column->Width(), level > 0 ? grid->FixedColor() : column->Title()->Color(),
                       noLeft.count(key) == 0, noTop.count(key) == 0, noRight.count(key) == 0,
                       noBottom.count(key) == 0});
    }
    OpenRow(cells);
    for (rtl::Integer c = 0; c < count; ++c) {
      TColumnTitleVd* title = ColumnsList->Column(c)->Title();
      gfx::TFont* font = level > 0 ? grid->GetTitleFont() : title->Font();
      const gfx::TColor background = level > 0 ? grid->FixedColor() : title->Color();
      if (TDBGridMultiTitleNodeVd* node = row[static_cast<std::size_t>(c)])
        WriteCell(rtl::taCenter, spacing, font, node->Text(), background);
      else
        WriteCell(rtl::taCenter, {}, font, {}, background);
    }
    CloseRow();
  }
}

}  // namespace vd
