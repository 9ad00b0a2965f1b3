#include "components/edit/db_edit/db_edit.h"
#include "grids/addons/dbgrid_rtf_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "tests/grids/addons/export_fixture.h"

namespace {

using namespace vd;
using vd_test::TExportGridTest;

// The documents put lines with CR LF; expectations are written with LF.
std::string RtfLines(const std::string& Text) {
  std::string result;
  for (const char c : Text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// The borders of one cell on the sides named in Sides ("ltbr"), single black lines.
std::string RtfBorders(const std::string& Sides = "ltbr") {
  std::string result;
  for (const char side : Sides) result += std::string("\\clbrdr") + side + "\\brdrs";
  return result;
}

class DBGridRtfExport : public TExportGridTest {
 protected:
  std::string Rtf(bool All = true) { return Export(TDBGridVdExportAsRTF::StaticClass(), All); }
};

// One column of 64 pixels at 96 dots per inch ends at 960 twips. The colour table starts
// with black, white and the button face; red, the cell and the footer colour, is one
// entry. "Arial" and "ARIAL" are one font, the first spelling written. Backslashes and
// braces are escaped in the title, the data, the footer and a font name, and what is not
// ASCII is written as \uN?.
TEST_F(DBGridRtfExport, ASingleColumnDocumentWhole) {
  Build({{u"s", db::ftString, 20}}, {{rtl::Variant(u"a\\b{c}\u00E9")}});
  Column(0)->SetWidth(64);
  Column(0)->Font()->SetName(u"Arial");
  Column(0)->Title()->Font()->SetName(u"ARIAL");
  Column(0)->Title()->SetCaption(u"T\\{1}");
  Grid->SetOnGetCellParams(
      [](rtl::TObject*, TColumnVd*, gfx::TFont*, gfx::TColor& Background, TGridDrawState) { Background = gfx::clRed; });
  SetFooter(0, 0, fvtStaticText);
  TColumnFooterVd* footer = Column(0)->Footers()->GetFooter(0);
  footer->SetValue(u"F}\\");
  footer->SetColor(gfx::clRed);
  footer->Font()->SetName(u"Sch\u00F6n{}");

  EXPECT_EQ(Rtf(), RtfLines(R"({\rtf0\ansi
{\colortbl\red0\green0\blue0;\red255\green255\blue255;\red212\green208\blue200;\red255\green0\blue0;}
{\fonttbl\f0\fnil ARIAL;\f1\fnil Sch\u246?n\{\};}
\trowd\trgaph40)" + RtfBorders() + R"(\clcbpat2\cellx960{\trrh0
\pard\intbl{\sb24\sa24\fs16\f0\cf0\cb2 T\\\{1\}\cell}
\pard\intbl\row}
\trowd\trgaph40)" + RtfBorders() + R"(\clcbpat3\cellx960{\trrh0
\pard\intbl{\sb24\sa24\fs16\f0\cf0\cb3 a\\b\{c\}\u233?\cell}
\pard\intbl\row}
\trowd\trgaph40)" + RtfBorders() + R"(\clcbpat3\cellx960{\trrh0
\pard\intbl{\sb24\sa24\fs16\f1\cf0\cb3 F\}\\\cell}
\pard\intbl\row}
})"));
}

TEST_F(DBGridRtfExport, EscapesTextAsSevenBitAscii) {
  const struct {
    rtl::String Text;
    std::string Rtf;
  } cases[] = {
      {u"plain text; 1+1=2", "plain text; 1+1=2"},
      {u"a\\b{c}d", "a\\\\b\\{c\\}d"},
      {u"\u00E9", "\\u233?"},
      {u"\u9C40", "\\u40000?"},               // unsigned, above 32767
      {u"\U0001F600", "\\u55357?\\u56832?"},  // outside the BMP: one escape per code unit
      {u"\u00E91", "\\u233?1"},               // the "?" ends the number before a digit
      {u"a\r\nb\nc\rd", "a\\par b\\par c\\par d"},  // each kind of line end is one break
      {u"\r\r\n", "\\par \\par "},
      {u"a\tb", "a\\tab b"},
  };
  for (const auto& c : cases) EXPECT_EQ(TDBGridVdExportAsRTF::EscapeText(c.Text), c.Rtf) << c.Rtf;
}

// Two columns under one upper caption and a third with a single one: the upper row writes
// "A" once, in the first cell, and the second cell is empty without a left border (nor the
// first a right one); "B" spans both rows, written once at the top without a bottom border
// above an empty place without a top border. Title cells are centred and spaced by half the
// title margin.
TEST_F(DBGridRtfExport, ATwoLevelTitleMergesItsCells) {
  Build({{u"x", db::ftInteger}, {u"y", db::ftInteger}, {u"b", db::ftInteger}}, {});
  const rtl::String captions[] = {u"A|X", u"A|Y", u"B"};
  for (int i = 0; i < 3; ++i) {
    Column(i)->SetWidth(i == 0 ? 64 : 32);
    Column(i)->Title()->SetCaption(captions[i]);
  }
  Grid->TitleParams()->SetMultiTitle(true);
  Grid->LayoutChanged();
  ASSERT_TRUE(Grid->IsUseMultiTitle());

  EXPECT_EQ(Rtf(), RtfLines(R"({\rtf0\ansi
{\colortbl\red0\green0\blue0;\red255\green255\blue255;\red212\green208\blue200;}
{\fonttbl\f0\fnil MS Sans Serif;}
\trowd\trgaph40)" + RtfBorders("ltb") + R"(\clcbpat2\cellx960)" + RtfBorders("tbr") + R"(\clcbpat2\cellx1440)" + RtfBorders("ltr") + R"(\clcbpat2\cellx1920{\trrh0
\pard\intbl{\qc\sb55\sa55\fs16\f0\cf0\cb2 A\cell}
\pard\intbl{\qc\fs16\f0\cf0\cb2 \cell}
\pard\intbl{\qc\sb55\sa55\fs16\f0\cf0\cb2 B\cell}
\pard\intbl\row}
\trowd\trgaph40)" + RtfBorders() + R"(\clcbpat2\cellx960)" + RtfBorders() + R"(\clcbpat2\cellx1440)" + RtfBorders("lbr") + R"(\clcbpat2\cellx1920{\trrh0
\pard\intbl{\qc\sb55\sa55\fs16\f0\cf0\cb2 X\cell}
\pard\intbl{\qc\sb55\sa55\fs16\f0\cf0\cb2 Y\cell}
\pard\intbl{\qc\fs16\f0\cf0\cb2 \cell}
\pard\intbl\row}
})"));
}

// A second run of one exporter starts from empty tables and body. Without a current
// record a current-cell export writes no document at all, not a head without its end.
TEST_F(DBGridRtfExport, OneExporterRunTwiceGivesTheSameBytes) {
  Build({{u"n", db::ftInteger}, {u"s", db::ftString, 10}}, {{rtl::Variant(5), rtl::Variant(u"\u00E9{")}});
  SetFooter(0, 0, fvtSum);
  rtl::Owned<TDBGridVdExportAsRTF> exporter{rtl::Create<TDBGridVdExportAsRTF>()};
  exporter->SetDBGridVd(Grid);
  std::string runs[2];
  for (std::string& bytes : runs) {
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    exporter->ExportToStream(stream.get(), true);
    bytes = Bytes(stream.get());
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0].find("\\cf0\\cb1 \\u233?\\{\\cell}"), std::string::npos) << runs[0];

  DataSet->EmptyTable();
  EXPECT_EQ(Rtf(false), "");
}

// A text a spreadsheet would run goes out after an apostrophe, in titles, data and footers.
TEST_F(DBGridRtfExport, ATextASpreadsheetWouldRunIsMarked) {
  Build({{u"s", db::ftString, 20}}, {{rtl::Variant(u"=1+1")}, {rtl::Variant(u"-12.5")}});
  Column(0)->Title()->SetCaption(u"=A1");
  SetFooter(0, 0, fvtStaticText);
  Column(0)->Footers()->GetFooter(0)->SetValue(u" =B1");
  const std::string rtf = Rtf();
  for (const char* cell : {" '=A1\\cell}", " '=1+1\\cell}", " -12.5\\cell}", " ' =B1\\cell}"})
    EXPECT_NE(rtf.find(cell), std::string::npos) << cell << " in " << rtf;
}

}  // namespace
