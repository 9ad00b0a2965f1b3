// The bar's assigned-value properties: each follows its default until written, knows when
// it is stored, and returns to its default on RestoreDefaults; and the title's, the same.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/grids/axis/axis_grid_fixture.h"

using rtl::String;
using namespace vd;
using vd_test::TAxisTable;
using vd_test::TTestAxisBarVd;
using vd_test::TTestAxisGridVd;

namespace {

// Puts one bar on field b of an open table. The test bar records in ChangedCalls the AllItems
// value of each change it signals, and the tests clear that list just before the step they want to
// measure.
class AxisBarProps : public ::testing::Test {
 protected:
  AxisBarProps() {
    Table.DataSet->Open();
    Grid->SetDataSource(Table.Source.get());
    Grid->AxisBars()->Clear();
    Bar = Grid->AddBar(u"b");
  }
  // Bars can refer to Table, Lookup and Images, so the grid is freed in the destructor body,
  // before those members are destroyed.
  ~AxisBarProps() override { rtl::Free(Grid); }

  TAxisTable Table;
  TAxisTable Lookup;
  rtl::Owned<gfx::TCustomImageList> Images{rtl::Create<gfx::TCustomImageList>(nullptr)};
  TTestAxisGridVd* Grid = rtl::Create<TTestAxisGridVd>(nullptr);
  // Points into the grid and goes stale when the bars are cleared or the grid is freed; a test
  // that does either must take a new pointer.
  TTestAxisBarVd* Bar = nullptr;
};

// One property: how it is read and written (as a number), what moves its default, its
// flag, its stored test and the change its write signals.
struct TBarPropRow {
  // Also read by the test, which picks the value to write for Font by this name.
  const char* Name;
  TAxisBarVdValue Flag;
  std::function<rtl::Int64(TTestAxisBarVd*)> Read;
  std::function<void(TTestAxisBarVd*, rtl::Int64)> Write;
  // Changes the default from outside the bar's own setter for the property, through the grid, its
  // bar defaults, the field or another setting of the bar. Null when the row has no such step, as
  // for Checkboxes.
  std::function<void(TTestAxisGridVd*, TTestAxisBarVd*)> MoveDefault;
  std::function<bool(TTestAxisBarVd*)> Stored;
  // The stored test is the flag alone (else the flag and a value other than the default).
  bool StoredByFlag;
  // A write of the default value takes the flag (else it leaves the flag alone).
  bool DefaultWriteFlags;
  // The AllItems value of the change a write signals; none for a silent write.
  std::optional<bool> Change;
};

// Expands to two lambdas with a comma between them, so one use fills both Read and Write of a row.
// It works only where the getter is named P and the setter SetP.
#define BAR_BOOL(P) \
  [](TTestAxisBarVd* B) -> rtl::Int64 { return B->P(); }, [](TTestAxisBarVd* B, rtl::Int64 V) { B->Set##P(V != 0); }
// The enumeration travels as a plain number, which lets a single loop handle properties of
// different types.
#define BAR_ENUM(P, T)                                    \
  [](TTestAxisBarVd* B) -> rtl::Int64 { return B->P(); }, \
      [](TTestAxisBarVd* B, rtl::Int64 V) { B->Set##P(static_cast<T>(V)); }
#define BAR_STORED(Test) [](TTestAxisBarVd* B) { return B->Test(); }

// Each row goes through four stages: the default moves and the bar follows, the default value is
// written, a different value is written, and everything is restored. The flag, the stored test and
// the signals are checked along the way as far as each stage concerns them.
TEST_F(AxisBarProps, EachPropertyFollowsItsDefaultUntilWrittenAndComesBackOnRestore) {
  auto defaults = [](TTestAxisGridVd* G) { return G->AxisBarDefValues(); };
  const TBarPropRow rows[] = {
      {"Color", cvColor, BAR_ENUM(Color, gfx::TColor),
       [](TTestAxisGridVd* G, TTestAxisBarVd*) { G->SetColor(gfx::clYellow); }, BAR_STORED(IsColorStored), false, true,
       false},
      {"Font", cvFont, [](TTestAxisBarVd* B) -> rtl::Int64 { return B->Font()->Size(); },
       [](TTestAxisBarVd* B, rtl::Int64 V) {
         // A changed copy is passed to SetFont, so the row exercises the setter and not an
         // in-place edit of the font the bar already shows.
         rtl::Owned<gfx::TFont> font{rtl::Create<gfx::TFont>()};
         font->Assign(B->Font());
         font->SetSize(static_cast<int>(V));
         B->SetFont(font.get());
       },
       [](TTestAxisGridVd* G, TTestAxisBarVd*) { G->Font()->SetSize(G->Font()->Size() + 5); }, BAR_STORED(IsFontStored),
       true, true, false},
      {"Alignment", cvAlignment, BAR_ENUM(Alignment, rtl::TAlignment),
       [](TTestAxisGridVd*, TTestAxisBarVd* B) { B->Field()->SetAlignment(rtl::taCenter); },
       BAR_STORED(IsAlignmentStored), true, true, false},
      {"ReadOnly", cvReadOnly, BAR_BOOL(ReadOnly), [](TTestAxisGridVd* G, TTestAxisBarVd*) { G->SetReadOnly(true); },
       BAR_STORED(IsReadOnlyStored), false, true, false},
      {"ImeMode", cvImeMode, BAR_ENUM(ImeMode, ui::TImeMode),
       [](TTestAxisGridVd* G, TTestAxisBarVd*) { G->SetImeMode(ui::imHanguel); }, BAR_STORED(IsImeModeStored), false,
       false, false},
      {"WordWrap", cvWordWrap, BAR_BOOL(WordWrap), [](TTestAxisGridVd*, TTestAxisBarVd* B) { B->SetFieldName(u"a"); },
       BAR_STORED(IsWordWrapStored), true, true, false},
      {"Checkboxes", cvCheckboxes, BAR_BOOL(Checkboxes), nullptr, BAR_STORED(IsCheckboxesStored), true, true, false},
      {"AlwaysShowEditButton", cvAlwaysShowEditButton, BAR_BOOL(AlwaysShowEditButton),
       [=](TTestAxisGridVd* G, TTestAxisBarVd*) { defaults(G)->SetAlwaysShowEditButton(true); },
       BAR_STORED(IsAlwaysShowEditButtonStored), false, true, false},
      {"EndEllipsis", cvEndEllipsis, BAR_BOOL(EndEllipsis),
       [=](TTestAxisGridVd* G, TTestAxisBarVd*) { defaults(G)->SetEndEllipsis(true); }, BAR_STORED(IsEndEllipsisStored),
       false, true, false},
      {"AutoDropDown", cvAutoDropDown, BAR_BOOL(AutoDropDown),
       [=](TTestAxisGridVd* G, TTestAxisBarVd*) { defaults(G)->SetAutoDropDown(true); },
       BAR_STORED(IsAutoDropDownStored), false, true, std::nullopt},
      {"DblClickNextVal", cvDblClickNextVal, BAR_BOOL(DblClickNextVal),
       [=](TTestAxisGridVd* G, TTestAxisBarVd*) { defaults(G)->SetDblClickNextVal(true); },
       BAR_STORED(IsDblClickNextValStored), false, true, std::nullopt},
      {"ToolTips", cvToolTips, BAR_BOOL(ToolTips),
       [=](TTestAxisGridVd* G, TTestAxisBarVd*) { defaults(G)->SetToolTips(true); }, BAR_STORED(IsToolTipsStored),
       false, true, std::nullopt},
      {"DropDownSizing", cvDropDownSizing, BAR_BOOL(DropDownSizing),
       [=](TTestAxisGridVd* G, TTestAxisBarVd*) { defaults(G)->SetDropDownSizing(true); },
       BAR_STORED(IsDropDownSizingStored), false, true, std::nullopt},
      {"DropDownShowTitles", cvDropDownShowTitles, BAR_BOOL(DropDownShowTitles),
       [=](TTestAxisGridVd* G, TTestAxisBarVd*) { defaults(G)->SetDropDownShowTitles(true); },
       BAR_STORED(IsDropDownShowTitlesStored), false, true, std::nullopt},
      {"Layout", cvLayout, BAR_ENUM(Layout, ui::TTextLayout),
       [=](TTestAxisGridVd* G, TTestAxisBarVd*) { defaults(G)->SetLayout(ui::tlBottom); }, BAR_STORED(IsLayoutStored),
       false, true, false},
      {"HighlightRequired", cvHighlightRequired, BAR_BOOL(HighlightRequired),
       [=](TTestAxisGridVd* G, TTestAxisBarVd*) { defaults(G)->SetHighlightRequired(true); },
       BAR_STORED(IsHighlightRequiredStored), false, true, false},
      {"BiDiMode", cvBiDiMode, BAR_ENUM(BiDiMode, ui::TBiDiMode),
       [](TTestAxisGridVd* G, TTestAxisBarVd*) { G->SetBiDiMode(ui::bdRightToLeft); }, BAR_STORED(IsBiDiModeStored),
       true, true, false},
      {"TextEditing", cvTextEditing, BAR_BOOL(TextEditing),
       [this](TTestAxisGridVd*, TTestAxisBarVd* B) { B->SetImageList(Images.get()); }, BAR_STORED(IsTextEditingStored),
       false, false, false},
  };
  for (const TBarPropRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // Earlier rows changed the grid or its bar defaults, so each row starts on a new grid. Table
    // is not renewed: the centred alignment that the Alignment row sets on field b stays for the
    // rows after it.
    rtl::Free(Grid);
    Grid = rtl::Create<TTestAxisGridVd>(nullptr);
    Grid->SetDataSource(Table.Source.get());
    Bar = Grid->AddBar(u"b");
    // The Alignment row works through the bar's field, and a bar that isn't bound would make the
    // defaults below meaningless.
    ASSERT_EQ(Bar->Field(), Table.Field(u"b"));

    const rtl::Int64 before = row.Read(Bar);
    if (row.MoveDefault) {
      row.MoveDefault(Grid, Bar);
      // Without this check, a MoveDefault that had no effect would go unnoticed and the row would
      // prove nothing about following.
      EXPECT_NE(row.Read(Bar), before) << "the default is followed";
    }
    // Read again after the move. Following a default is not a write, so the flag must still be
    // clear and nothing is stored.
    const rtl::Int64 def = row.Read(Bar);
    EXPECT_FALSE(Bar->AssignedValues().Contains(row.Flag));
    EXPECT_FALSE(row.Stored(Bar));

    Bar->ChangedCalls.clear();
    row.Write(Bar, def);
    EXPECT_EQ(Bar->AssignedValues().Contains(row.Flag), row.DefaultWriteFlags);
    // Three outcomes are possible. Font takes the flag and is stored by the flag alone; Color
    // takes the flag but isn't stored, as its value equals the default; ImeMode ignores the write,
    // so it is neither.
    EXPECT_EQ(row.Stored(Bar), row.DefaultWriteFlags && row.StoredByFlag);

    Bar->ChangedCalls.clear();
    // Any value other than the default will do: Font goes three sizes up, a zero default becomes 1
    // and a non-zero one becomes 0. The name is compared as a std::string because comparing two
    // char pointers would compare addresses.
    const rtl::Int64 other = row.Name == std::string("Font") ? def + 3 : (def == 0 ? 1 : 0);
    row.Write(Bar, other);
    EXPECT_EQ(row.Read(Bar), other);
    EXPECT_TRUE(Bar->AssignedValues().Contains(row.Flag));
    EXPECT_TRUE(row.Stored(Bar));
    // Comparing the whole list checks the count as well as the value: one signal, with the
    // AllItems value given in the row. A row without a value expects no signal at all.
    if (row.Change)
      EXPECT_EQ(Bar->ChangedCalls, std::vector<bool>{*row.Change});
    else
      EXPECT_TRUE(Bar->ChangedCalls.empty());

    Bar->RestoreDefaults();
    // The value comes back to the moved default and not to the one read at the start of the row.
    EXPECT_EQ(row.Read(Bar), def);
    EXPECT_FALSE(Bar->AssignedValues().Contains(row.Flag));
  }
}

TEST_F(AxisBarProps, ADefaultBarWritesAlignmentReadOnlyAndCaptionThroughToTheField) {
  // With its own bars gone, the grid makes default bars for the fields on LayoutChanged. The
  // fixture's Bar is stale from here on, so the test uses the one it fetches.
  Grid->AxisBars()->Clear();
  Grid->LayoutChanged();
  TTestAxisBarVd* bar = Grid->Bar(1);
  // Everything below depends on this being a default bar; a stored bar would keep the values
  // itself.
  ASSERT_FALSE(bar->Stored());
  ASSERT_EQ(bar->Field(), Table.Field(u"b"));
  bar->SetAlignment(rtl::taRightJustify);
  bar->SetReadOnly(true);
  bar->Title()->SetCaption(u"Name");
  EXPECT_EQ(Table.Field(u"b")->Alignment(), rtl::taRightJustify);
  EXPECT_TRUE(Table.Field(u"b")->ReadOnly());
  EXPECT_EQ(Table.Field(u"b")->DisplayLabel(), u"Name");
  EXPECT_EQ(bar->Title()->Caption(), u"Name");
  // The values live in the field and are only read back through the bar, so no flag may be set on
  // the bar.
  EXPECT_TRUE(bar->AssignedValues().Empty());
}

// Cases that should win also get a pick list as a rival, so the result shows precedence and not
// merely that one setting was recognised.
TEST_F(AxisBarProps, TheBarTypeFollowsItsListsInOrder) {
  struct {
    const char* Name;
    // Sets up a fresh bar for the case; the bar is on field b and has no lists yet.
    std::function<void(TTestAxisBarVd*)> Arrange;
    TAxisBarVdType Expected;
  } const cases[] = {
      {"plain", [](TTestAxisBarVd*) {}, ctCommon},
      {"check boxes first",
       [](TTestAxisBarVd* B) {
         B->SetCheckboxes(true);
         B->PickList()->Add(u"x");
       },
       ctCheckboxes},
      {"a list source",
       [this](TTestAxisBarVd* B) {
         B->DropDownBox()->SetListSource(Table.Source.get());
         B->PickList()->Add(u"x");
       },
       ctDataList},
      {"a pick list alone", [](TTestAxisBarVd* B) { B->PickList()->Add(u"x"); }, ctPickList},
      {"a pick list with an empty key list",
       [](TTestAxisBarVd* B) {
         B->PickList()->Add(u"x");
         // Asking for the key list without adding a line must not turn the bar into a key-and-pick
         // bar.
         B->KeyList();
       },
       ctPickList},
      {"keys and picks",
       [](TTestAxisBarVd* B) {
         B->PickList()->Add(u"x");
         B->KeyList()->Add(u"1");
       },
       ctKeyPickList},
      {"keys alone", [](TTestAxisBarVd* B) { B->KeyList()->Add(u"1"); }, ctCommon},
      {"a lookup set up",
       [this](TTestAxisBarVd* B) {
         B->PickList()->Add(u"x");
         // The lookup is set up completely, with its key field, dataset, lookup key and display
         // field, and then outranks the pick list added before it.
         B->LookupParams()->SetKeyFieldNames(u"a");
         B->LookupParams()->SetLookupDataSet(Lookup.DataSet.get());
         B->LookupParams()->SetLookupKeyFieldNames(u"a");
         B->LookupParams()->SetLookupDisplayFieldName(u"b");
       },
       ctLookupField},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets a new bar, because lists left over from the case before would change the
    // type.
    Grid->AxisBars()->Clear();
    TTestAxisBarVd* bar = Grid->AddBar(u"b");
    c.Arrange(bar);
    EXPECT_EQ(bar->GetBarType(), c.Expected);
    bar->DropDownBox()->SetListSource(nullptr);
  }
}

// The default is worked out from the handler: limited without one, not limited with one. A written
// value overrides that until its stored flag is cleared.
TEST_F(AxisBarProps, LimitingTextToListValuesFollowsTheNotInListHandler) {
  Bar->PickList()->Add(u"x");
  Bar->KeyList()->Add(u"1");
  ASSERT_EQ(Bar->GetBarType(), ctKeyPickList);
  EXPECT_TRUE(Bar->LimitTextToListValues());
  Bar->SetOnNotInList([](rtl::TObject*, const String&, bool&) {});
  EXPECT_FALSE(Bar->LimitTextToListValues());
  Bar->SetLimitTextToListValues(true);
  EXPECT_TRUE(Bar->LimitTextToListValuesStored());
  // Dropping the stored flag brings the handler's rule back. The handler is still set, so the
  // answer is false although true was written.
  Bar->SetLimitTextToListValuesStored(false);
  EXPECT_FALSE(Bar->LimitTextToListValues());
}

TEST_F(AxisBarProps, TheTitleFollowsTheGridsTitleDefaultsUntilWritten) {
  TAxisBarTitleVd* title = Bar->Title();
  EXPECT_EQ(title->Color(), Grid->FixedColor());
  EXPECT_EQ(title->Caption(), u"b");
  // No caption has been written, so a new display label on the field shows up in the title at
  // once.
  Table.Field(u"b")->SetDisplayLabel(u"Label");
  EXPECT_EQ(title->Caption(), u"Label");
  Grid->AxisBarDefValues()->Title()->SetAlignment(rtl::taCenter);
  EXPECT_EQ(title->Alignment(), rtl::taCenter);
  EXPECT_FALSE(title->IsAlignmentStored());
  // Writing the value that is already the default takes the flag, but the title is stored only
  // when the value also differs, as the right-justified one does below.
  title->SetAlignment(rtl::taCenter);
  EXPECT_TRUE(Bar->AssignedValues().Contains(cvTitleAlignment));
  EXPECT_FALSE(title->IsAlignmentStored());
  title->SetAlignment(rtl::taRightJustify);
  EXPECT_TRUE(title->IsAlignmentStored());
  Bar->ChangedCalls.clear();
  // Tool tips change silently, whereas the caption that follows signals one change with AllItems
  // false.
  title->SetToolTips(true);
  EXPECT_TRUE(Bar->ChangedCalls.empty());
  title->SetCaption(u"Own");
  EXPECT_EQ(Bar->ChangedCalls, std::vector<bool>{false});
  Grid->TitleFont()->SetSize(20);
  EXPECT_EQ(title->Font()->Size(), 20);
  // A written caption doesn't depend on the field. Once it is restored there is neither a caption
  // nor a field to take one from, so the result is empty.
  Bar->SetFieldName(u"");
  EXPECT_EQ(title->Caption(), u"Own");
  title->RestoreDefaults();
  EXPECT_EQ(title->Caption(), u"");
}

TEST_F(AxisBarProps, TitleRestoreSignalsAllItemsOnlyAfterAFontChange) {
  TAxisBarTitleVd* title = Bar->Title();
  // Changing the font object in place must be noticed as a write, just as if a font had been
  // assigned.
  title->Font()->SetSize(30);
  EXPECT_TRUE(Bar->AssignedValues().Contains(cvTitleFont));
  Bar->ChangedCalls.clear();
  title->RestoreDefaults();
  EXPECT_EQ(Bar->ChangedCalls, std::vector<bool>{true});
  EXPECT_EQ(title->Font()->Size(), Grid->TitleFont()->Size());

  title->SetColor(gfx::clRed);
  // Cleared after the write, so that only the signal from RestoreDefaults is counted. With just a
  // colour to undo, it carries false where the font gave true.
  Bar->ChangedCalls.clear();
  title->RestoreDefaults();
  EXPECT_EQ(Bar->ChangedCalls, std::vector<bool>{false});
}

// The source has a written alignment but no written colour. The target therefore keeps its red and
// takes the centred alignment, while TitleButton gets flagged with the source's value even though
// the source never wrote it.
TEST_F(AxisBarProps, ATitleCopyKeepsTheColourFlagUnlessTheSourceHasOneAndAlwaysTakesTitleButton) {
  TTestAxisBarVd* source = Grid->AddBar(u"a");
  Bar->Title()->SetColor(gfx::clRed);
  source->Title()->SetAlignment(rtl::taCenter);
  Bar->Title()->Assign(source->Title());
  EXPECT_EQ(Bar->Title()->Color(), gfx::clRed);
  EXPECT_TRUE(Bar->AssignedValues().Contains(cvTitleColor));
  EXPECT_EQ(Bar->Title()->Alignment(), rtl::taCenter);
  EXPECT_TRUE(Bar->AssignedValues().Contains(cvTitleButton));
  EXPECT_FALSE(Bar->Title()->TitleButton());
}

}  // namespace
