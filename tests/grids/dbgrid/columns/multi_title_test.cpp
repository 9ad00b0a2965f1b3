#include "grids/dbgrid/columns/multi_title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"

namespace vd_test {
namespace {

using vd::TDBGridMultiTitleNodeVd;

std::string Utf8(const rtl::String& Text) { return rtl::StringToUtf8(Text); }

// A subtree as "Text:Width", children in brackets: "A:111(X:50,Y:60),B:70".
std::string Shape(const TDBGridMultiTitleNodeVd* Node) {
  std::string out;
  for (rtl::Integer i = 0; i < Node->Count(); ++i) {
    const TDBGridMultiTitleNodeVd* child = Node->GetItem(i);
    if (i > 0) out += ",";
    out += Utf8(child->Text()) + ":" + std::to_string(child->Width);
    if (child->Count() > 0) out += "(" + Shape(child) + ")";
  }
  return out;
}

struct TTitleColumn {
  const char16_t* Caption;
  rtl::Integer Width;
  bool Visible = true;
};

// A grid over as many columns as a case has, with the multi-level header on.
class MultiTitleGrid {
 public:
  explicit MultiTitleGrid(const std::vector<TTitleColumn>& Columns) : Fixture(static_cast<int>(Columns.size())) {
    for (size_t i = 0; i < Columns.size(); ++i) {
      vd::TColumnVd* column = Grid()->Columns()->Columns(static_cast<rtl::Integer>(i));
      column->Title()->SetCaption(Columns[i].Caption);
      column->SetWidth(Columns[i].Width);
      column->SetVisible(Columns[i].Visible);
    }
    Grid()->SetUseMultiTitle(true);
  }
  vd::TCustomDBGridVd* Grid() const { return Fixture.Grid; }
  void Lines(bool ColLines, bool VertLines) {
    vd::TDBGridOptions options = Grid()->Options();
    if (ColLines)
      options.Include(vd::dgColLines);
    else
      options.Exclude(vd::dgColLines);
    Grid()->SetOptions(options);
    Grid()->TitleParams()->SetVertLines(VertLines);
  }
  TDBGridMultiTitleNodeVd* Root() const { return Grid()->HeadTree()->Root(); }
  TDBGridMultiTitleNodeVd* Leaf(size_t Index) const { return Grid()->LeafFieldArr().at(Index).Leaf; }

  TColumnsGridFixture Fixture;
};

TEST(MultiTitleWords, WordStartAndExtraction) {
  struct Case {
    rtl::Integer N;
    const char16_t* Text;
    rtl::Integer Start;
    const char16_t* Word;
  };
  const Case cases[] = {
      {2, u"ab||cd", 5, u"cd"},  // delimiters in a row count as one
      {3, u"a|b", 0, u""},       // fewer words than asked for
      {1, u"|X", 2, u"X"},       // a leading delimiter starts no word
      {2, u"a|b|", 3, u"b"},     // nor does a trailing one end one
      {1, u"||", 0, u""},       {1, u"", 0, u""},           {0, u"a", 0, u""}, {-1, u"a", 0, u""},
      {1, u"abc", 1, u"abc"},   {2, u"a\u017C|b", 4, u"b"},  // a unit whose low byte is "|" is no delimiter
  };
  for (const Case& c : cases) {
    const rtl::String text = c.Text;
    rtl::Integer position = -1;
    EXPECT_EQ(vd::WordStartPosition(c.N, text, vd::kMultiTitleDelimiters), c.Start) << Utf8(text) << " " << c.N;
    EXPECT_EQ(Utf8(vd::ExtractWordByNumber(c.N, text, vd::kMultiTitleDelimiters)), Utf8(c.Word))
        << Utf8(text) << " " << c.N;
    EXPECT_EQ(Utf8(vd::ExtractWordWithPosition(c.N, text, vd::kMultiTitleDelimiters, position)), Utf8(c.Word));
    EXPECT_EQ(position, c.Start);
  }
  // Any set of delimiters, as the stored layouts split their comma lists.
  const rtl::TSysCharSet commas{static_cast<unsigned char>(','), static_cast<unsigned char>(' ')};
  EXPECT_EQ(Utf8(vd::ExtractWordByNumber(3, u"10, 20,,30", commas)), "30");
}

TEST(MultiTitleTree, CaptionsBecomeTheTreeOfTitles) {
  struct Case {
    const char* Name;
    std::vector<TTitleColumn> Columns;
    bool ColLines;
    bool VertLines;
    std::string Shape;
  };
  const Case cases[] = {
      {"shared first part", {{u"A|X", 50}, {u"A|Y", 60}, {u"B", 70}}, true, true, "A:111(X:50,Y:60),B:70"},
      {"three levels", {{u"A|X|1", 50}, {u"A|X|2", 60}, {u"A|Y", 70}}, true, true, "A:182(X:111(1:50,2:60),Y:70)"},
      {"same second part under two firsts", {{u"A|X", 50}, {u"B|X", 60}}, true, true, "A:50(X:50),B:60(X:60)"},
      {"empty part skipped", {{u"A||X", 50}, {u"A|Y", 60}}, true, true, "A:111(X:50,Y:60)"},
      // Each leaf drops its own first part, however many bars follow it.
      {"empty part in the second caption", {{u"A|X", 50}, {u"A||Y", 60}}, true, true, "A:111(X:50,Y:60)"},
      // A leaf shows the last part of its caption, without bars.
      {"leading bar has one word", {{u"|X", 50}, {u"A", 60}}, true, true, "X:50,A:60"},
      {"trailing bar", {{u"A|X|", 50}, {u"A|Y", 60}}, true, true, "A:111(X:50,Y:60)"},
      {"hidden column joins, adds nothing",
       {{u"A|X", 50}, {u"A|Z", 30, false}, {u"A|Y", 60}},
       true,
       true,
       "A:111(X:50,Z:-1,Y:60)"},
      {"hidden column without column lines",
       {{u"A|X", 50}, {u"A|Z", 30, false}, {u"A|Y", 60}},
       false,
       false,
       "A:110(X:50,Z:0,Y:60)"},
      {"title lines, no grid lines", {{u"A|X", 50}, {u"A|Y", 60}}, false, true, "A:109(X:49,Y:59)"},
      {"grid lines, no title lines", {{u"A|X", 50}, {u"A|Y", 60}}, true, false, "A:112(X:51,Y:61)"},
      {"no lines", {{u"A|X", 50}, {u"A|Y", 60}}, false, false, "A:110(X:50,Y:60)"},
      {"same first part, not adjacent",
       {{u"A|X", 50}, {u"B", 60}, {u"A|Y", 70}},
       true,
       true,
       "A:50(X:50),B:60,A:70(Y:70)"},
      {"one-part caption before a match", {{u"A", 50}, {u"A|X", 60}}, true, true, "A:50,A:60(X:60)"},
      // The column captioned with the shared part alone lies under it with nothing of its own.
      {"one-part caption after a match", {{u"A|X", 50}, {u"A", 60}}, true, true, "A:111(X:50,:60)"},
  };
  for (const Case& c : cases) {
    MultiTitleGrid grid(c.Columns);
    grid.Lines(c.ColLines, c.VertLines);
    grid.Grid()->LayoutChanged();
    EXPECT_EQ(Shape(grid.Root()), c.Shape) << c.Name;
  }
}

TEST(MultiTitleTree, SuperTitleOfFiftyAndSixtyWithLinesIs111) {
  MultiTitleGrid grid({{u"A|X", 50}, {u"A|Y", 60}});
  grid.Lines(true, true);
  grid.Grid()->LayoutChanged();
  TDBGridMultiTitleNodeVd* a = grid.Root()->FirstChild();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Width, 111);
  EXPECT_EQ(a->VLineWidth, 1);
  // Width + VLineWidth is what a node covers: the super-title covers both leaves exactly.
  EXPECT_EQ(a->Width + a->VLineWidth,
            grid.Leaf(0)->Width + grid.Leaf(0)->VLineWidth + grid.Leaf(1)->Width + grid.Leaf(1)->VLineWidth);
}

TEST(MultiTitleTree, LeavesKnowTheirColumnsAndBands) {
  MultiTitleGrid grid({{u"A|X", 50}, {u"A|Y", 60}, {u"B", 70}});
  vd::TCustomDBGridVd* g = grid.Grid();
  g->SetRowHeights(0, 60);
  g->LayoutChanged();
  ASSERT_EQ(g->LeafFieldArr().size(), 3u);
  TDBGridMultiTitleNodeVd* a = grid.Root()->FirstChild();
  EXPECT_EQ(grid.Root()->NodeType, vd::gmtnRootVd);
  EXPECT_EQ(a->NodeType, vd::gmtnSuperTitleVd);
  EXPECT_EQ(a->Column, nullptr);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(g->LeafFieldArr()[i].Column, g->Columns()->Columns(static_cast<rtl::Integer>(i)));
    EXPECT_EQ(grid.Leaf(i)->Column, g->Columns()->Columns(static_cast<rtl::Integer>(i)));
    EXPECT_EQ(grid.Leaf(i)->NodeType, vd::gmtnColumnTitleVd);
  }
  // A and its leaves each hold one line of the same font; B spans both bands, as tall as the
  // whole header.
  EXPECT_GT(a->Height, g->VTitleMargin());
  EXPECT_EQ(grid.Leaf(0)->Height, a->Height);
  EXPECT_EQ(grid.Leaf(1)->Height, a->Height);
  EXPECT_EQ(grid.Leaf(2)->Height, 2 * a->Height);
  EXPECT_EQ(grid.Root()->Height, 2 * a->Height);
  EXPECT_EQ(grid.Leaf(2)->Parent(), grid.Root());
  EXPECT_EQ(grid.Leaf(0)->GetLevel(), 2);
  // Siblings wrap round to the first.
  EXPECT_EQ(grid.Leaf(0)->NextSibling(), grid.Leaf(1));
  EXPECT_EQ(grid.Leaf(1)->NextSibling(), grid.Leaf(0));
  EXPECT_EQ(grid.Root()->NextSibling(), nullptr);
}

TEST(MultiTitleTree, FollowsTheCaptionsAndSwitchesOff) {
  MultiTitleGrid grid({{u"A|X", 50}, {u"A|Y", 60}});
  vd::TCustomDBGridVd* g = grid.Grid();
  g->LayoutChanged();
  g->Columns()->Columns(1)->Title()->SetCaption(u"B|Y");
  g->LayoutChanged();
  EXPECT_EQ(Shape(grid.Root()), "A:50(X:50),B:60(Y:60)");
  // A one-level header keeps no tree, so no leaf outlives its column.
  g->SetUseMultiTitle(false);
  g->LayoutChanged();
  EXPECT_EQ(grid.Root()->Count(), 0);
  EXPECT_TRUE(g->LeafFieldArr().empty());
  g->SetUseMultiTitle(true);
  g->LayoutChanged();
  EXPECT_EQ(Shape(grid.Root()), "A:50(X:50),B:60(Y:60)");
  // Nor without titles.
  g->SetOptions(g->Options() - vd::TDBGridOptions{vd::dgTitles});
  g->LayoutChanged();
  EXPECT_EQ(grid.Root()->Count(), 0);
  g->SetOptions(g->Options() + vd::TDBGridOptions{vd::dgTitles});
  g->LayoutChanged();
  EXPECT_EQ(grid.Root()->Count(), 2);
  // A row panel shows no levels.
  g->RowPanel()->SetActive(true);
  g->LayoutChanged();
  EXPECT_FALSE(g->IsUseMultiTitle());
  EXPECT_EQ(grid.Root()->Count(), 0);
}

TEST(MultiTitleTree, LeafIndentForSortMarkerAndAlwaysShownFilterButton) {
  MultiTitleGrid grid({{u"A|X", 50}, {u"A|Y", 60}});
  vd::TCustomDBGridVd* g = grid.Grid();
  g->Columns()->Columns(0)->Title()->SetSortMarker(vd::smUpVd);
  g->LayoutChanged();
  EXPECT_EQ(grid.Leaf(0)->WIndent, 16);
  EXPECT_EQ(grid.Leaf(1)->WIndent, 0);

  g->STFilter()->SetVisible(true);
  g->STFilter()->SetLocation(vd::stflInTitleFilterVd);
  g->Columns()->Columns(1)->STFilter()->SetVisible(true);
  const rtl::Integer button = g->Columns()->Columns(1)->Title()->GetFilterButtonAreaWidth();
  ASSERT_GT(button, 0);
  g->STFilter()->SetFilterButtonDrawTime(vd::fbdtAlwaysVd);
  g->LayoutChanged();
  EXPECT_EQ(grid.Leaf(1)->WIndent, button);
  // A button drawn only under the mouse takes no room.
  g->STFilter()->SetFilterButtonDrawTime(vd::fbdtWhenCellHotVd);
  g->LayoutChanged();
  EXPECT_EQ(grid.Leaf(1)->WIndent, 0);
}

// A tree of three loose leaves under the root, for Union on its own.
class UnionTree : public ::testing::Test {
 protected:
  UnionTree() {
    for (int i = 0; i < 3; ++i) {
      Leaves[i] = Tree->AddChild(Tree->Root(), rtl::String(1, static_cast<char16_t>(u'a' + i)), 50, 10 * (i + 1),
                                 vd::naAddChildVd);
      Leaves[i]->VLineWidth = 1;
    }
  }
  rtl::Owned<vd::TDBGridMultiTitleTreeListVd> Tree{
      rtl::Create<vd::TDBGridMultiTitleTreeListVd>(TDBGridMultiTitleNodeVd::StaticClass())};
  TDBGridMultiTitleNodeVd* Leaves[3] = {};
};

TEST_F(UnionTree, ATo_NotInLevel) {
  TDBGridMultiTitleNodeVd* s = Tree->Union(Leaves[0], Leaves[1], u"S", 20);
  // Leaf 0 now hangs under S, leaf 2 under the root.
  try {
    Tree->Union(Leaves[0], Leaves[2], u"T", 20);
    FAIL() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(Utf8(e.Message()), "ATo not in level");
  }
  // Nothing changed on the way.
  EXPECT_EQ(Shape(Tree->Root()), "S:31(a:10,b:20),c:30");
  EXPECT_EQ(s->Height, 20);
  EXPECT_EQ(Leaves[0]->Height, 30);
  // The root shares no level with anything.
  EXPECT_THROW(Tree->Union(Tree->Root(), Tree->Root(), u"R", 20), rtl::Exception);
}

TEST_F(UnionTree, OneNodeAndBackwardRange) {
  Tree->Union(Leaves[1], Leaves[1], u"S", 20);
  EXPECT_EQ(Shape(Tree->Root()), "a:10,S:20(b:20),c:30");
  // An end before the start gathers nothing: the new node stands empty after the end.
  Tree->Union(Leaves[2], Leaves[0], u"E", 20);
  EXPECT_EQ(Shape(Tree->Root()), "a:10,E:-1,S:20(b:20),c:30");
}

}  // namespace
}  // namespace vd_test
