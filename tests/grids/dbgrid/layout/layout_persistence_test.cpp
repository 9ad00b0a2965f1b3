/*
 * Checks that a data grid's column order, widths, sort markers, visibility, drop-down sizes,
 * filter texts, row height and search panel options survive being written to an INI file, the
 * registry or a tree of named settings. The round-trip tests set a layout, save it, change the
 * grid and restore, then compare snapshots; others feed hand-written values to the restoring code
 * to pin down how incomplete or unusable input is treated. A fixture builds one form, one grid and
 * one table for each test. An in-memory INI store and a grid subclass add callbacks that run in
 * the middle of a restore, so a test can observe the grid's state there or make the reading fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "components/base/settings_keeper.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/layout/layout_restore.h"
#include "grids/dbgrid/layout/layout_store_options.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "platform/sys/ini_file.h"
#include "platform/sys/reg_ini_file.h"
#include "platform/sys/registry_store.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/platform/ui/app_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using rtl::String;
using vd::TColumnVd;
using vd::TSettingsKeeperVd;

// The class name matters: registry sections start with it, as in TOrdersFormGrid1, while the
// instance name OrdersForm set by the fixture does not appear in them.
class TOrdersForm : public ui::TForm {
  RTL_CLASS(TOrdersForm, ui::TForm)
 public:
  explicit TOrdersForm(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
};

// A grid that lets a test look at, or break into, the reading of each keeper column.
class TLayoutGridVd : public vd::TCustomDBGridVd {
  RTL_CLASS(TLayoutGridVd, vd::TCustomDBGridVd)
 public:
  explicit TLayoutGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  void ReadColumnSettings(TColumnVd* Column, TSettingsKeeperVd* Keeper,
                          vd::TColumnVdSettingsKeeperOptions ColumnOptions) override {
    // The hook runs before the inherited reading, so a hook that throws leaves this column unread
    // while columns read earlier already have their stored values.
    if (DuringRead) DuringRead();
    vd::TCustomDBGridVd::ReadColumnSettings(Column, Keeper, ColumnOptions);
  }
  std::function<void()> DuringRead;
};

// An INI store in memory that keeps values exactly as written (no quote handling of its own)
// and can let a test run code inside each read.
class TMemoryIni : public sys::TCustomIniFile {
 public:
  TMemoryIni() : sys::TCustomIniFile(u"memory") {}
  String ReadString(const String& Section, const String& Ident, const String& Default) override {
    // Called before the lookup, so the hook also fires for keys that are absent. The auto-fit test
    // depends on this, since its INI store holds nothing.
    if (DuringRead) DuringRead();
    auto it = Values.find({Section, Ident});
    return it != Values.end() ? it->second : Default;
  }
  void WriteString(const String& Section, const String& Ident, const String& Value) override {
    Values[{Section, Ident}] = Value;
  }
  // The three enumerating reads leave the caller's list as it was, so code that lists sections or
  // keys finds nothing here; the store serves lookups by exact section and key.
  void ReadSection(const String&, rtl::TStrings*) override {}
  void ReadSections(rtl::TStrings*) override {}
  void ReadSectionValues(const String&, rtl::TStrings*) override {}
  void EraseSection(const String& Section) override {
    // The map is keyed by section and key together, so erasing a section means going through all
    // entries and comparing the first half of the key.
    std::erase_if(Values, [&](const auto& v) { return v.first.first == Section; });
  }
  void DeleteKey(const String& Section, const String& Ident) override { Values.erase({Section, Ident}); }
  void UpdateFile() override {}

  // Open to the tests, which put raw text in or look at what was written. Writing the same section
  // and key twice keeps the later value and adds no second entry.
  std::map<std::pair<String, String>, String> Values;
  std::function<void()> DuringRead;
};

// What a layout is made of, column by column in collection order.
struct ColumnLayout {
  // The member order is also the order of the braced list in Layout(); the two must be changed
  // together.
  String Field;
  int Width;
  vd::TSortMarkerVd Marker;
  int SortIndex;
  bool Visible;
  int DropDownRows;
  int DropDownWidth;
  int InRowLinePos;
  int InRowLineHeight;
  // Compares all members, the field name included. Since Layout() lists columns by position,
  // comparing two vectors of these checks the column order as well as the properties.
  bool operator==(const ColumnLayout&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to print readable values when a
// comparison fails.
void PrintTo(const ColumnLayout& c, std::ostream* os) {
  *os << rtl::StringToUtf8(c.Field) << " w" << c.Width << " m" << c.Marker << " s" << c.SortIndex << " v"
      << c.Visible << " r" << c.DropDownRows << " dw" << c.DropDownWidth << " p" << c.InRowLinePos << " h"
      << c.InRowLineHeight;
}

// A form of class TOrdersForm owning Grid1, with four columns f0..f3 over an open table.
class LayoutPersistenceTest : public TAppTest {
 protected:
  LayoutPersistenceTest() {
    // Done first, before the form or grid exist, so that registry access during the test goes to
    // the temporary folder. Dir is a member and is therefore already constructed here.
    sys::RegistryStore::SetFolderForTest(Dir.Path() + u"registry");
    Form = MakeForm<TOrdersForm>(100, 100, 500, 300);
    Form->SetName(u"OrdersForm");
    Form->Show();
    Grid = MakeGrid(Form, u"Grid1");
  }
  // The folder is static state that outlives the fixture, so it is set back. The destructor body
  // runs before the members are destroyed, hence while Dir still exists.
  ~LayoutPersistenceTest() override { sys::RegistryStore::SetFolderForTest(u""); }

  // The owner and the parent are separate on purpose: the parent is Form in any case, while the
  // owner chain decides which registry section the grid uses.
  TLayoutGridVd* MakeGrid(rtl::TComponent* GridOwner, const String& Name) {
    auto* grid = rtl::Create<TLayoutGridVd>(GridOwner);
    grid->SetName(Name);
    grid->SetParent(Form);
    grid->SetBounds(0, 0, 400, 200);
    for (int i = 0; i < 4; ++i) grid->Columns()->Add()->SetFieldName(vd_test::TColumnsTable::FieldName(i));
    grid->SetDataSource(Table.Source.get());
    grid->HandleNeeded();
    return grid;
  }

  // Looks the column up by field, so it still finds the right one after columns have moved. With
  // two columns on one field it gives the first.
  TColumnVd* Col(const String& Field) const { return Grid->FindFieldColumn(Field); }

  std::vector<ColumnLayout> Layout() const {
    std::vector<ColumnLayout> result;
    for (int i = 0; i < Grid->Columns()->Count(); ++i) {
      TColumnVd* c = Grid->Columns()->Columns(i);
      // The cast is needed because DropDownRows is unsigned and a braced list does not allow the
      // narrowing to int.
      result.push_back({c->FieldName(), c->Width(), c->Title()->SortMarker(), c->Title()->SortIndex(), c->Visible(),
                        static_cast<int>(c->DropDownRows()), c->DropDownWidth(), c->InRowLinePos(),
                        c->InRowLineHeight()});
    }
    return result;
  }

  // Markers and indexes exactly as given, as a stored layout holds them.
  void Mark(const String& Field, vd::TSortMarkerVd Marker, int SortIndex) {
    Grid->Columns()->BeginUpdate();
    Col(Field)->Title()->SetSortMarker(Marker);
    Col(Field)->Title()->SetSortIndex(SortIndex);
    Grid->Columns()->EndUpdate();
  }

  // Order f2 f0 f3 f1 with every stored property changed from its default.
  void Arrange() {
    // From f0 f1 f2 f3, moving f2 to 0 gives f2 f0 f1 f3, and moving f3 to 2 then gives f2 f0 f3
    // f1. Run again on that order, both calls change nothing, so Arrange can be repeated.
    Col(u"f2")->SetIndex(0);
    Col(u"f3")->SetIndex(2);
    int n = 0;
    for (const char16_t* field : {u"f0", u"f1", u"f2", u"f3"}) {
      TColumnVd* c = Col(field);
      // With n from 0 to 3 the widths are 41, 51, 61, 71, the drop-down rows 3 to 6, the drop-down
      // widths 150 to 153 and the line heights 1 to 4. No two columns share these values, so one
      // restored to the wrong column shows up.
      c->SetWidth(41 + 10 * n);
      c->SetDropDownRows(static_cast<rtl::Cardinal>(3 + n));
      c->SetDropDownWidth(150 + n);
      c->SetInRowLinePos(n % 2);
      c->SetInRowLineHeight(1 + n);
      ++n;
    }
    Col(u"f1")->SetVisible(false);
    // The sort order runs against the column order: f0 stands before f3 but is sorted after it. A
    // sort list rebuilt from positions rather than from the stored indexes would come out wrong.
    Mark(u"f0", vd::smUpVd, 2);
    Mark(u"f3", vd::smDownVd, 1);
    Grid->SetRowHeight(24);
    Grid->SetRowLines(2);
  }

  // Back to the field order, every property at another value than Arrange's.
  void Scramble() {
    for (int i = 0; i < 4; ++i) {
      TColumnVd* c = Col(vd_test::TColumnsTable::FieldName(i));
      // Going upwards, each column lands right behind those already placed, so the order ends as
      // f0 f1 f2 f3 whatever it was before.
      c->SetIndex(i);
      c->SetWidth(90);
      c->SetVisible(true);
      c->SetDropDownRows(7);
      c->SetDropDownWidth(0);
      c->SetInRowLinePos(3);
      c->SetInRowLineHeight(4);
    }
    Mark(u"f0", vd::smNoneVd, 0);
    Mark(u"f3", vd::smNoneVd, 0);
    // f1 has no marker in Arrange's layout, so a restore must also take a marker away, not just
    // set the stored ones.
    Mark(u"f1", vd::smUpVd, 1);
    Grid->SetRowHeight(0);
    Grid->SetRowLines(0);
  }

  // Declared first so that the fixed text metrics are in force before the table and the grid are
  // created, and stay until the other members are gone.
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  TempDir Dir;
  vd_test::TColumnsTable Table{4, 5};
  TOrdersForm* Form = nullptr;
  TLayoutGridVd* Grid = nullptr;

  // The full set that the centre offers while the search panel is enabled; a test below compares
  // the two.
  static constexpr vd::TDBGridVdSettingsKeeperOptions kAllGrid{vd::gskoRowHeightVd, vd::gskoSearchPanelScopesVd,
                                                               vd::gskoSearchPanelCaseSensitiveVd,
                                                               vd::gskoSearchPanelWholeWordsVd,
                                                               vd::gskoSearchPanelBeginsWithVd};
  static constexpr vd::TColumnVdSettingsKeeperOptions kAllColumns{
      vd::cskoColIndexVd,     vd::cskoColWidthsVd,     vd::cskoSortMarkerVd,           vd::cskoColVisibleVd,
      vd::cskoDropDownRowsVd, vd::cskoDropDownWidthVd, vd::cskoRowPanelColPlacementVd, vd::cskoColSTFilterVd};
};

TEST_F(LayoutPersistenceTest, ALayoutSavedToEachStoreComesBackWhole) {
  Table.DataSet->Open();
  Arrange();
  // Taken before the first save, this snapshot is what all three stores have to bring back.
  const std::vector<ColumnLayout> arranged = Layout();
  ASSERT_EQ(arranged[0].Field, u"f2");
  ASSERT_EQ(arranged[3].Field, u"f1");

  const String iniFile = Dir.File("layout.ini");
  sys::TRegIniFile reg(u"Software\\Clinic\\Layouts");
  rtl::Owned<TSettingsKeeperVd> keeper(rtl::Create<TSettingsKeeperVd>());
  struct Store {
    const char* Name;
    std::function<void()> Save;
    std::function<void()> Restore;
  };
  // The stores differ just in these two calls, so the loop can put them through the same steps.
  // The lambdas capture by reference and must not outlive the locals above.
  const Store stores[] = {
      {"ini file", [&] { Grid->SaveGridLayoutIni(iniFile, u"Orders", true); },
       [&] { Grid->RestoreGridLayoutIni(iniFile, u"Orders", vd::kAllGridRestoreParamsVd); }},
      {"registry", [&] { Grid->SaveGridLayout(&reg); },
       [&] { Grid->RestoreGridLayout(&reg, vd::kAllGridRestoreParamsVd); }},
      {"keeper", [&] { Grid->WriteSettings(keeper.get(), kAllGrid, kAllColumns); },
       [&] { Grid->ReadSettings(keeper.get()); }},
  };
  for (const Store& store : stores) {
    SCOPED_TRACE(store.Name);
    store.Save();
    Scramble();
    // Proves that the grid really differs before the restore; otherwise a restore that did nothing
    // would pass.
    ASSERT_NE(Layout(), arranged);
    store.Restore();
    EXPECT_EQ(Layout(), arranged);
    EXPECT_EQ(Grid->RowHeight(), 24);
    // kAllGrid names no option for the row lines, yet they are expected back from the keeper along
    // with the row height.
    EXPECT_EQ(Grid->RowLines(), 2);
    // The titles' sort list follows the restored indexes.
    ASSERT_EQ(Grid->SortMarkedColumns()->Count(), 2);
    EXPECT_EQ(Grid->SortMarkedColumns()->Column(0), Col(u"f3"));
    EXPECT_EQ(Grid->SortMarkedColumns()->Column(1), Col(u"f0"));
    // Puts the layout right again even if this store failed, so that the next one saves the
    // intended values.
    Arrange();
  }

  // The INI file holds one line per column and the grid value under "(Default)".
  sys::TIniFile ini(iniFile);
  EXPECT_EQ(ini.ReadString(u"Orders", u"Grid1.f0", u""), u"1,41,2,1,2,3,150,0,1");
  // Row height 24, then 2 row lines.
  EXPECT_EQ(ini.ReadString(u"Orders", u"(Default)", u""), u"24,2");
}

TEST_F(LayoutPersistenceTest, TheKeeperKeepsTheSearchPanelOptionsByName) {
  vd::TDBGridSearchPanelVd* panel = Grid->SearchPanel();
  panel->SetSearchScope(vd::gssCurrentColumnVd);
  panel->SetCaseSensitive(true);
  panel->SetWholeWords(true);
  panel->SetCellBeginsWithMode(true);
  rtl::Owned<TSettingsKeeperVd> keeper(rtl::Create<TSettingsKeeperVd>());
  Grid->WriteSettings(keeper.get(), kAllGrid, kAllColumns);

  TSettingsKeeperVd* stored = nullptr;
  ASSERT_TRUE(keeper->TryGetSubsettingsValue(u"SearchPanel", stored));
  String text;
  EXPECT_TRUE(stored->TryGetStringValue(u"SearchScope", text));
  // Enumerations go into the keeper by name and Booleans as text, unlike the numbers of the INI
  // form.
  EXPECT_EQ(text, u"gssCurrentColumnVd");
  EXPECT_TRUE(stored->TryGetStringValue(u"WholeWords", text));
  EXPECT_EQ(text, u"True");
  TSettingsKeeperVd* f0 = nullptr;
  ASSERT_TRUE(keeper->TryGetSubsettingsValue(u"Columns", stored));
  ASSERT_TRUE(stored->TryGetSubsettingsValue(u"f0", f0));
  EXPECT_TRUE(f0->TryGetStringValue(u"TitleSortMarker", text));
  EXPECT_EQ(text, u"smNoneVd");

  // All four options are turned to the opposite or another value first, so the checks after the
  // reading can pass only through what the keeper held.
  panel->SetSearchScope(vd::gssEntireGridVd);
  panel->SetCaseSensitive(false);
  panel->SetWholeWords(false);
  panel->SetCellBeginsWithMode(false);
  Grid->ReadSettings(keeper.get());
  EXPECT_EQ(panel->SearchScope(), vd::gssCurrentColumnVd);
  EXPECT_TRUE(panel->CaseSensitive());
  EXPECT_TRUE(panel->WholeWords());
  EXPECT_TRUE(panel->CellBeginsWithMode());

  // Without their options nothing of the panel is written, but the node is.
  rtl::Owned<TSettingsKeeperVd> bare(rtl::Create<TSettingsKeeperVd>());
  // Empty option sets are not the same as leaving the options out: these write no optional value,
  // while a call without them uses the centre's sets.
  Grid->WriteSettings(bare.get(), {}, {});
  ASSERT_TRUE(bare->TryGetSubsettingsValue(u"SearchPanel", stored));
  EXPECT_TRUE(stored->ToArray().empty());
  rtl::Integer number = 0;
  EXPECT_FALSE(bare->TryGetIntegerValue(u"RowHeight", number));
}

TEST_F(LayoutPersistenceTest, TheCentreOffersTheSearchPanelOptionsWhileThePanelIsEnabled) {
  vd::TDBGridVdCenter* centre = Grid->CenterOrDefault();
  ASSERT_NE(centre, nullptr);
  Grid->SetRowSizingAllowed(true);
  // With the panel not yet enabled, the row height is the one option expected.
  EXPECT_EQ(centre->GetGridSettingsKeeperOptions(Grid), vd::TDBGridVdSettingsKeeperOptions{vd::gskoRowHeightVd});
  Grid->SearchPanel()->SetEnabled(true);
  EXPECT_EQ(centre->GetGridSettingsKeeperOptions(Grid), kAllGrid);

  // Writing without options takes the centre's, into a new keeper when none is given.
  Grid->SetRowHeight(22);
  // The keeper made for a null argument is handed to the caller, so it goes into an Owned.
  rtl::Owned<TSettingsKeeperVd> keeper(Grid->WriteSettings(nullptr));
  ASSERT_NE(keeper, nullptr);
  rtl::Integer rowHeight = 0;
  EXPECT_TRUE(keeper->TryGetIntegerValue(u"RowHeight", rowHeight));
  EXPECT_EQ(rowHeight, 22);
  TSettingsKeeperVd* searchPanel = nullptr;
  ASSERT_TRUE(keeper->TryGetSubsettingsValue(u"SearchPanel", searchPanel));
  // One entry for each of the four search panel options: scope, case, whole words and begins-with.
  EXPECT_EQ(searchPanel->ToArray().size(), 4u);
}

TEST_F(LayoutPersistenceTest, AShortValueSetsWhatItHoldsAndTheSortIndexToZero) {
  Mark(u"f0", vd::smUpVd, 1);
  Col(u"f0")->SetWidth(50);
  TMemoryIni ini;
  // Keys are the grid's name, a dot and the field name. This value ends after the index and the
  // width; the other columns have no value at all.
  ini.Values[{u"S", u"Grid1.f0"}] = u"3,120";
  Grid->RestoreColumnsLayout(&ini, u"S", vd::kAllColumnRestoreParamsVd);

  TColumnVd* f0 = Col(u"f0");
  EXPECT_EQ(f0->Index(), 3);
  EXPECT_EQ(f0->Width(), 120);
  EXPECT_EQ(f0->Title()->SortMarker(), vd::smUpVd);
  // The sort index is the exception among the missing items: it drops from 1 to 0, while the
  // marker, the visibility and the drop-down rows stay as they were.
  EXPECT_EQ(f0->Title()->SortIndex(), 0);
  EXPECT_TRUE(f0->Visible());
  EXPECT_EQ(f0->DropDownRows(), 7u);
  // f1 had no stored index; it moves to the front because f0 left position 0 for 3.
  EXPECT_EQ(Col(u"f1")->Index(), 0);
}

TEST_F(LayoutPersistenceTest, OfTwoColumnsAimingAtOnePositionOnlyTheFirstMovesThere) {
  TMemoryIni ini;
  ini.Values[{u"S", u"Grid1.f0"}] = u"3";
  ini.Values[{u"S", u"Grid1.f2"}] = u"0";
  ini.Values[{u"S", u"Grid1.f3"}] = u"0";
  // With the index as the sole restore option, a single number is a complete value.
  Grid->RestoreColumnsLayout(&ini, u"S", {vd::crpColIndexVd});
  std::vector<String> order;
  for (const ColumnLayout& c : Layout()) order.push_back(c.Field);
  // Moving f0 to 3 gives f1 f2 f3 f0, and f2 to 0 gives f2 f1 f3 f0. Had f3 then gone to 0 as
  // well, it would stand first.
  EXPECT_EQ(order, (std::vector<String>{u"f2", u"f1", u"f3", u"f0"}));
}

TEST_F(LayoutPersistenceTest, AStoredMarkerThatNamesNoMarkerLeavesTheColumnsOwn) {
  struct Case {
    const char16_t* Value;
    vd::TSortMarkerVd Expected;
  };
  // 2 is the up marker; 7, -1 and x name none, so the down marker set beforehand stays. In the
  // last value, runs of blanks and commas count as one separator, leaving the items 0, 50 and 0,
  // where the final 0 means no marker.
  for (const Case& c : {Case{u"0,50,2", vd::smUpVd}, Case{u"0,50,7", vd::smDownVd}, Case{u"0,50,-1", vd::smDownVd},
                        Case{u"0,50,x", vd::smDownVd}, Case{u"0 , ,50,,0", vd::smNoneVd}}) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Value));
    Mark(u"f0", vd::smDownVd, 1);
    TMemoryIni ini;
    ini.Values[{u"S", u"Grid1.f0"}] = c.Value;
    Grid->RestoreColumnsLayout(&ini, u"S", {vd::crpSortMarkerVd, vd::crpColWidthsVd});
    EXPECT_EQ(Col(u"f0")->Title()->SortMarker(), c.Expected);
    EXPECT_EQ(Col(u"f0")->Width(), 50);
  }

  // In the keeper: an unknown name, or a name of another type, is no marker either.
  for (const char16_t* name : {u"smSidewaysVd", u"gssEntireGridVd", u"2"}) {
    SCOPED_TRACE(rtl::StringToUtf8(name));
    Mark(u"f0", vd::smDownVd, 1);
    rtl::Owned<TSettingsKeeperVd> columns(rtl::Create<TSettingsKeeperVd>());
    auto* f0 = rtl::Create<TSettingsKeeperVd>();
    columns->Add(u"f0", f0);
    f0->Add(u"TitleSortMarker", String(name));
    Grid->ReadColumnsSettings(columns.get(), kAllColumns);
    EXPECT_EQ(Col(u"f0")->Title()->SortMarker(), vd::smDownVd);
  }
}

TEST_F(LayoutPersistenceTest, TheKeeperSkipsEntriesItCannotUseAndGoesOn) {
  Col(u"f0")->SetWidth(50);
  rtl::Owned<TSettingsKeeperVd> columns(rtl::Create<TSettingsKeeperVd>());
  // Puts a new node under the key and lets the caller fill it. The nodes are plain pointers that
  // nothing here frees; just the root sits in an Owned.
  auto add = [&](const String& key, std::function<void(TSettingsKeeperVd*)> fill) {
    auto* node = rtl::Create<TSettingsKeeperVd>();
    columns->Add(key, node);
    fill(node);
  };
  // A field the grid does not show.
  add(u"Orders", [](TSettingsKeeperVd* n) { n->Add(u"ColWidth", 99); });
  // An index past the columns, a visibility that is no Boolean name, a width of the wrong kind.
  add(u"f0", [](TSettingsKeeperVd* n) {
    // Four columns allow the indexes 0 to 3, so 17 is ignored and does not become the last
    // position.
    n->Add(u"ColIndex", 17);
    n->Add(u"Visible", String(u"Maybe"));
    n->Add(u"DropDownWidth", String(u"wide"));
    n->Add(u"Unknown", 5);
  });
  // Not a node at all: skipped, and the reading goes on to the next one.
  columns->Add(u"f1", String(u"0,120"));
  add(u"f2", [](TSettingsKeeperVd* n) {
    n->Add(u"ColIndex", -1);
    // Text that reads as a number is accepted for an integer setting, so f2 becomes 66 wide,
    // whereas the text given as f0's drop-down width is skipped.
    n->Add(u"ColWidth", String(u"66"));
    n->Add(u"TitleSortMarker", String(u"smUpVd"));
  });
  add(u"f3", [](TSettingsKeeperVd* n) { n->Add(u"ColIndex", 0); });

  EXPECT_NO_THROW(Grid->ReadColumnsSettings(columns.get(), kAllColumns));
  // f0 was not moved by its own entry: f3 going to the front shifts it from 0 to 1, and f2 from 2
  // to 3 in the same way.
  EXPECT_EQ(Col(u"f0")->Index(), 1);
  EXPECT_EQ(Col(u"f0")->Width(), 50);
  EXPECT_TRUE(Col(u"f0")->Visible());
  EXPECT_EQ(Col(u"f0")->DropDownWidth(), 0);
  // f2's index is ignored; f3, read after it (ColIndex order), moves to the front.
  EXPECT_EQ(Col(u"f2")->Index(), 3);
  EXPECT_EQ(Col(u"f2")->Width(), 66);
  EXPECT_EQ(Col(u"f2")->Title()->SortMarker(), vd::smUpVd);
  EXPECT_EQ(Col(u"f3")->Index(), 0);
  // Skipping entries must not leave the grid locked against updates.
  EXPECT_EQ(Grid->UpdateLock(), 0);
}

TEST_F(LayoutPersistenceTest, TheRegistrySectionRunsFromTheFormsClassDownTheOwners) {
  auto* frame = rtl::Create<rtl::TComponent>(Form);
  frame->SetName(u"Frame1");
  // Has the same name as the fixture's grid but is owned by the frame, so only the owner path
  // keeps their registry sections apart.
  TLayoutGridVd* framed = MakeGrid(frame, u"Grid1");
  sys::TRegIniFile reg(u"Software\\Clinic\\Layouts");
  // A leftover for a column the grid does not have. Saving the whole layout must clear the section
  // first, so the lookup below has to fall back to its default.
  reg.WriteString(u"TOrdersFormGrid1", u"Grid1.Gone", u"0,10");
  Col(u"f2")->SetWidth(64);

  Grid->SaveGridLayout(&reg);
  framed->SaveColumnsLayout(&reg);
  EXPECT_EQ(reg.ReadString(u"TOrdersFormGrid1", u"Grid1.f2", u""), u"2,64,0,1,0,7,0,0,1");
  EXPECT_EQ(reg.ReadString(u"TOrdersFormGrid1", u"", u""), u"0,0");
  EXPECT_EQ(reg.ReadString(u"TOrdersFormGrid1", u"Grid1.Gone", u"erased"), u"erased");
  // The section is the form's class name followed by the owner path, Frame1.Grid1; the key still
  // starts with the grid's own name alone.
  EXPECT_NE(reg.ReadString(u"TOrdersFormFrame1.Grid1", u"Grid1.f0", u""), u"");
}

TEST_F(LayoutPersistenceTest, IniValuesBetweenLikeQuotesGetOneMorePair) {
  TMemoryIni memory;
  sys::TIniFile file(Dir.File("quotes.ini"));
  struct Case {
    sys::TCustomIniFile* Store;
    const char16_t* Value;
    const char16_t* Stored;
  };
  // A value that starts and ends with the same quote would lose that pair in a reader that strips
  // quotes, so it gets double quotes around it. Unlike quotes are left alone, and so is a lone
  // quote, which must not count as both the opening and the closing one.
  for (const Case& c : {Case{&memory, u"'3'", u"\"'3'\""}, Case{&memory, u"\"3,1\"", u"\"\"3,1\"\""},
                        Case{&memory, u"'3\"", u"'3\""}, Case{&memory, u"3,120", u"3,120"},
                        Case{&memory, u"'", u"'"}, Case{&memory, u"", u""},
                        // TIniFile adds the pair itself, and reads back what was written.
                        Case{&file, u"'3'", u"'3'"}}) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Value));
    EXPECT_EQ(vd::IniLayoutValueVd(c.Store, c.Value), c.Stored);
  }
  // Takes the value through a real file to show that it comes back with its own quotes, neither
  // stripped nor doubled.
  file.WriteString(u"S", u"K", vd::IniLayoutValueVd(&file, u"'3'"));
  EXPECT_EQ(file.ReadString(u"S", u"K", u""), u"'3'");
}

TEST_F(LayoutPersistenceTest, AutoFitIsOffWhileRestoringAndBackAfterwardsAlsoWhenItFails) {
  for (bool fail : {false, true}) {
    for (bool keeperStore : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (keeperStore ? "keeper" : "ini") << (fail ? ", failing" : ""));
      Grid->SetAutoFitColWidths(true);
      int reads = 0;
      std::vector<bool> autoFitSeen;
      auto during = [&] {
        autoFitSeen.push_back(Grid->AutoFitColWidths());
        EXPECT_GT(Grid->UpdateLock(), 0);
        // Reads are counted only in the failing runs. Throwing at the second one means the restore
        // breaks off with some of its work already done, the harder case for putting the state
        // back.
        if (fail && ++reads == 2) throw rtl::Exception(u"unreadable");
      };
      TMemoryIni ini;
      ini.DuringRead = during;
      Grid->DuringRead = during;
      rtl::Owned<TSettingsKeeperVd> keeper(rtl::Create<TSettingsKeeperVd>());
      // The keeper needs a node for the columns, or the grid would have nothing to read and the
      // hook would not run.
      Grid->WriteSettings(keeper.get(), {}, kAllColumns);
      auto restore = [&] {
        if (keeperStore)
          Grid->ReadSettings(keeper.get());
        else
          Grid->RestoreColumnsLayout(&ini, u"S", vd::kAllColumnRestoreParamsVd);
      };
      if (fail) {
        // The failure must reach the caller; the restore cleans up after itself but does not
        // swallow the exception.
        EXPECT_THROW(restore(), rtl::Exception);
      } else {
        EXPECT_NO_THROW(restore());
      }
      // The hook refers to locals of this loop turn, while the grid lives on into the next, so it
      // is removed before they go out of scope.
      Grid->DuringRead = nullptr;
      // Without a single recorded read, the comparison below would hold for two empty lists and
      // prove nothing.
      ASSERT_FALSE(autoFitSeen.empty());
      EXPECT_EQ(autoFitSeen, std::vector<bool>(autoFitSeen.size(), false));
      EXPECT_TRUE(Grid->AutoFitColWidths());
      EXPECT_EQ(Grid->UpdateLock(), 0);
      // The columns keep an update count separate from the grid's lock, and both must be back at
      // zero after a failure too.
      EXPECT_EQ(Grid->Columns()->UpdateCount(), 0);
    }
  }
}

TEST_F(LayoutPersistenceTest, AChangedFilterTextIsAppliedOnceWhileTheLinkIsActive) {
  struct Case {
    const char* Name;
    bool Open;
    const char16_t* F0;
    const char16_t* F1;
    int Applies;
  };
  for (const Case& c : {Case{"two changed", true, u"5", u"7", 1}, Case{"unchanged", true, u"", u"", 0},
                        Case{"link inactive", false, u"5", u"7", 0}}) {
    SCOPED_TRACE(c.Name);
    if (c.Open)
      Table.DataSet->Open();
    else
      Table.DataSet->Close();
    // Clears what the previous turn left, so that each case starts from empty texts. This comes
    // before the handler is set, so it cannot add to the count.
    Col(u"f0")->STFilter()->SetExpressionStr(u"");
    Col(u"f1")->STFilter()->SetExpressionStr(u"");
    int applies = 0;
    Grid->SetOnApplyFilter([&](rtl::TObject*) { ++applies; });
    rtl::Owned<TSettingsKeeperVd> columns(rtl::Create<TSettingsKeeperVd>());
    for (auto [field, text] : {std::pair{u"f0", c.F0}, std::pair{u"f1", c.F1}}) {
      auto* node = rtl::Create<TSettingsKeeperVd>();
      columns->Add(field, node);
      node->Add(u"STFilterExpressionStr", String(text));
    }
    Grid->ReadColumnsSettings(columns.get(), kAllColumns);
    // Two changed filters give one application, made for the reading as a whole and not per
    // column.
    EXPECT_EQ(applies, c.Applies);
    // The text is taken over even with the link inactive; just the applying is left out.
    EXPECT_EQ(Col(u"f1")->STFilter()->ExpressionStr(), c.F1);
    // The handler refers to the local counter and must not stay on the grid after this turn.
    Grid->SetOnApplyFilter(nullptr);
  }
}

TEST_F(LayoutPersistenceTest, TwoColumnsOnOneFieldShareOneKeyAndOneKeeperNode) {
  TColumnVd* second = Grid->Columns()->Add();
  second->SetFieldName(u"f0");
  Col(u"f0")->SetWidth(50);
  second->SetWidth(80);

  TMemoryIni ini;
  Grid->SaveColumnsLayout(&ini, u"S");
  // Five columns over four fields give four entries: f0's key is written twice, and saving the
  // columns alone adds no grid value.
  EXPECT_EQ(ini.Values.size(), 4u);
  // The later column wins in the INI store: index 4 and width 80 belong to the second f0 column,
  // not to the first with 50.
  EXPECT_EQ(ini.Values[(std::pair<String, String>{u"S", u"Grid1.f0"})], u"4,80,0,1,0,7,0,0,1");

  // The keeper keeps the first column's node, the one its reading finds.
  rtl::Owned<TSettingsKeeperVd> keeper(rtl::Create<TSettingsKeeperVd>());
  // A second column on the same field must not make the writing fail over a key that is already
  // there.
  ASSERT_NO_THROW(Grid->WriteSettings(keeper.get(), {}, kAllColumns));
  TSettingsKeeperVd* columns = nullptr;
  TSettingsKeeperVd* f0 = nullptr;
  ASSERT_TRUE(keeper->TryGetSubsettingsValue(u"Columns", columns));
  ASSERT_TRUE(columns->TryGetSubsettingsValue(u"f0", f0));
  rtl::Integer width = 0;
  EXPECT_TRUE(f0->TryGetIntegerValue(u"ColWidth", width));
  EXPECT_EQ(width, 50);
  EXPECT_EQ(columns->ToArray().size(), 4u);
}

}  // namespace
