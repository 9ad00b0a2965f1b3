#include "grids/addons/dbgrid_imp_exp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/dbgrid/column.h"
#include "grids/dbgrid/column_parts.h"
#include "platform/rtl/utf.h"
#include "tests/grids/addons/export_fixture.h"

namespace {

using namespace vd;
using vd_test::TExportGridTest;

// Writes what the walk hands it as lines: "T a|b", "D x|y", "F0 s|c", "P" and "E".
class TRecordingExport : public TDBGridVdExport {
  RTL_CLASS(TRecordingExport, TDBGridVdExport)
 public:
  std::string Lines;

 protected:
  void WritePrologue() override { Lines += "P\n"; }
  void WriteEpilogue() override { Lines += "E\n"; }
  void WriteTitleRow(TColumnsVdList* Columns) override {
    Lines += "T";
    for (rtl::Integer i = 0; i < Columns->Count(); ++i)
      Lines += (i == 0 ? " " : "|") + rtl::StringToUtf8(Columns->Column(i)->Title()->Caption());
    Lines += "\n";
  }
  void WriteDataRow(TColumnsVdList* Columns) override {
    Lines += "D";
    FFirst = true;
    TDBGridVdExport::WriteDataRow(Columns);
    Lines += "\n";
  }
  void WriteDataCell(TColumnVd*, TColCellParamsVd* Params) override { Cell(Params->Text()); }
  void WriteFooterRow(TColumnsVdList* Columns, rtl::Integer FooterNo) override {
    Lines += "F" + std::to_string(FooterNo);
    FFirst = true;
    TDBGridVdExport::WriteFooterRow(Columns, FooterNo);
    Lines += "\n";
  }
  void WriteFooterCell(rtl::Integer, rtl::Integer, TColumnVd*, gfx::TFont*, gfx::TColor, rtl::TAlignment,
                       const rtl::String& Text) override {
    Cell(Text);
  }

 private:
  void Cell(const rtl::String& Text) {
    Lines += (FFirst ? " " : "|") + rtl::StringToUtf8(Text);
    FFirst = false;
  }
  bool FFirst = true;
};

class DBGridExportWalk : public TExportGridTest {
 protected:
  std::string Walk(bool All = true) {
    rtl::Owned<TRecordingExport> exporter{rtl::Create<TRecordingExport>()};
    exporter->SetDBGridVd(Grid);
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    exporter->ExportToStream(stream.get(), All);
    return exporter->Lines;
  }
};

TEST_F(DBGridExportWalk, AllRecordsWithTitlesAndTwoFooterRowsSumSkipsNullAndCountCountsIt) {
  Build({{u"n", db::ftInteger}, {u"s", db::ftString, 10}}, {{rtl::Variant(5), rtl::Variant(u"a")},
                                                            {rtl::Variant(), rtl::Variant(u"b")},
                                                            {rtl::Variant(10), rtl::Variant(u"c")}});
  SetFooter(0, 0, fvtSum);
  SetFooter(1, 0, fvtCount);
  EXPECT_EQ(Walk(), "P\nT n|s\nD 5|a\nD |b\nD 10|c\nF0 15|\nF1 3|\nE\n");
}

}  // namespace
