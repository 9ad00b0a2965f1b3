#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"

namespace vd_test {
namespace {

using namespace vd;

// Makes the cells of one record bold, as a grid that marks some records would: the
// fitting must measure that record's text in the bold font.
class TBoldingGridVd : public TCustomDBGridVd {
  RTL_CLASS(TBoldingGridVd, TCustomDBGridVd)
 public:
  explicit TBoldingGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  int BoldId = -1;

 protected:
  void GetCellParams(TColumnVd* Column, gfx::TFont* AFont, gfx::TColor& Background, TGridDrawState State) override {
    TCustomDBGridVd::GetCellParams(Column, AFont, Background, State);
    db::TDataSet* data = DataLink()->DataSet();
    if (data->FieldByName(u"id")->AsInteger() == BoldId) AFont->SetStyle(AFont->Style() + gfx::TFontStyles{gfx::fsBold});
  }
};

// Texts whose widths pango gives: repeated, empty and Null values, Cyrillic, Arabic, an
// emoji and a long sentence, in data, lookup and calculated columns, and a title and a
// footer wider than their columns' data.
constexpr int kTextRecords = 14;
const char16_t* const kTextNames[kTextRecords] = {
    u"Ivanova", u"Ivanova", u"", nullptr, u"Ёлка Ёжикова", u"مرحبا بالعالم", u"visit 😀 done", u"Ivanova",
    u"Petrov Igor Sergeevich of the long department name that goes on and on and on past any column",
    u"WWWWWWWW", u"iiiiiiii", nullptr, u"", u"Ivanova"};
const char16_t* const kTextWards[] = {u"Ward A", u"Хирургия", u"", u"Intensive care, second floor"};

class ColumnFitTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    Wards->FieldDefs()->Add(u"wid", db::ftInteger);
    Wards->FieldDefs()->Add(u"title", db::ftString, 60);
    for (int w = 0; w < 4; ++w) Wards->AddRecordData({rtl::Variant(w), rtl::Variant(rtl::String(kTextWards[w]))});
    Wards->Open();

    Data->FieldDefs()->Add(u"id", db::ftInteger);
    Data->FieldDefs()->Add(u"name", db::ftString, 200);
    Data->FieldDefs()->Add(u"amount", db::ftFloat);
    Data->FieldDefs()->Add(u"ward", db::ftInteger);
    for (int r = 0; r < kTextRecords; ++r) {
      const rtl::Variant name = kTextNames[r] != nullptr ? rtl::Variant(rtl::String(kTextNames[r])) : rtl::Variant::Null();
      const rtl::Variant amount = r % 5 == 3 ? rtl::Variant::Null() : rtl::Variant(r * 1234.5 - 3000);
      Data->AddRecordData({rtl::Variant(r), name, amount, rtl::Variant(r % 5)});  // ward 4 finds nothing
    }
    for (rtl::Integer i = 0; i < Data->FieldDefs()->Count(); ++i) Data->FieldDefs()->Items(i)->CreateField(Data.get());
    db::TField* lookup = rtl::Create<db::TStringField>(Data.get());
    lookup->SetFieldName(u"ward_title");
    lookup->SetSize(60);
    lookup->SetFieldKind(db::fkLookup);
    lookup->SetKeyFields(u"ward");
    lookup->SetLookupDataSet(Wards.get());
    lookup->SetLookupKeyFields(u"wid");
    lookup->SetLookupResultField(u"title");
    lookup->SetDataSet(Data.get());
    db::TField* label = rtl::Create<db::TStringField>(Data.get());
    label->SetFieldName(u"label");
    label->SetSize(80);
    label->SetFieldKind(db::fkCalculated);
    label->SetDataSet(Data.get());
    Data->SetOnCalcFields([](db::TDataSet* D) {
      const rtl::String name = D->FieldByName(u"name")->AsString();
      D->FieldByName(u"label")->SetAsString(name.empty() ? rtl::String() : u"№ " + name.substr(0, 5));
    });
    Data->Open();
    Source->SetDataSet(Data.get());

    Form->SetBounds(0, 0, 900, 400);
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 880, 380);
    Grid->Font()->SetName(u"Sans Serif");
    Grid->Font()->SetSize(9);
    Grid->SetDataSource(Source.get());
    for (const char16_t* name : {u"name", u"amount", u"ward_title", u"label", u"id", u"ward"}) {
      TColumnVd* column = Grid->Columns()->Add();
      column->SetFieldName(name);
      column->SetWidth(30);
    }
    // Texts the fields' own classes do not make: a column's display format, and a handler
    // of the field's.
    Data->FieldByName(u"id")->SetOnGetText([](db::TField* Sender, rtl::String& Text, bool) {
      Text = u"card " + rtl::IntToStr(Sender->AsInteger() * Sender->AsInteger() * 37);
    });
    for (const char16_t* name : {u"amount", u"id"}) {
      TColumnVd* column = Grid->Columns()->Add();
      column->SetFieldName(name);
      column->SetWidth(30);
    }
    Grid->Columns()->Columns(6)->SetDisplayFormat(u"#,##0.00 'kg'");
    Grid->Columns()->Columns(4)->Title()->SetCaption(u"A title far wider than any identifier");
    Grid->SetFooterRowCount(1);
    Footer = Grid->Columns()->Columns(5)->Footers()->Add();
    Footer->SetValueType(fvtStaticText);
    Footer->SetValue(u"A footer wider than any ward number");
    Grid->Columns()->Columns(1)->Font()->SetStyle(gfx::TFontStyles{gfx::fsItalic});
    Grid->Columns()->Columns(4)->Title()->Font()->SetSize(16);
    Footer->Font()->SetSize(16);
    Form->Show();
    H.Pump();
  }

  // What each column's data needs, each record's display text measured on its own in the
  // column's font (bold for the grid's bold record) with the column's margins.
  std::vector<rtl::Integer> DataWidths() {
    gfx::TCanvas* canvas = Grid->Canvas();
    std::vector<rtl::Integer> widths(static_cast<std::size_t>(Grid->Columns()->Count()), 0);
    Data->DisableControls();
    for (Data->First(); !Data->Eof(); Data->Next()) {
      for (rtl::Integer c = 0; c < Grid->Columns()->Count(); ++c) {
        TColumnVd* column = Grid->Columns()->Columns(c);
        canvas->Font()->Assign(column->Font());
        if (Data->FieldByName(u"id")->AsInteger() == Grid->BoldId)
          canvas->Font()->SetStyle(canvas->Font()->Style() + gfx::TFontStyles{gfx::fsBold});
        const rtl::Integer margins = column->Alignment() == rtl::taLeftJustify ? 5 : 6;
        rtl::Integer& width = widths[static_cast<std::size_t>(c)];
        width = std::max(width, margins + canvas->TextWidth(column->DisplayText()));
      }
    }
    Data->First();
    Data->EnableControls();
    return widths;
  }

  rtl::Integer TextWidth(gfx::TFont* Font, const rtl::String& Text) {
    gfx::TCanvas* canvas = Grid->Canvas();
    canvas->Font()->Assign(Font);
    return canvas->TextWidth(Text);
  }

  std::vector<rtl::Integer> FittedWidths() {
    for (rtl::Integer c = 0; c < Grid->Columns()->Count(); ++c) Grid->Columns()->Columns(c)->SetWidth(30);
    Grid->OptimizeAllColsWidth(-1, 0);
    std::vector<rtl::Integer> widths;
    for (rtl::Integer c = 0; c < Grid->Columns()->Count(); ++c) widths.push_back(Grid->Columns()->Columns(c)->Width());
    return widths;
  }

  win::headless::THeadless H;
  gfx::TTextEngineSaver Engine{gfx::PangoTextEngine()};
  rtl::Owned<db::TMemoryDataSet> Wards{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TBoldingGridVd* Grid = rtl::Create<TBoldingGridVd>(Form.get());
  TColumnFooterVd* Footer = nullptr;
};

// A column handler that changes nothing still sends every cell through the whole chain of
// cell parameters, record by record: the widths it gives are the measure to keep.
TEST_F(ColumnFitTexts, WidthsEqualEachTextMeasuredOnItsOwnAndTheWholeCellChain) {
  for (const int bold : {-1, 7, 8}) {
    SCOPED_TRACE("bold record " + std::to_string(bold));
    Grid->BoldId = bold;
    const std::vector<rtl::Integer> data = DataWidths();
    const std::vector<rtl::Integer> fitted = FittedWidths();
    for (const rtl::Integer c : {0, 1, 2, 3, 6, 7})
      EXPECT_EQ(fitted[static_cast<std::size_t>(c)], data[static_cast<std::size_t>(c)]) << c;
    // In their own fonts, whatever font the canvas drew with last.
    EXPECT_GT(fitted[4], data[4]) << "the title is wider than the data";
    EXPECT_GE(fitted[4], TextWidth(Grid->Columns()->Columns(4)->Title()->Font(),
                                   Grid->Columns()->Columns(4)->Title()->Caption()));
    EXPECT_GT(fitted[5], data[5]) << "the footer is wider than the data";
    EXPECT_GE(fitted[5], 5 + TextWidth(Footer->Font(),
                                       u"A footer wider than any ward number"));

    for (rtl::Integer c = 0; c < Grid->Columns()->Count(); ++c)
      Grid->Columns()->Columns(c)->SetOnGetCellParams([](rtl::TObject*, bool, TColCellParamsVd*) {});
    EXPECT_EQ(FittedWidths(), fitted);
    for (rtl::Integer c = 0; c < Grid->Columns()->Count(); ++c) Grid->Columns()->Columns(c)->SetOnGetCellParams(nullptr);
  }
}

// Numbers in a face that kerns some of their signs: texts with those are shaped, the rest
// added up from their characters, and each column still gets its widest text's own width.
TEST_F(ColumnFitTexts, NumbersInAFaceThatKernsSomeSignsFitAsMeasured) {
  for (rtl::Integer c = 0; c < Grid->Columns()->Count(); ++c) {
    Grid->Columns()->Columns(c)->Font()->SetName(u"Nimbus Sans");
    Grid->Columns()->Columns(c)->Font()->SetStyle({});
    Grid->Columns()->Columns(c)->Font()->SetHeight(-13);
  }
  gfx::TSummedWidths summed;
  ASSERT_TRUE(gfx::PangoTextEngine().SummedWidths(*Grid->Columns()->Columns(1)->Font()->Handle(), summed));
  ASSERT_EQ(summed.Width(u"-3000"), -1) << "the face is expected to kern its minus";
  ASSERT_GE(summed.Width(u"9339.5"), 0);
  const std::vector<rtl::Integer> data = DataWidths();
  const std::vector<rtl::Integer> fitted = FittedWidths();
  for (const rtl::Integer c : {0, 1, 2, 3}) EXPECT_EQ(fitted[static_cast<std::size_t>(c)], data[static_cast<std::size_t>(c)]) << c;
}

}  // namespace
}  // namespace vd_test
