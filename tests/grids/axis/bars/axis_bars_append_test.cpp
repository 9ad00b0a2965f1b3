// Bars added one by one outside an update: a bar added at the end while the last layout
// stands is laid out alone, and whatever the others went through sends the layout through
// all of them. Either way the grid ends as one layout through every bar leaves it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/grids/axis/axis_paint_fixture.h"

using namespace vd;
using vd_test::AxisPaintTest;
using vd_test::TTestAxisBarVd;

namespace {

// What a layout decides and what the grid then paints.
struct TLayoutState {
  // Per bar: field name, bound field ("-" for none), stored and visible.
  std::vector<std::string> Bars;
  std::vector<rtl::Integer> FieldMap;
  std::vector<rtl::Integer> ColWidths;
  // The texts painted, in order, with their cell's left edge.
  std::vector<std::string> Texts;
  friend bool operator==(const TLayoutState&, const TLayoutState&) = default;
};

void PrintTo(const TLayoutState& S, std::ostream* Out) {
  *Out << "bars";
  for (const std::string& b : S.Bars) *Out << " [" << b << "]";
  *Out << "; map";
  for (rtl::Integer i : S.FieldMap) *Out << " " << i;
  *Out << "; widths";
  for (rtl::Integer w : S.ColWidths) *Out << " " << w;
  *Out << "; texts";
  for (const std::string& t : S.Texts) *Out << " " << t;
}

class AxisBarsAppend : public AxisPaintTest {
 public:
  using AxisPaintTest::Grid;
  using AxisPaintTest::Table;

  AxisBarsAppend() {
    Grid->SetBounds(0, 0, 760, 120);
    Grid->SetRowCount(Grid->FixedRowCount() + 2);
  }

  TTestAxisBarVd* Add(const char16_t* FieldName) { return Grid->AddBar(FieldName); }
  TTestAxisBarVd* Bar(rtl::Integer Index) { return Grid->Bar(Index); }

  // Read before painting: painting asks the bars for their fields, which binds an unbound
  // bar on the way.
  TLayoutState State() {
    TLayoutState state;
    for (rtl::Integer i = 0; i < Grid->AxisBars()->Count(); ++i) {
      TTestAxisBarVd* bar = Bar(i);
      db::TField* field = bar->BoundField();
      state.Bars.push_back(rtl::StringToUtf8(bar->FieldName()) + ":" +
                           (field != nullptr ? rtl::StringToUtf8(field->FieldName()) : "-") +
                           (bar->Stored() ? "" : ":unstored") + (bar->Visible() ? "" : ":hidden"));
    }
    state.FieldMap = Grid->FieldMap();
    for (rtl::Integer c = 0; c < Grid->ColCount(); ++c) state.ColWidths.push_back(Grid->ColWidths(c));
    for (const gfx::TDrawRecord& r : Paint())
      if (r.Kind == gfx::dkText) state.Texts.push_back(rtl::StringToUtf8(r.Text) + "@" + std::to_string(r.Rect.Left));
    return state;
  }
};

struct TAppendCase {
  const char* Name;
  std::function<void(AxisBarsAppend&)> Steps;
};

// The state after the steps, each bar added alone, is the state one layout through all the
// bars then leaves unchanged.
TEST_F(AxisBarsAppend, BarsAddedOneByOneLeaveWhatOneLayoutThroughAllLeaves) {
  const TAppendCase cases[] = {
      {"visible bars with fields",
       [](AxisBarsAppend& T) {
         for (const char16_t* f : {u"a", u"b", u"c", u"a"}) T.Add(f);
       }},
      {"bars without a field or with an unknown one",
       [](AxisBarsAppend& T) {
         T.Add(u"");
         T.Add(u"zz");
         T.Add(u"b");
         T.Add(u"");
       }},
      {"a bar hidden before the next ones",
       [](AxisBarsAppend& T) {
         T.Add(u"a");
         T.Add(u"b")->SetVisible(false);
         T.Add(u"c");
         T.Add(u"a");
       }},
      {"field names changed after adding",
       [](AxisBarsAppend& T) {
         T.Add(u"a");
         T.Add(u"b");
         T.Bar(0)->SetFieldName(u"c");
         T.Bar(1)->SetFieldName(u"");
         T.Add(u"a");
         T.Bar(2)->SetFieldName(u"zz");
         T.Bar(2)->SetFieldName(u"b");
       }},
      {"a bar inserted at 0",
       [](AxisBarsAppend& T) {
         T.Add(u"a");
         T.Add(u"b");
         static_cast<TTestAxisBarVd*>(T.Grid->AxisBars()->Insert(0))->SetFieldName(u"c");
         T.Add(u"a");
         T.Add(u"b");
       }},
      {"a bar deleted",
       [](AxisBarsAppend& T) {
         for (const char16_t* f : {u"a", u"b", u"c"}) T.Add(f);
         T.Grid->AxisBars()->Delete(0);
         T.Add(u"a");
       }},
      {"an unstored bar before stored ones",
       [](AxisBarsAppend& T) {
         T.Grid->AxisBars()->AddDefaultBar()->SetFieldName(u"b");
         T.Add(u"a");
         T.Add(u"c");
       }},
      {"a bar's field taken away and the bars added after it",
       [](AxisBarsAppend& T) {
         T.Add(u"a");
         T.Add(u"b");
         T.Bar(0)->SetField(nullptr);
         T.Add(u"c");
       }},
      {"the dataset closed and opened between bars",
       [](AxisBarsAppend& T) {
         T.Add(u"a");
         T.Table.DataSet->Close();
         T.Add(u"b");
         T.Add(u"c");
         T.Table.DataSet->Open();
         T.Add(u"a");
       }},
  };
  for (const TAppendCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->AxisBars()->Clear();
    c.Steps(*this);
    const TLayoutState appended = State();
    ASSERT_FALSE(appended.Bars.empty());
    Grid->LayoutChanged();
    EXPECT_EQ(appended, State());
  }
}

struct TFallBackCase {
  const char* Name;
  // What the two bars went through before the third is added.
  std::function<void(AxisBarsAppend&)> Disturb;
  bool LaysOutAll;
};

// The third bar is bound alone while the two before stand as laid out; after anything that
// could change what a layout makes of them it is laid out with all of them.
TEST_F(AxisBarsAppend, OnlyABarAddedOverAStandingLayoutIsLaidOutAlone) {
  const TFallBackCase cases[] = {
      {"nothing", [](AxisBarsAppend&) {}, false},
      {"a field name changed", [](AxisBarsAppend& T) { T.Bar(0)->SetFieldName(u"c"); }, false},
      {"a bar shown again that was never hidden", [](AxisBarsAppend& T) { T.Bar(0)->SetVisible(true); }, false},
      {"a bar hidden", [](AxisBarsAppend& T) { T.Bar(0)->SetVisible(false); }, true},
      {"a bar moved", [](AxisBarsAppend& T) { T.Bar(1)->SetIndex(0); }, true},
      {"a bar's field taken away", [](AxisBarsAppend& T) { T.Bar(1)->SetField(nullptr); }, true},
      {"a layout asked for in an update",
       [](AxisBarsAppend& T) {
         T.Grid->BeginUpdate();
         T.Grid->LayoutChanged();
         T.Grid->EndUpdate();
         T.Bar(0)->Binds = T.Bar(1)->Binds = 0;
       },
       false},
      {"the dataset's fields changed while closed",
       [](AxisBarsAppend& T) {
         T.Table.DataSet->Close();
         T.Bar(0)->Binds = T.Bar(1)->Binds = 0;
         T.Table.DataSet->FieldDefs()->Add(u"d", db::ftInteger);
         auto* field = rtl::Create<db::TIntegerField>(T.Table.DataSet.get());
         field->SetFieldName(u"d");
         field->SetDataSet(T.Table.DataSet.get());
       },
       true},
  };
  for (const TFallBackCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->AxisBars()->Clear();
    Add(u"a");
    Add(u"b");
    c.Disturb(*this);
    const int before0 = Bar(0)->Binds, before1 = Bar(1)->Binds;
    Add(u"c");
    EXPECT_EQ(Bar(0)->Binds - before0 + Bar(1)->Binds - before1, c.LaysOutAll ? 2 : 0);
    // After a layout through all of them the next bar is laid out alone again, unless a
    // hidden bar stays among them.
    const int bound = Bar(0)->Binds;
    Add(u"a");
    EXPECT_EQ(Bar(0)->Binds - bound, Bar(0)->Visible() ? 0 : 1);
  }
}

}  // namespace
