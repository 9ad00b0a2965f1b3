// The grid's three option sets: their defaults, the ties between them and to the base
// grid's options, the properties written beside them, the indicator column's width and the
// properties older streams carry.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "components/tools/buttons/button_painting.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/line_params.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/color.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/published.h"
#include "platform/rtl/streams.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"

namespace {

using namespace vd;

// Reduces a set to a single integer, so that a whole set can be checked against a literal such as
// 0x0CFD in one expectation.
template <class E>
rtl::Int64 Mask(const rtl::Set<E>& Value) {
  return rtl::detail::OrdinalOf(Value);
}

// The base grid's set is read member by member: bit n of the result stands for the option with
// ordinal n. The loop ends at goRangeSelectVd, so an option declared after it would go unnoticed
// in the comparisons until the bound is moved.
rtl::Int64 BaseMask(TCustomGridVd* Grid) {
  const TGridOptionsVd options = GetGridOptionsVd(Grid);
  rtl::Int64 mask = 0;
  for (int i = 0; i <= goRangeSelectVd; ++i) {
    // The one is widened before the shift, which keeps the shift in 64 bits whatever the ordinal.
    if (options.Contains(static_cast<TGridOptionVd>(i))) mask |= rtl::Int64{1} << i;
  }
  return mask;
}

bool BaseHas(TCustomGridVd* Grid, TGridOptionVd Option) { return GetGridOptionsVd(Grid).Contains(Option); }

// The grid's line parameters, counting how often the empty space's fill is written and how
// deep the writes nest: the option's writer and the fill's writer call each other.
class TSwitchingLineParams : public TDBGridLineParamsVd {
 public:
  explicit TSwitchingLineParams(TCustomDBGridVd* AGrid) : TDBGridLineParamsVd(AGrid) {}
  // An equal write returns before anything is counted, so Writes holds real changes only. Depth is
  // raised for the duration of the inherited writer. If that writer reached the grid, and the grid
  // wrote a different fill back, the inner call would find Depth at 1 and push MaxDepth to 2.
  void SetVertEmptySpaceStyle(TDrawEmptySpaceStyle Value) override {
    if (VertEmptySpaceStyle() == Value) return;
    ++Writes;
    ++Depth;
    MaxDepth = std::max(MaxDepth, Depth);
    TDBGridLineParamsVd::SetVertEmptySpaceStyle(Value);
    --Depth;
  }
  int Writes = 0;
  int Depth = 0;
  // The highest Depth reached. Depth itself is back at 0 after each write, so only this field
  // still shows a nested write once the outer call has returned.
  int MaxDepth = 0;
};

// Makes Loaded callable, so that a test can end loading by hand, and can swap the grid's line
// parameters for the counting ones.
class TOptionsGridVd : public TCustomDBGridVd {
 public:
  explicit TOptionsGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  using TCustomDBGridVd::Loaded;
  TGridLineColorsVd* CreateGridLineColors() override {
    // The choice is made while the grid is being created, before a test holds a pointer to it.
    // That is why the switch is a static member and not one of the grid's own.
    return SwitchingLines ? rtl::Create<TSwitchingLineParams>(this) : TCustomDBGridVd::CreateGridLineColors();
  }
  // Null when the grid was created with SwitchingLines down, because the line parameters are then
  // of the ordinary class.
  TSwitchingLineParams* Lines() const { return dynamic_cast<TSwitchingLineParams*>(GridLineColors()); }
  static inline bool SwitchingLines = false;
};

// A grid on a form over a table of one integer field with Records rows.
class OptionsFixture : public ::testing::Test {
 protected:
  // Fills the table before opening it and binds the grid last, so the grid meets an open dataset
  // with its rows in place. The rows hold 0 up to Records - 1.
  void Open(int Records) {
    DataSet->FieldDefs()->Add(u"num", db::ftInteger);
    for (int r = 0; r < Records; ++r) DataSet->AddRecordData({rtl::Variant(r)});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid->SetDataSource(Source.get());
  }
  // Gives the grid a parent and a size. A test that wants a window handle calls this before
  // HandleNeeded, since a child control's window is made inside its parent's.
  void Place() {
    Form->SetBounds(0, 0, 500, 300);
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 200);
  }

  // The order of the members matters, as they are destroyed from the last to the first. The form
  // goes first and takes the grid it owns along, then the data source, the dataset, the text
  // engine setting and finally the headless platform they all ran on.
  win::headless::THeadless H;
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  // Owned by the form, hence a plain pointer that must not be deleted here.
  TOptionsGridVd* Grid = rtl::Create<TOptionsGridVd>(Form.get());
};

TEST_F(OptionsFixture, ANewGridStartsWithTheDefaultSetsAndBaseOptions) {
  EXPECT_EQ(Mask(Grid->Options()), 0x0CFD);
  EXPECT_EQ(Mask(Grid->OptionsVd()), 0x990061);
  EXPECT_EQ(Grid->IndicatorOptions(), TDBGridVdIndicatorOptions{gioShowRowIndicatorVd});
  // The same 0x1E740 is the starting point of the base masks in the table of the next test. If the
  // defaults change, both places have to follow.
  EXPECT_EQ(BaseMask(Grid), 0x1E740);
}

// --- The edge cases of writing the sets.

struct TOptionsCase {
  const char* Name;
  // The write or writes under test, run on a grid fresh from its constructor. The three fields
  // below hold what the sets and the base grid's mask must be afterwards.
  std::function<void(TCustomDBGridVd*)> Write;
  TDBGridOptions Options;
  TDBGridVdOptions OptionsVd;
  rtl::Int64 Base;
};

TEST_F(OptionsFixture, WritingTheSetsKeepsThemAndTheBaseGridInStep) {
  const TDBGridOptions defaults = DefaultDBGridOptions;
  const TDBGridVdOptions defaultsVd = DefaultDBGridVdOptions;
  // These two members together mirror the single dgColumnResize: it is present exactly when both
  // of them are.
  const TDBGridVdOptions pair{dghColumnResize, dghColumnMove};
  // The base grid's counterparts of the pair. Each bit follows its own member, so one may be set
  // while the other is clear.
  const rtl::Int64 sizingMoving = (1 << goColSizingVd) | (1 << goColMovingVd);
  const std::vector<TOptionsCase> cases = {
      {"row select drops editing and the always-shown editor",
       [](TCustomDBGridVd* G) {
         // Row select and the always-shown editor are asked for in the same write. Row select
         // wins: the expected set gains dgRowSelect alone and loses dgEditing, which was on by
         // default.
         G->SetOptions(G->Options() + TDBGridOptions{dgRowSelect, dgAlwaysShowEditor});
       },
       defaults + TDBGridOptions{dgRowSelect} - TDBGridOptions{dgEditing}, defaultsVd,
       (0x1E740 | (1 << goRowSelectVd)) & ~(1 << goEditingVd)},
      {"no column resizing takes sizing and moving away",
       [](TCustomDBGridVd* G) { G->SetOptions(G->Options() - TDBGridOptions{dgColumnResize}); },
       defaults - TDBGridOptions{dgColumnResize}, defaultsVd - pair, 0x1E740 & ~sizingMoving},
      {"column resizing back gives all four back",
       [](TCustomDBGridVd* G) {
         G->SetOptions(G->Options() - TDBGridOptions{dgColumnResize});
         // Between the two writes the pair and both base bits are gone. Putting the one option
         // back must restore all of them, so the expected values are plainly the defaults.
         G->SetOptions(G->Options() + TDBGridOptions{dgColumnResize});
       },
       defaults, defaultsVd, 0x1E740},
      {"one of the pair off ends column resizing",
       [](TCustomDBGridVd* G) { G->SetOptionsVd(G->OptionsVd() - TDBGridVdOptions{dghColumnMove}); },
       defaults - TDBGridOptions{dgColumnResize}, defaultsVd - TDBGridVdOptions{dghColumnMove},
       0x1E740 & ~(1 << goColMovingVd)},
      {"the pair back brings column resizing back",
       [pair](TCustomDBGridVd* G) {
         G->SetOptionsVd(G->OptionsVd() - pair);
         G->SetOptionsVd(G->OptionsVd() + pair);
       },
       defaults, defaultsVd, 0x1E740},
      {"one of the pair alone brings nothing back",
       [pair](TCustomDBGridVd* G) {
         G->SetOptionsVd(G->OptionsVd() - pair);
         // Only half of the pair returns, so dgColumnResize stays off. The base grid nevertheless
         // gets its sizing bit back, and only goColMovingVd is missing from the expected mask.
         G->SetOptionsVd(G->OptionsVd() + TDBGridVdOptions{dghColumnResize});
       },
       defaults - TDBGridOptions{dgColumnResize}, defaultsVd - TDBGridVdOptions{dghColumnMove},
       0x1E740 & ~(1 << goColMovingVd)},
      {"grid lines off leave the boundary lines off",
       [](TCustomDBGridVd* G) {
         G->SetOptions(G->Options() - TDBGridOptions{dgRowLines, dgColLines});
       },
       defaults - TDBGridOptions{dgRowLines, dgColLines}, defaultsVd,
       0x1E740 & ~((1 << goContraHorzBoundaryLineVd) | (1 << goContraVertBoundaryLineVd))},
      {"row sizing allowed reaches the base grid with the next write",
       [](TCustomDBGridVd* G) {
         G->SetRowSizingAllowed(true);
         // Any write of the options builds the base set anew. Taking dgTabs away clears goTabsVd
         // and must not lose the row sizing bit, which comes from a separate property and not from
         // the options.
         G->SetOptions(G->Options() - TDBGridOptions{dgTabs});
       },
       defaults - TDBGridOptions{dgTabs}, defaultsVd, (0x1E740 | (1 << goRowSizingVd)) & ~(1 << goTabsVd)},
      {"row sizing allowed reaches the base grid at once", [](TCustomDBGridVd* G) { G->SetRowSizingAllowed(true); },
       defaults, defaultsVd, 0x1E740 | (1 << goRowSizingVd)},
      {"row sizing taken back leaves the base grid at once",
       [](TCustomDBGridVd* G) {
         G->SetRowSizingAllowed(true);
         G->SetRowSizingAllowed(false);
       },
       defaults, defaultsVd, 0x1E740},
      {"no extended lines reach the base grid at once",
       [](TCustomDBGridVd* G) { G->SetOptionsVd(G->OptionsVd() - TDBGridVdOptions{dghExtendVertLines}); }, defaults,
       defaultsVd - TDBGridVdOptions{dghExtendVertLines}, 0x1E740 & ~(1 << goExtendVertLinesVd)},
  };
  for (const TOptionsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets its own grid, as otherwise the ties set off by one case would carry over into
    // the next.
    rtl::Owned<TCustomDBGridVd> grid(rtl::Create<TCustomDBGridVd>(nullptr));
    c.Write(grid.get());
    EXPECT_EQ(Mask(grid->Options()), Mask(c.Options));
    EXPECT_EQ(Mask(grid->OptionsVd()), Mask(c.OptionsVd));
    // The base mask is compared whole, so a bit that changes without being expected fails the case
    // just as a missing one does.
    EXPECT_EQ(BaseMask(grid.get()), c.Base);
  }
}

// Without grid lines the boundary lines are off in the base grid, as the table above expects. The
// line parameters' GridBoundaries is a second source for them and must be enough by itself.
TEST_F(OptionsFixture, GridBoundariesDrawTheBoundaryLinesWithoutGridLines) {
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgRowLines, dgColLines});
  auto* lines = dynamic_cast<TDBAxisGridLineParamsVd*>(Grid->GridLineColors());
  ASSERT_NE(lines, nullptr);
  lines->SetGridBoundaries(true);
  // The options are the same as before and only the line parameters have changed. ApplyOptions is
  // therefore called directly, to derive the base options again from an unchanged set.
  Grid->ApplyOptions(Grid->Options());
  EXPECT_TRUE(BaseHas(Grid, goContraHorzBoundaryLineVd));
  EXPECT_TRUE(BaseHas(Grid, goContraVertBoundaryLineVd));
}

// Covers three degrees of write: an equal set, a changed set that has no bearing on the layout,
// and a changed set that must lay the grid out exactly once more.
TEST(DBGridOptions, AnEqualWriteChangesNothing) {
  vd_test::TColumnsGridFixture f(2);
  const int before = f.Grid->LayoutChanges;
  f.Grid->SetOptions(f.Grid->Options());
  f.Grid->SetOptionsVd(f.Grid->OptionsVd());
  f.Grid->SetIndicatorOptions(f.Grid->IndicatorOptions());
  EXPECT_EQ(f.Grid->LayoutChanges, before);
  f.Grid->SetOptions(f.Grid->Options() - TDBGridOptions{dgConfirmDelete});
  EXPECT_EQ(f.Grid->LayoutChanges, before) << "not an option the layout follows";
  f.Grid->SetOptions(f.Grid->Options() - TDBGridOptions{dgTitles});
  EXPECT_EQ(f.Grid->LayoutChanges, before + 1);
}

// --- Invariants after sequences of writes.

enum TTarget { tOptions, tOptionsVd, tIndicator };
struct TWrite {
  TTarget Target;
  // An ordinal in the enumeration that Target selects. The three option types share this one int,
  // and Apply casts it back, so Target and Member must belong together.
  int Member;
  bool On;
};
struct TSequence {
  const char* Name;
  // When set, the writes happen under csLoading and the sets are checked only after Loaded has
  // run.
  bool Loading;
  std::vector<TWrite> Writes;
};

// Reads the current set, changes one member and writes the whole set back. Each step thus builds
// on what the ties made of the earlier ones, as a user's code would, and not on the set as it was
// first asked for.
void Apply(TCustomDBGridVd* Grid, const TWrite& W) {
  switch (W.Target) {
    case tOptions: {
      TDBGridOptions s = Grid->Options();
      W.On ? s.Include(static_cast<TDBGridOption>(W.Member)) : s.Exclude(static_cast<TDBGridOption>(W.Member));
      Grid->SetOptions(s);
      break;
    }
    case tOptionsVd: {
      TDBGridVdOptions s = Grid->OptionsVd();
      W.On ? s.Include(static_cast<TDBGridVdOption>(W.Member)) : s.Exclude(static_cast<TDBGridVdOption>(W.Member));
      Grid->SetOptionsVd(s);
      break;
    }
    case tIndicator: {
      TDBGridVdIndicatorOptions s = Grid->IndicatorOptions();
      W.On ? s.Include(static_cast<TDBGridVdIndicatorOption>(W.Member))
           : s.Exclude(static_cast<TDBGridVdIndicatorOption>(W.Member));
      Grid->SetIndicatorOptions(s);
      break;
    }
  }
}

// The ties that must hold whenever the grid is not loading. The numbers in the messages name the
// rule, so a failure in a long sequence shows at once which of the four broke.
void ExpectInvariants(TCustomDBGridVd* Grid) {
  const TDBGridOptions o = Grid->Options();
  const TDBGridVdOptions e = Grid->OptionsVd();
  const TDBGridVdIndicatorOptions i = Grid->IndicatorOptions();
  EXPECT_EQ(o.Contains(dgIndicator), i.Contains(gioShowRowIndicatorVd)) << "1: the indicator";
  EXPECT_EQ(e.Contains(dghShowRecNo), i.Contains(gioShowRecNoVd)) << "2: the record numbers";
  // Both halves are needed: with dghColumnResize on and dghColumnMove off, dgColumnResize has to
  // be off. The two checks after this one hold each half to its own base option.
  EXPECT_EQ(o.Contains(dgColumnResize), e.Contains(dghColumnResize) && e.Contains(dghColumnMove)) << "3: resizing";
  EXPECT_EQ(BaseHas(Grid, goColSizingVd), e.Contains(dghColumnResize)) << "3: base sizing";
  EXPECT_EQ(BaseHas(Grid, goColMovingVd), e.Contains(dghColumnMove)) << "3: base moving";
  if (o.Contains(dgRowSelect)) {
    EXPECT_FALSE(o.Contains(dgEditing)) << "4: row select";
    EXPECT_FALSE(o.Contains(dgAlwaysShowEditor)) << "4: row select";
  }
}

TEST_F(OptionsFixture, TheInvariantsHoldAfterEverySequenceOfWrites) {
  const std::vector<TSequence> sequences = {
      {"indicator off through Options", false, {{tOptions, dgIndicator, false}}},
      {"indicator off through IndicatorOptions", false, {{tIndicator, gioShowRowIndicatorVd, false}}},
      {"record numbers on through OptionsVd", false, {{tOptionsVd, dghShowRecNo, true}}},
      {"record numbers on and off again through both sides",
       false,
       {{tIndicator, gioShowRecNoVd, true}, {tOptionsVd, dghShowRecNo, false}}},
      {"resizing off, one of the pair back, resizing on",
       false,
       {{tOptions, dgColumnResize, false}, {tOptionsVd, dghColumnMove, true}, {tOptions, dgColumnResize, true}}},
      {"one of the pair off, then the other off and on",
       false,
       {{tOptionsVd, dghColumnResize, false}, {tOptionsVd, dghColumnMove, false}, {tOptionsVd, dghColumnMove, true}}},
      {"row select with always-shown editor, then editing asked for again",
       false,
       {{tOptions, dgAlwaysShowEditor, true}, {tOptions, dgRowSelect, true}, {tOptions, dgEditing, true}}},
      {"loading: resizing off alone", true, {{tOptions, dgColumnResize, false}}},
      {"loading: one of the pair off alone", true, {{tOptionsVd, dghColumnMove, false}}},
      {"loading: both sides off", true, {{tOptions, dgColumnResize, false}, {tOptionsVd, dghColumnResize, false}}},
      {"loading: the pair off, then resizing off and on",
       true,
       {{tOptionsVd, dghColumnResize, false},
        {tOptionsVd, dghColumnMove, false},
        {tOptions, dgColumnResize, false},
        {tOptions, dgColumnResize, true}}},
      {"loading: indicator and record numbers from the indicator options",
       true,
       {{tIndicator, gioShowRowIndicatorVd, false}, {tIndicator, gioShowRecNoVd, true}}},
      {"loading: row select", true, {{tOptions, dgRowSelect, true}}},
  };
  for (const TSequence& s : sequences) {
    SCOPED_TRACE(s.Name);
    rtl::Owned<TOptionsGridVd> grid(rtl::Create<TOptionsGridVd>(nullptr));
    // Under csLoading the sets are stored without being brought into line, so that properties can
    // arrive in any order.
    if (s.Loading) grid->IncludeState(rtl::csLoading);
    for (const TWrite& w : s.Writes) {
      Apply(grid.get(), w);
      // Checked after each write and not just at the end, since a later write could repair what an
      // earlier one had broken.
      if (!s.Loading) ExpectInvariants(grid.get());
    }
    // Loaded is what reconciles the sets, so the check that follows would be premature without it.
    if (s.Loading) grid->Loaded();
    ExpectInvariants(grid.get());
  }
}

// Follows one contradictory state through loading: dgColumnResize is on while half of its pair is
// off. Loaded settles it in favour of dgColumnResize.
TEST_F(OptionsFixture, TheEndOfLoadingPutsTheResizePairBackUnderResizing) {
  Grid->IncludeState(rtl::csLoading);
  Grid->SetOptionsVd(Grid->OptionsVd() - TDBGridVdOptions{dghColumnMove});
  // While loading nothing is reconciled.
  EXPECT_TRUE(Grid->Options().Contains(dgColumnResize));
  // The base grid has not followed the write of OptionsVd either; it still allows moving.
  EXPECT_TRUE(BaseHas(Grid, goColMovingVd));
  // An unrelated option is written to make the grid build its base set while it is still loading.
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgTabs});
  EXPECT_FALSE(BaseHas(Grid, goColSizingVd)) << "the base set is built without sizing and moving";
  Grid->Loaded();
  // dgColumnResize was still in the options, so the missing dghColumnMove is put back and the set
  // equals the default again.
  EXPECT_EQ(Mask(Grid->OptionsVd()), Mask(DefaultDBGridVdOptions));
  EXPECT_TRUE(BaseHas(Grid, goColSizingVd));
  EXPECT_TRUE(BaseHas(Grid, goColMovingVd));
  EXPECT_FALSE(Grid->ComponentState().Contains(rtl::csLoading));
}

// --- The empty space's fill and the extended vertical lines.

TEST_F(OptionsFixture, ExtendedLinesSwitchTheEmptySpaceFillBothWaysWithoutALoop) {
  // Raised only around the creation, because the grid makes its line parameters then. Lowering it
  // right afterwards keeps later grids on the ordinary class.
  TOptionsGridVd::SwitchingLines = true;
  rtl::Owned<TOptionsGridVd> grid(rtl::Create<TOptionsGridVd>(nullptr));
  TOptionsGridVd::SwitchingLines = false;
  TSwitchingLineParams* lines = grid->Lines();
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->VertEmptySpaceStyle(), dessGradiendVd);

  // From the grid's side.
  grid->SetOptionsVd(grid->OptionsVd() - TDBGridVdOptions{dghExtendVertLines});
  EXPECT_EQ(lines->VertEmptySpaceStyle(), dessNonVd);
  EXPECT_FALSE(BaseHas(grid.get(), goExtendVertLinesVd));
  // Turning the option on from the grid's side brings the gradient back, which is also the fill a
  // new grid starts with.
  grid->SetOptionsVd(grid->OptionsVd() + TDBGridVdOptions{dghExtendVertLines});
  EXPECT_EQ(lines->VertEmptySpaceStyle(), dessGradiendVd);
  EXPECT_TRUE(BaseHas(grid.get(), goExtendVertLinesVd));
  // One write to no fill and one back to the gradient. An extra count would mean that the two
  // writers had answered each other with differing values.
  EXPECT_EQ(lines->Writes, 2);

  // From the line parameters' side.
  lines->SetVertEmptySpaceStyle(dessNonVd);
  // Now the fill is the cause and the option the effect: no fill switches the extended lines off,
  // and a visible fill switches them on again.
  EXPECT_FALSE(grid->OptionsVd().Contains(dghExtendVertLines));
  EXPECT_FALSE(BaseHas(grid.get(), goExtendVertLinesVd));
  lines->SetVertEmptySpaceStyle(dessSolidVd);
  EXPECT_TRUE(grid->OptionsVd().Contains(dghExtendVertLines));
  EXPECT_TRUE(BaseHas(grid.get(), goExtendVertLinesVd));
  // The option's writer turns the fill to the gradient only when there is none. Here the solid
  // fill is what brought the option back, and it must survive that.
  EXPECT_EQ(lines->VertEmptySpaceStyle(), dessSolidVd) << "a solid fill stays solid";
  EXPECT_EQ(lines->Writes, 4);
  EXPECT_EQ(lines->MaxDepth, 1) << "no write of the fill came back through the grid";
}

// While loading, a fill that was set explicitly may not be overwritten merely because the option
// is written after it. The three steps try solid with the option going off, no fill with it coming
// on, and the gradient with it going off; only the last changes the fill.
TEST_F(OptionsFixture, WhileLoadingOnlyTheGradientFillGoesWithTheExtendedLines) {
  auto* lines = dynamic_cast<TDBAxisGridLineParamsVd*>(Grid->GridLineColors());
  ASSERT_NE(lines, nullptr);
  Grid->IncludeState(rtl::csLoading);
  lines->SetVertEmptySpaceStyle(dessSolidVd);
  Grid->SetOptionsVd(Grid->OptionsVd() - TDBGridVdOptions{dghExtendVertLines});
  EXPECT_EQ(lines->VertEmptySpaceStyle(), dessSolidVd);
  lines->SetVertEmptySpaceStyle(dessNonVd);
  Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghExtendVertLines});
  EXPECT_EQ(lines->VertEmptySpaceStyle(), dessNonVd);
  lines->SetVertEmptySpaceStyle(dessGradiendVd);
  Grid->SetOptionsVd(Grid->OptionsVd() - TDBGridVdOptions{dghExtendVertLines});
  EXPECT_EQ(lines->VertEmptySpaceStyle(), dessNonVd);
}

// --- The simple properties.

TEST(DBGridOptions, TooManyFrozenColumnsRaiseAndNegativeCountsAreIgnored) {
  vd_test::TColumnsGridFixture f(3, true);
  // Three data columns make 2 the largest frozen count that is accepted, as the count must be less
  // than the number of columns.
  ASSERT_EQ(f.Grid->ColCount() - f.Grid->IndicatorOffset(), 3);
  f.Grid->SetFrozenCols(2);
  EXPECT_EQ(f.Grid->FrozenCols(), 2);
  // Caught by hand and not with EXPECT_THROW, because the message is part of what is checked.
  try {
    f.Grid->SetFrozenCols(3);
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidGridOperationVd& e) {
    EXPECT_EQ(e.Message(), u"Frozen column count must be less than scrollable column count");
  }
  // The refused write must leave the earlier count in place.
  EXPECT_EQ(f.Grid->FrozenCols(), 2);

  const int layouts = f.Grid->LayoutChanges;
  f.Grid->SetFrozenCols(-1);
  f.Grid->SetFooterRowCount(-1);
  // Zero is already the footer row count, so this is an equal write; the negative values before it
  // are dropped without an exception. None of the three may lay the grid out.
  f.Grid->SetFooterRowCount(0);
  EXPECT_EQ(f.Grid->FrozenCols(), 2);
  EXPECT_EQ(f.Grid->FooterRowCount(), 0);
  EXPECT_EQ(f.Grid->LayoutChanges, layouts);
  f.Grid->SetFooterRowCount(2);
  EXPECT_EQ(f.Grid->FooterRowCount(), 2);
  EXPECT_EQ(f.Grid->LayoutChanges, layouts + 1);
}

TEST(DBGridOptions, AFooterRowCountNoScreenCouldShowIsRefused) {
  vd_test::TColumnsGridFixture f(3, true);
  f.Grid->SetFooterRowCount(2);
  // 1025 is the first count beyond the limit, and the largest integer covers the far end of the
  // range. After each refusal the earlier count of 2 must still stand.
  for (rtl::Integer count : {rtl::Integer{1025}, rtl::Integer{1000000}, std::numeric_limits<rtl::Integer>::max()}) {
    SCOPED_TRACE(count);
    try {
      f.Grid->SetFooterRowCount(count);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGridOperationVd& e) {
      EXPECT_EQ(e.Message(), u"Footer row count must not exceed 1024");
    }
    EXPECT_EQ(f.Grid->FooterRowCount(), 2);
  }
  // The limit itself is allowed.
  f.Grid->SetFooterRowCount(1024);
  EXPECT_EQ(f.Grid->FooterRowCount(), 1024);
}

// A dataset that offers its in-memory table only once the test says so.
class TLateMemTableDataSet : public vd_test::TMemTableDataSet {
 public:
  explicit TLateMemTableDataSet(rtl::TComponent* AOwner) : vd_test::TMemTableDataSet(AOwner) {}
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override {
    // Only the request for the in-memory table is turned away, and only while Offers is down.
    // Other interfaces are answered as usual, so the dataset stays usable meanwhile.
    if (IID == db::IID_IMemTableVd && !Offers) return rtl::E_NOINTERFACE;
    return vd_test::TMemTableDataSet::QueryInterface(IID, Obj);
  }
  bool Offers = false;
};

class DBGridFooterRowCount : public vd_test::TMemTableGridTest<TCustomDBGridVd, TLateMemTableDataSet> {};

TEST_F(DBGridFooterRowCount, TheCountAsksTheDatasetForItsTableAgain) {
  // The grid was bound while the dataset still refused, so it holds no table. Raising Offers does
  // not notify the grid; the write of the footer row count is what makes it ask again.
  EXPECT_EQ(Grid->IntMemTable(), nullptr);
  Data->Offers = true;
  Grid->SetFooterRowCount(1);
  // The cast turns the dataset's pointer into a pointer to its interface part, which is what the
  // grid holds and need not be the same address.
  EXPECT_EQ(Grid->IntMemTable(), static_cast<IMemTableVd*>(Data.get()));
}

TEST_F(DBGridFooterRowCount, TheCountMeasuresTheGroupingsFootersAgain) {
  Data->Offers = true;
  Grid->SetTryUseMemTableInt(false);
  // Switching the use of the table off and on lets the grid take up the table that the dataset now
  // offers; grouping depends on it.
  Grid->SetTryUseMemTableInt(true);
  Group(1);
  TGridDataGroupFooterVd* footer = Grid->DataGrouping()->Footers()->Add();
  footer->SetVisible(true);
  const rtl::Integer text = Grid->Canvas()->TextHeight(u"Wg");
  Grid->FooterParams()->SetRowLines(1);
  // Line count and height add up: one line of text plus 30 pixels. Both are set before the footer
  // row count, whose write must then measure the grouping's footer with them.
  Grid->FooterParams()->SetRowHeight(30);
  Grid->SetFooterRowCount(1);
  EXPECT_EQ(footer->AutoCalcHeight(), text + 30 + Grid->GridLineWidth());
  // The grouping's footer row stands above the column footer.
  EXPECT_EQ(Grid->RowHeights(Grid->RowCount()), footer->AutoCalcHeight());
}

// The grid has neither stored columns nor data here, so there is no column count to hold the 5
// against.
TEST_F(OptionsFixture, FrozenColumnsAreTakenUncheckedWhileNothingFixesTheColumns) {
  Grid->SetFrozenCols(5);
  EXPECT_EQ(Grid->FrozenCols(), 5);
}

TEST(DBGridOptions, StoredColumnsCheckTheFrozenCountExceptWhileLoading) {
  vd_test::TColumnsGridFixture f(2);  // stored columns, no data
  // With two stored columns a count of 2 is not less than the number of columns. The same check is
  // skipped under csLoading, where even 7 is taken.
  EXPECT_THROW(f.Grid->SetFrozenCols(2), EInvalidGridOperationVd);
  f.Grid->IncludeState(rtl::csLoading);
  f.Grid->SetFrozenCols(7);
  EXPECT_EQ(f.Grid->FrozenCols(), 7);
}

TEST(DBGridOptions, TogglingTheIndicatorKeepsTheSameDataColumnCurrent) {
  vd_test::TColumnsGridFixture f(4);
  // Col counts the indicator column as 0, so 3 is the third data column. Without the indicator the
  // same column has index 2, and the grid must shift Col both ways to stay on it.
  f.Grid->SetCol(3);
  f.Grid->SetIndicatorOptions({});
  EXPECT_FALSE(f.Grid->Options().Contains(dgIndicator));
  EXPECT_EQ(f.Grid->Col(), 2);
  f.Grid->SetIndicatorOptions({gioShowRowIndicatorVd});
  EXPECT_TRUE(f.Grid->Options().Contains(dgIndicator));
  EXPECT_EQ(f.Grid->Col(), 3);
}

TEST_F(OptionsFixture, SelectedRowsGoWithMultiSelectAndWithTheDataSource) {
  Open(3);
  // The data link tells the list once the grid's data binding reacts to it.
  Grid->SelectedRows()->SetLinkActive(true);
  Grid->SetOptions(Grid->Options() + TDBGridOptions{dgMultiSelect});
  Grid->SelectedRows()->SetCurrentRowSelected(true);
  ASSERT_EQ(Grid->SelectedRows()->Count(), 1);
  // A write that leaves dgMultiSelect alone must not clear the selection; only taking that option
  // out does.
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgConfirmDelete});
  EXPECT_EQ(Grid->SelectedRows()->Count(), 1) << "multi-select stays";
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgMultiSelect});
  EXPECT_EQ(Grid->SelectedRows()->Count(), 0);
  EXPECT_EQ(Grid->SelectionVd()->SelectionType(), gstNon);

  // Selects a row once more, so that dropping the data source has something to clear.
  Grid->SetOptions(Grid->Options() + TDBGridOptions{dgMultiSelect});
  Grid->SelectedRows()->SetCurrentRowSelected(true);
  ASSERT_EQ(Grid->SelectedRows()->Count(), 1);
  Grid->SetDataSource(nullptr);
  EXPECT_EQ(Grid->SelectedRows()->Count(), 0);
  EXPECT_EQ(Grid->DataSource(), nullptr);
}

TEST(DBGridOptions, ATitleFontRelaysTheGridOnlyWithTitles) {
  vd_test::TColumnsGridFixture f(2);
  rtl::Owned<gfx::TFont> font(rtl::Create<gfx::TFont>());
  font->SetSize(14);
  int layouts = f.Grid->LayoutChanges;
  f.Grid->SetTitleFont(font.get());
  EXPECT_EQ(f.Grid->TitleFont()->Size(), 14);
  EXPECT_GT(f.Grid->LayoutChanges, layouts);
  f.Grid->SetOptions(f.Grid->Options() - TDBGridOptions{dgTitles});
  // Taken anew, because removing the titles is itself a layout change and would otherwise be
  // counted against the font.
  layouts = f.Grid->LayoutChanges;
  font->SetSize(15);
  f.Grid->SetTitleFont(font.get());
  EXPECT_EQ(f.Grid->TitleFont()->Size(), 15);
  EXPECT_EQ(f.Grid->LayoutChanges, layouts);
}

// --- The indicator column's width.

struct TWidthCase {
  int Records;
  bool Indicator;
  rtl::Integer RecNoArea;
};

// The area is the digits of the record count at 7 pixels each, plus 2 beside the indicator or 4
// without it, and never below 11. Ten records give 14 + 2 = 16 or 14 + 4 = 18; nine give 7 + 2 =
// 9, which is raised to 11.
TEST(DBGridOptions, TheRecordNumbersTakeAZeroPerDigitAndAtLeastTheIndicatorMark) {
  // Every character of the fixed-metrics engine is 7 pixels wide.
  const std::vector<TWidthCase> cases = {
      {0, true, 11},  {9, true, 11},  {10, true, 7 * 2 + 2},  {1234, true, 7 * 4 + 2},
      {0, false, 11}, {9, false, 11}, {10, false, 7 * 2 + 4}, {1234, false, 7 * 4 + 4},
  };
  for (const TWidthCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Records) + (c.Indicator ? " with the indicator" : " without it"));
    win::headless::THeadless h;
    gfx::TTextEngineSaver engine(gfx::FixedTextEngine());
    rtl::Owned<db::TMemoryDataSet> data(rtl::Create<db::TMemoryDataSet>(nullptr));
    rtl::Owned<db::TDataSource> source(rtl::Create<db::TDataSource>(nullptr));
    data->FieldDefs()->Add(u"num", db::ftInteger);
    for (int r = 0; r < c.Records; ++r) data->AddRecordData({rtl::Variant(r)});
    source->SetDataSet(data.get());
    data->Open();
    rtl::Owned<TOptionsGridVd> grid(rtl::Create<TOptionsGridVd>(nullptr));
    grid->SetDataSource(source.get());
    TDBGridVdIndicatorOptions indicator{gioShowRecNoVd};
    if (c.Indicator) indicator.Include(gioShowRowIndicatorVd);
    // Written after the data is bound, so the width kept by this write is measured with the
    // records in view.
    grid->SetIndicatorOptions(indicator);
    EXPECT_EQ(grid->DefaultCalcIndicatorRowNumAreaWidth(), c.RecNoArea);
    // The indicator mark adds its own 11. For 1234 records that makes 11 + 30 = 41 with the mark
    // and 32 without it.
    EXPECT_EQ(grid->CalcIndicatorColWidth(), (c.Indicator ? 11 : 0) + c.RecNoArea);
    EXPECT_EQ(grid->RecNoTextWidth(), grid->CalcIndicatorColWidth()) << "kept when the options were written";
    EXPECT_EQ(grid->RowselCheckboxesWidth(), 0);
  }
}

TEST_F(OptionsFixture, RowSelectCheckBoxesTakeRoomOnlyWithAWindow) {
  Open(3);
  EXPECT_EQ(Grid->CalcIndicatorColWidth(), 11);
  Grid->SetIndicatorOptions({gioShowRowIndicatorVd, gioShowRowselCheckboxesVd});
  // The check box option is already on, but without a window it adds nothing to the width.
  EXPECT_FALSE(Grid->HandleAllocated());
  EXPECT_EQ(Grid->CalcIndicatorColWidth(), 11);
  EXPECT_EQ(Grid->RowselCheckboxesWidth(), 0);

  Place();
  Grid->HandleNeeded();
  ASSERT_TRUE(Grid->HandleAllocated());
  // The room for a check box is its cell's width plus 7 pixels. The cell's width is asked for and
  // not written as a number, and the next line makes sure it is not zero, which would weaken the
  // checks.
  const rtl::Integer box = 7 + CheckBoxCellSizeVd().cx;
  ASSERT_GT(CheckBoxCellSizeVd().cx, 0);
  EXPECT_EQ(Grid->CalcIndicatorColWidth(), 11 + box);
  EXPECT_EQ(Grid->RowselCheckboxesWidth(), box);
  // Making the window pushed the widths, the indicator's with the box among them.
  EXPECT_EQ(Grid->RecNoTextWidth(), 11 + box);
  // The width kept and the width calculated now agree, so there is nothing left to update.
  EXPECT_FALSE(Grid->CheckIndicatorColWidthChanged());

  Grid->SetIndicatorOptions({gioShowRecNoVd, gioShowRowselCheckboxesVd});
  // Three records have one digit: 7 + 4 = 11 without the indicator, which is just the least width.
  EXPECT_EQ(Grid->CalcIndicatorColWidth(), 11 + box) << "record-number area (least 11) and the box";
  Grid->SetIndicatorOptions({gioShowRowIndicatorVd});
  EXPECT_EQ(Grid->CalcIndicatorColWidth(), 11);
  EXPECT_EQ(Grid->RowselCheckboxesWidth(), 0);
}

// --- The properties older streams carry.

rtl::String StreamText(rtl::TMemoryStream& Stream) {
  const auto* bytes = static_cast<const char*>(Stream.Memory());
  const std::string text(bytes, bytes + Stream.Size());
  rtl::String result;
  // Each byte becomes one character, so property names can be searched for although the stream is
  // binary. Going through unsigned char keeps bytes from 0x80 up from being sign-extended into
  // other characters.
  for (char ch : text) result += static_cast<char16_t>(static_cast<unsigned char>(ch));
  return result;
}

// A stream of the grid with the five older properties, FooterColor written as Footer does.
void WriteLegacyStream(rtl::TMemoryStream& Stream, const std::function<void(rtl::TWriter&)>& Footer) {
  rtl::TWriter writer(&Stream);
  writer.WriteSignature();
  // Signature, prefix, class name and component name come first, then the properties as pairs of
  // name and value. The order is that of the stream format and cannot be changed.
  writer.WritePrefix({}, 0);
  writer.WriteStr(u"TCustomDBGridVd");
  writer.WriteStr(u"Legacy");
  writer.WriteStr(u"VTitleMargin");
  writer.WriteInteger(rtl::Integer{4});
  writer.WriteStr(u"UseMultiTitle");
  writer.WriteBoolean(true);
  writer.WriteStr(u"TitleHeight");
  writer.WriteInteger(rtl::Integer{30});
  writer.WriteStr(u"TitleLines");
  writer.WriteInteger(rtl::Integer{2});
  writer.WriteStr(u"FooterColor");
  Footer(writer);
  // The first end closes the list of properties, the second the empty list of child components.
  // Both are needed for the reader to find the end of the component.
  writer.WriteListEnd();
  writer.WriteListEnd();
}

TEST_F(OptionsFixture, OlderStreamsAreReadThroughTodaysPropertiesAndNeverWrittenAgain) {
  const std::vector<std::pair<const char*, std::function<void(rtl::TWriter&)>>> footers = {
      {"identifier", [](rtl::TWriter& W) { W.WriteIdent(u"clRed"); }},
      {"integer", [](rtl::TWriter& W) { W.WriteInteger(rtl::Integer{0x0000FF}); }},
  };
  for (const auto& [name, footer] : footers) {
    SCOPED_TRACE(name);
    rtl::TMemoryStream stream;
    WriteLegacyStream(stream, footer);
    // Writing left the position at the end, so the stream is rewound before it is read.
    stream.SetPosition(0);
    rtl::Owned<TOptionsGridVd> grid(rtl::Create<TOptionsGridVd>(nullptr));
    rtl::ReadComponent(&stream, grid.get());
    EXPECT_EQ(grid->VTitleMargin(), 4);
    EXPECT_TRUE(grid->UseMultiTitle());
    EXPECT_TRUE(grid->TitleParams()->MultiTitle());
    EXPECT_EQ(grid->TitleHeight(), 30);
    EXPECT_EQ(grid->TitleLines(), 2);
    // The older properties and the title parameters are two views of the same values, so what was
    // read through one must show through the other.
    EXPECT_EQ(grid->TitleParams()->RowHeight(), 30);
    EXPECT_EQ(grid->TitleParams()->VTitleMargin(), 4);
    EXPECT_EQ(grid->FooterParams()->Color(), gfx::clRed);
    // Loaded ran: the options were reconciled and loading ended.
    EXPECT_FALSE(grid->ComponentState().Contains(rtl::csLoading));

    rtl::TMemoryStream written;
    rtl::WriteComponent(&written, grid.get());
    const rtl::String text = StreamText(written);
    // What they set lives under the title and footer parameters now, which may write it
    // there; the grid itself writes none of the five.
    const auto count = [&](const rtl::String& Name) {
      int n = 0;
      // The search resumes one character after each hit, so no occurrence is passed over.
      for (auto at = text.find(Name); at != rtl::String::npos; at = text.find(Name, at + 1)) ++n;
      return n;
    };
    for (const char16_t* property :
         {u"VTitleMargin", u"UseMultiTitle", u"TitleHeight", u"TitleLines", u"FooterColor"}) {
      // The bare name is also found inside its qualified form, so the two counts are equal exactly
      // when no occurrence lacks the TitleParams prefix. A property that is not written at all
      // gives 0 on both sides and passes too.
      EXPECT_EQ(count(property), count(rtl::String(u"TitleParams.") + property)) << rtl::StringToUtf8(property);
    }
  }
}

TEST_F(OptionsFixture, AnUnknownFooterColourNameIsAReadError) {
  rtl::TMemoryStream stream;
  WriteLegacyStream(stream, [](rtl::TWriter& W) { W.WriteIdent(u"clNoSuchColour"); });
  stream.SetPosition(0);
  rtl::Owned<TOptionsGridVd> grid(rtl::Create<TOptionsGridVd>(nullptr));
  // A name that stands for no colour must stop the reading with an error and not quietly leave
  // some other colour in place.
  EXPECT_THROW(rtl::ReadComponent(&stream, grid.get()), rtl::EReadError);
}

}  // namespace
