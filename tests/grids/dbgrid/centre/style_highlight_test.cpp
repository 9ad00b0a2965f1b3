// The style's colours of highlighted cells: data cells over focus, their place against the
// current and hot cells, the options, the search panel, themes and custom styles; selected
// title, indicator and footer cells; and the search panel's settings the tests set.

#include <gtest/gtest.h>

#include <memory>

#include "components/grid/inplace/inplace_edit.h"
#include "components/tools/painting/color_math.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "grids/dbgrid/data/selection.h"
#include "platform/gfx/color.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/sys/process.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::RGB;
using gfx::TColor;

// Starting background of the cell in both colour tests, paired with kFont for the text. An
// expected kCell with kFont therefore means the style left the cell's colours as they were handed
// in.
constexpr TColor kCell = RGB(250, 240, 230);
constexpr TColor kFont = RGB(1, 2, 3);
// Given to the style as its selection colour, so it is expected in data cells. The fixed-cell
// expectations are built from clHighlight instead, although the same style object answers there.
constexpr TColor kSel = RGB(0, 90, 200);
constexpr TColor kSelFont = RGB(255, 255, 240);
// Plays two parts in the expectations: the plain fill of an always-shown selection while the focus
// is elsewhere, and the colour mixed into highlighted cells while the search panel is searching.
constexpr TColor kInactive = RGB(140, 140, 140);
// The custom style's selected cell, the theme's selected text and the custom fixed cell.
constexpr TColor kCustomFill = RGB(90, 30, 120);
constexpr TColor kCustomText = RGB(240, 220, 0);
// Expected where a themed current cell lies in the found column, and in the custom themed case
// with the focus elsewhere; the other themed cases on the current cell keep kFont or fall back to
// kSelFont.
constexpr TColor kThemeText = RGB(20, 40, 60);
constexpr TColor kCustomFixed = RGB(60, 120, 60);
constexpr TColor kCustomFixedText = RGB(250, 250, 200);

// A grid whose title-filter editing the test switches.
class THighlightGridVd : public TCustomDBGridVd {
  RTL_CLASS(THighlightGridVd, TCustomDBGridVd)
 public:
  explicit THighlightGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  // Replaces the base grid's own answer with the plain flag, so a case can claim that a title
  // filter is being edited without opening an editor for it.
  bool FilterEditMode() override { return FilterEditing; }
  bool FilterEditing = false;
};

// Where the keyboard is.
enum TFocusAt { fcGrid, fcEditor, fcElsewhere };
// The cell against the current cell: itself, its row, its column, neither.
enum TPlaceAt { plCurrent, plRowMate, plColMate, plOther };
// The hot cell: none, this cell, another cell of its row.
enum THotAt { htNone, htThis, htRowMate };
// The search panel's found column: none, this cell's, another.
enum TFoundAt { fdNone, fdThis, fdOther };

// The situation's switches; the rest is the grid's and the style's defaults.
enum : unsigned {
  // The flags are single bits, so a case joins them with |. Most add something to the defaults,
  // whereas the kNo... flags take away something that is otherwise there: the focused look, the
  // luminated selection or the theme's text colour.
  kRowSelect = 1u << 0,
  kAlwaysShow = 1u << 1,
  kNoHighlightFocus = 1u << 2,
  kRowHighlight = 1u << 3,
  kHotTrack = 1u << 4,
  kNoLuminate = 1u << 5,
  // With 256 colours the expectations hold no blends for selected cells: a selected cell turns
  // plain kSel with the focus in the grid and clBtnFace with it elsewhere, and a merely hot cell
  // stays kCell.
  kPalette = 1u << 6,
  kSearching = 1u << 7,
  kFilterEditing = 1u << 8,
  kUpdating = 1u << 9,
  // Style services on, the system's own style: the grid draws the selection themed.
  kThemed = 1u << 10,
  // Marks the test services as custom. Situate prepares the same thing for kCustom alone and for
  // kThemed | kCustom; what separates those cases is the draw state they pass, since the kThemed
  // rows include gdFocused and the rows with kCustom alone do not.
  kCustom = 1u << 11,
  kWindows5 = 1u << 12,
  // Has an effect only together with kThemed or kCustom, because without either of them no style
  // services are built.
  kNoThemeText = 1u << 13,
};

// Holds one style, one font and a second control for the focus, all shared by the cases of a test.
// A case runs Situate first, then finds its cell with CellAt, then moves the mouse with HoverOver
// if it wants a hot cell, and finally asks the style directly for the colours; nothing is painted.
// Because the grid is shared too, Situate has to undo whatever the previous case left behind.
class StyleHighlightTest : public TBoundGridTest<THighlightGridVd> {
 protected:
  StyleHighlightTest() {
    gfx::TStyleManager::SetActiveStyle(nullptr);
    Style->SetSelectionColor(kSel);
    Style->SetSelectionFontColor(kSelFont);
    Style->SetSelectionInactiveColor(kInactive);
    Box = AddBox(Form, 320);
    Font->SetColor(kFont);
  }
  // The palette device, the system version and the active style are set through global functions
  // and would outlive the fixture, so they are put back for the tests that follow. The body runs
  // before the members are destroyed, which is why Style can still be used here.
  ~StyleHighlightTest() override {
    gfx::SetPaletteDeviceForTests(false);
    Style->UpdateColorDepth();
    sys::SetOSVersion({});
    gfx::TStyleManager::SetActiveStyle(nullptr);
  }

  // The test style's colours of the selected cells and the custom fixed cells.
  static std::shared_ptr<gfx::TTestStyleServices> MakeStyleServices(unsigned Switches) {
    // The same colours are registered whether or not the style is custom. A themed case that is
    // not custom therefore also shows that kCustomFill and kCustomText do not leak into its
    // result.
    auto services = std::make_shared<gfx::TTestStyleServices>();
    services->SetCustom((Switches & kCustom) != 0);
    using S = gfx::TCustomStyleServices;
    services->SetElementColor(S::GetElementDetails(gfx::tgClassicCellSelected), gfx::ecFillColor, kCustomFill);
    services->SetElementColor(S::GetElementDetails(gfx::tgClassicCellSelected), gfx::ecTextColor, kCustomText);
    // The themed text colour is the one that can be missing. With clNone here, the found column of
    // a themed current cell is expected in kSelFont rather than kThemeText.
    services->SetElementColor(S::GetElementDetails(gfx::tgCellSelected), gfx::ecTextColor,
                              (Switches & kNoThemeText) != 0 ? gfx::clNone : kThemeText);
    services->SetElementColor(S::GetElementDetails(gfx::tgClassicFixedCellNormal), gfx::ecFillColor, kCustomFixed);
    services->SetElementColor(S::GetElementDetails(gfx::tgClassicFixedCellNormal), gfx::ecTextColor, kCustomFixedText);
    return services;
  }

  // Puts the grid, the style and the platform into the situation; back to the defaults first.
  void Situate(unsigned Switches, TFocusAt Focus) {
    // An editor left open by an fcEditor case would carry over into the next one, so it is closed
    // before options and focus change.
    if (Grid->EditorMode()) Grid->HideEditor();
    // Parks the mouse over the box, away from the grid, so that the previous case's hot cell is
    // dropped. Cases without a hot cell rely on this and assert that HotTrackCell().Y is -1.
    H.MoveTo(At(Box, 5, 5));
    // Releases the lock taken at the end of an earlier kUpdating case. Situate takes at most one
    // lock, so one EndUpdate is enough.
    if (Grid->UpdateLock() > 0) Grid->EndUpdate();
    Grid->FilterEditing = (Switches & kFilterEditing) != 0;
    // Both option sets are built afresh from the defaults rather than changed in place, so an
    // option switched on for one case cannot survive into the next.
    TDBGridOptions options = DefaultDBGridOptions;
    if ((Switches & kRowSelect) != 0) options.Include(dgRowSelect);
    if ((Switches & kAlwaysShow) != 0) options.Include(dgAlwaysShowSelection);
    Grid->SetOptions(options);
    TDBGridVdOptions optionsVd = DefaultDBGridVdOptions;
    if ((Switches & kNoHighlightFocus) != 0) optionsVd.Exclude(dghHighlightFocus);
    if ((Switches & kRowHighlight) != 0) optionsVd.Include(dghRowHighlight);
    if ((Switches & kHotTrack) != 0) optionsVd.Include(dghHotTrack);
    Grid->SetOptionsVd(optionsVd);
    Grid->SelectionVd()->Clear();
    Style->SetLuminateSelection((Switches & kNoLuminate) == 0);
    gfx::SetPaletteDeviceForTests((Switches & kPalette) != 0);
    // Has to follow the change of palette device, so that the style works with the colour depth of
    // this case and not of the one before. The destructor keeps the same order.
    Style->UpdateColorDepth();
    sys::SetOSVersion((Switches & kWindows5) != 0 ? sys::TOSVersion{5, 1} : sys::TOSVersion{});
    // Each themed or custom case gets newly built services, so colours such as the missing theme
    // text do not carry over. The null pointer takes the previous case's services away again.
    gfx::TStyleManager::SetActiveStyle((Switches & (kThemed | kCustom)) != 0 ? MakeStyleServices(Switches) : nullptr);
    Grid->UpdateInternalColors();
    Grid->SearchPanel()->SetActive((Switches & kSearching) != 0);
    // The grid itself takes the focus: its own SetFocus hands it on to the search panel while
    // the panel searches.
    switch (Focus) {
      case fcGrid:
        Grid->TCustomDBAxisGridVd::SetFocus();
        break;
      case fcEditor:
        Grid->TCustomDBAxisGridVd::SetFocus();
        // The grid takes the focus first and then opens its editor. The data cell test asserts
        // afterwards that the editor really holds the focus, and that it does so in the fcEditor
        // cases alone.
        Grid->ShowEditor();
        break;
      case fcElsewhere:
        Box->SetFocus();
        break;
    }
    // Comes last so that options, style, search panel and focus are all set while the grid is
    // unlocked. The lock stays on while the style is asked and is released by the next call.
    if ((Switches & kUpdating) != 0) Grid->BeginUpdate();
  }

  // Places are relative to wherever the current cell stands. With the current cell at {1, 1}, the
  // row mate is {2, 1}, the column mate {1, 2} and the other cell {2, 2}. The grid needs a column
  // to the right and a row below for these to exist.
  [[nodiscard]] TGridCoord CellAt(TPlaceAt Place) const {
    const TGridCoord current{Grid->Col(), Grid->Row()};
    switch (Place) {
      case plCurrent:
        return current;
      case plRowMate:
        return {current.X + 1, current.Y};
      case plColMate:
        return {current.X, current.Y + 1};
      case plOther:
        break;
    }
    return {current.X + 1, current.Y + 1};
  }

  // The mouse rests over a cell, which the grid then tracks as hot.
  void HoverOver(const TGridCoord& Cell) {
    // Aims at the middle of the cell, clear of its borders: a cell from 10 to 74 across is hit at
    // 42.
    const gfx::TRect r = Grid->CellRect(Cell.X, Cell.Y);
    H.MoveTo(Grid->Handle(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }

  rtl::Owned<TDBGridVdStyle> Style{rtl::Create<TDBGridVdStyle>()};
  rtl::Owned<gfx::TFont> Font{rtl::Create<gfx::TFont>()};
  // A plain pointer that the fixture does not free. It takes the focus in the fcElsewhere cases
  // and gives the mouse a resting place outside the grid.
  TBox* Box = nullptr;
};

// Expected colours are computed with the library's own mixing functions. The tables thus check
// which colours are combined, with what factor and in what nesting; a change inside those
// functions would shift the expectations along with them.
TColor Mix(TColor A, TColor B, double F) { return MixColorsVd(A, B, F); }
// Lit: toward the selection colour; Shaded: toward the button shadow, as an unfocused grid.
TColor Lit(TColor C) { return BlendLightColorsVd(C, kSel, true); }
// Blends toward clBtnShadow and not toward kInactive, which the unfocused grid uses for its
// always-shown current cell or row.
TColor Shaded(TColor C) { return BlendLightColorsVd(C, gfx::clBtnShadow, false); }

// Runs a table of situations through HighlightDataCellColor and compares the background, the font
// colour and the answer. For example, "selected, another row" passes kCell and Selected with an
// empty state and expects Lit(kCell), kFont and true; with the focus elsewhere the same cell
// expects Shaded(kCell).
TEST_F(StyleHighlightTest, DataCellColoursFollowFocusPlaceOptionsSearchAndTheme) {
  const TGridDrawState none{};
  const TGridDrawState sel{gdSelected};
  const TGridDrawState selFocused{gdSelected, gdFocused};
  const TGridDrawState focused{gdFocused};
  const TGridDrawState rowSel{gdRowSelected};
  // The rows are filled in by position, so a new or moved field means changing every row.
  struct {
    const char* Situation;
    TFocusAt Focus;
    TPlaceAt Place;
    // Passed to the style as its own argument, apart from State. A selected cell in another row
    // has this set while State is empty, and the current cell is often the reverse.
    bool Selected;
    TGridDrawState State;
    unsigned Switches;
    THotAt Hot;
    TFoundAt Found;
    TColor Color;
    TColor FontColor;
    // Not the same as "the colour changed". A hot cell expects Lit(kCell) together with false,
    // while a themed current cell keeps kCell and expects true.
    bool Answer;
  } const cases[] = {
      // Focus in the grid.
      {"current cell", fcGrid, plCurrent, false, selFocused, 0, htNone, fdNone, kSel, kSelFont, true},
      {"current cell not in a selected state", fcGrid, plCurrent, false, focused, 0, htNone, fdNone, kCell, kFont,
       false},
      {"no focused look", fcGrid, plCurrent, false, sel, kNoHighlightFocus, htNone, fdNone, kCell, kFont, false},
      {"no focused look, always shown", fcGrid, plCurrent, false, sel, kNoHighlightFocus | kAlwaysShow, htNone, fdNone,
       kSel, kSelFont, true},
      {"title filter being edited", fcGrid, plCurrent, false, sel, kFilterEditing, htNone, fdNone, kCell, kFont, false},
      {"updating", fcGrid, plCurrent, false, sel, kUpdating, htNone, fdNone, kCell, kFont, false},
      {"updating with row select", fcGrid, plRowMate, false, rowSel, kUpdating | kRowSelect, htNone, fdNone, kSel,
       kSelFont, true},
      {"row highlight lights the current row", fcGrid, plRowMate, false, none, kRowHighlight, htNone, fdNone,
       Lit(kCell), kFont, true},
      {"row highlight leaves the current column", fcGrid, plCurrent, false, none, kRowHighlight, htNone, fdNone, kCell,
       kFont, false},
      {"no row highlight", fcGrid, plRowMate, false, none, 0, htNone, fdNone, kCell, kFont, false},
      {"selected, another row", fcGrid, plOther, true, none, 0, htNone, fdNone, Lit(kCell), kFont, true},
      {"selected, not luminated", fcGrid, plOther, true, none, kNoLuminate, htNone, fdNone, kSel, kSelFont, true},
      {"selected, 256 colours", fcGrid, plOther, true, none, kPalette, htNone, fdNone, kSel, kSelFont, true},
      {"selected, current row with row select", fcGrid, plRowMate, true, none, kRowSelect, htNone, fdNone, kSel,
       kSelFont, true},
      // Focus in the grid's editor.
      {"editor: current cell", fcEditor, plCurrent, false, sel, 0, htNone, fdNone, kCell, kFont, false},
      {"editor: current cell always shown", fcEditor, plCurrent, false, sel, kAlwaysShow, htNone, fdNone, kSel,
       kSelFont, true},
      {"editor: row highlight", fcEditor, plRowMate, false, none, kRowHighlight, htNone, fdNone, Lit(kCell), kFont,
       true},
      // Focus elsewhere.
      {"elsewhere: current cell", fcElsewhere, plCurrent, false, sel, 0, htNone, fdNone, kCell, kFont, false},
      {"elsewhere: always shown", fcElsewhere, plCurrent, false, sel, kAlwaysShow, htNone, fdNone, kInactive, kSelFont,
       true},
      {"elsewhere: always shown row", fcElsewhere, plRowMate, false, rowSel, kAlwaysShow | kRowSelect, htNone, fdNone,
       kInactive, kSelFont, true},
      {"elsewhere: selected, another row", fcElsewhere, plOther, true, none, 0, htNone, fdNone, Shaded(kCell), kFont,
       true},
      {"elsewhere: selected current cell", fcElsewhere, plCurrent, true, none, 0, htNone, fdNone, Shaded(kCell), kFont,
       true},
      {"elsewhere: selected, 256 colours", fcElsewhere, plOther, true, none, kPalette, htNone, fdNone, gfx::clBtnFace,
       kFont, true},
      // Hot tracking.
      {"hot cell", fcGrid, plOther, false, none, kHotTrack, htThis, fdNone, Lit(kCell), kFont, false},
      {"hot row, other cell", fcGrid, plOther, false, none, kHotTrack, htRowMate, fdNone, kCell, kFont, false},
      {"hot cell, row highlight", fcGrid, plOther, false, none, kHotTrack | kRowHighlight, htThis, fdNone, Lit(kCell),
       kFont, false},
      {"hot row, row highlight", fcGrid, plOther, false, none, kHotTrack | kRowHighlight, htRowMate, fdNone,
       Mix(Lit(kCell), kCell, 170.67), kFont, false},
      {"hot cell, row select", fcGrid, plOther, false, none, kHotTrack | kRowSelect, htThis, fdNone,
       Mix(Lit(kCell), kCell, 170.67), kFont, false},
      {"hot cell, 256 colours", fcGrid, plOther, false, none, kHotTrack | kPalette, htThis, fdNone, kCell, kFont,
       false},
      {"hot column of a selected cell", fcGrid, plOther, true, none, kHotTrack | kRowHighlight, htThis, fdNone,
       Mix(Lit(kCell), kSel, 85.33), kFont, true},
      {"hot current column of a selected cell", fcGrid, plColMate, true, none, kHotTrack | kRowHighlight, htThis,
       fdNone, Lit(kCell), kFont, true},
      {"elsewhere: hot current cell", fcElsewhere, plCurrent, false, sel, kHotTrack | kAlwaysShow, htThis, fdNone,
       Mix(kInactive, BlendLightColorsVd(kInactive, kSel, true), 170.67), kSelFont, true},
      {"elsewhere: hot selected cell", fcElsewhere, plOther, true, none, kHotTrack, htThis, fdNone,
       Mix(Shaded(kCell), BlendLightColorsVd(Shaded(kCell), kSel, true), 170.67), kFont, true},
      // The search panel.
      {"searching: current cell", fcGrid, plCurrent, false, sel, kSearching, htNone, fdNone,
       Mix(kCell, kInactive, 85.33), kFont, true},
      {"searching: hot current cell", fcGrid, plCurrent, false, sel, kSearching | kHotTrack, htThis, fdNone,
       Mix(Lit(kCell), kInactive, 85.33), kFont, true},
      {"searching: found column of the current row", fcGrid, plRowMate, false, none, kSearching | kRowHighlight, htNone,
       fdThis, Mix(kSel, kInactive, 170.67), kSelFont, true},
      {"searching: another found column", fcGrid, plRowMate, false, none, kSearching | kRowHighlight, htNone, fdOther,
       Mix(Lit(kCell), kInactive, 85.33), kFont, true},
      {"searching: found column of another row", fcGrid, plOther, true, none, kSearching, htNone, fdThis,
       Mix(Lit(kCell), kInactive, 85.33), kFont, true},
      {"searching elsewhere: found current cell", fcElsewhere, plCurrent, false, sel, kSearching | kAlwaysShow, htNone,
       fdThis, Mix(kSel, kInactive, 170.67), kSelFont, true},
      // Themed selection.
      {"themed: current cell", fcGrid, plCurrent, false, selFocused, kThemed, htNone, fdNone, kCell, kFont, true},
      {"themed: selected current cell", fcGrid, plCurrent, true, focused, kThemed, htNone, fdNone,
       Mix(kCell, kSel, 85.33), kFont, true},
      {"themed: found column", fcGrid, plCurrent, true, focused, kThemed | kSearching, htNone, fdThis,
       Mix(Mix(kCell, kSel, 85.33), kInactive, 170.67), kThemeText, true},
      {"themed without a text colour: found column", fcGrid, plCurrent, true, focused,
       kThemed | kSearching | kNoThemeText, htNone, fdThis, Mix(Mix(kCell, kSel, 85.33), kInactive, 170.67), kSelFont,
       true},
      {"themed elsewhere", fcElsewhere, plCurrent, false, selFocused, kThemed | kAlwaysShow, htNone, fdNone, kCell,
       kFont, true},
      // Custom style.
      {"custom: current cell", fcGrid, plCurrent, false, sel, kCustom, htNone, fdNone, kCustomFill, kCustomText, true},
      {"custom: selected, another row", fcGrid, plOther, true, none, kCustom, htNone, fdNone,
       BlendLightColorsVd(kCell, kCustomFill, true), kFont, true},
      {"custom themed: current cell", fcGrid, plCurrent, false, selFocused, kThemed | kCustom, htNone, fdNone, kCell,
       kFont, true},
      {"custom themed before 6.0: current cell", fcGrid, plCurrent, false, selFocused, kThemed | kCustom | kWindows5,
       htNone, fdNone, kSel, kFont, true},
      {"custom themed elsewhere", fcElsewhere, plCurrent, false, selFocused, kThemed | kCustom | kAlwaysShow, htNone,
       fdNone, kCell, kThemeText, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Situation);
    Situate(c.Switches, c.Focus);
    // A failed ASSERT leaves the whole test, so later cases do not run on a grid in the wrong
    // situation; the EXPECT checks below let the loop go on.
    ASSERT_EQ(Grid->InplaceEditor() != nullptr && Grid->InplaceEditor()->Focused(), c.Focus == fcEditor);
    // The grid itself must have no selection, so that selectedness reaches the style through the
    // case's Selected and State alone.
    ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstNon);
    const TGridCoord cell = CellAt(c.Place);
    if (c.Hot != htNone) {
      // The row mate is the right neighbour for a cell in the current column and the left one
      // otherwise. With the current cell at {1, 1}, plOther is {2, 2} and its hot row mate {1, 2}.
      const TGridCoord hot =
          c.Hot == htThis ? cell : TGridCoord{cell.X == Grid->Col() ? cell.X + 1 : cell.X - 1, cell.Y};
      HoverOver(hot);
      ASSERT_EQ(Grid->HotTrackCell(), hot);
    } else {
      ASSERT_EQ(Grid->HotTrackCell().Y, -1);
    }
    const rtl::Integer dataCol = Grid->GridColToDataCol(cell.X);
    // Finding a column selects it; the case puts the current cell back where it stands.
    const rtl::Integer selected = Grid->SelectedIndex();
    // With dataCol 1, the found column becomes -1 for none, 1 for this cell's and 2 for another.
    // It is set in every case, which also clears the find of the case before.
    Grid->SearchPanel()->SetFoundColumnIndex(c.Found == fdNone ? -1 : c.Found == fdThis ? dataCol : dataCol + 1);
    Grid->SetSelectedIndex(selected);
    // Checks the premise of the kThemed rows before any colour is compared. The answer depends on
    // the draw state as well as on the active style, so a new row needs a State that fits its
    // switches.
    ASSERT_EQ(Grid->IsThemedSelectionStyle(c.State), (c.Switches & kThemed) != 0);

    // State, colour and font are changed by the call, so each case starts from fresh copies and
    // the table stays untouched.
    TGridDrawState state = c.State;
    TColor color = kCell;
    Font->SetColor(kFont);
    // The data row is the grid row less the rows above the data: grid row 2 under an offset of 1
    // is data row 1.
    const bool answer = Style->HighlightDataCellColor(Grid, cell.X, cell.Y, dataCol, cell.Y - Grid->TopDataOffset(),
                                                      u"1", state, c.Selected, color, Font.get());
    EXPECT_EQ(answer, c.Answer);
    EXPECT_EQ(color, c.Color);
    EXPECT_EQ(Font->Color(), c.FontColor);
    // The selection and the row highlight put the cell into the selected state; a row under
    // row select stays in its row-selected one.
    if (answer && !c.State.Contains(gdRowSelected)) {
      EXPECT_TRUE(state.Contains(gdSelected));
    }
  }
}

// Titles, sub-titles, indicator cells of title, data and footer rows, and footers in the fixed
// colour expect the dark header mix. The remaining areas are blended by focus like data cells, and
// the area above the footers stays with these even in the indicator column.
TEST_F(StyleHighlightTest, SelectedFixedCellsTakeTheHeaderColoursOrFollowTheFocus) {
  // Mixes a dark grey with the system highlight. Under a custom style the fixed cell's fill takes
  // the highlight's place, and the text becomes kCustomFixedText instead of white.
  const TColor header = Mix(0x404040, gfx::clHighlight, 63);
  const TColor customHeader = Mix(0x404040, kCustomFixed, 63);
  struct {
    const char* Situation;
    TFocusAt Focus;
    bool Selected;
    THorzCellAreaTypeVd Horz;
    TVertCellAreaTypeVd Vert;
    bool FooterInFixedColor;
    unsigned Switches;
    TColor Color;
    TColor FontColor;
    bool Answer;
  } const cases[] = {
      {"not selected", fcGrid, false, hctDataVd, vctTitleVd, false, 0, kCell, kFont, false},
      {"indicator title", fcGrid, true, hctIndicatorVd, vctTitleVd, false, 0, header, gfx::clWhite, true},
      {"indicator of a data row", fcElsewhere, true, hctIndicatorVd, vctDataVd, false, 0, header, gfx::clWhite, true},
      {"indicator of a footer row", fcGrid, true, hctIndicatorVd, vctFooterVd, false, 0, header, gfx::clWhite, true},
      {"indicator above the footers", fcGrid, true, hctIndicatorVd, vctAboveFooterVd, false, 0,
       BlendLightColorsVd(kCell, gfx::clHighlight, true), kFont, true},
      {"title", fcGrid, true, hctDataVd, vctTitleVd, false, 0, header, gfx::clWhite, true},
      {"sub-title", fcGrid, true, hctDataVd, vctSubTitleVd, false, 0, header, gfx::clWhite, true},
      {"footer in the fixed colour", fcGrid, true, hctDataVd, vctFooterVd, true, 0, header, gfx::clWhite, true},
      {"footer in its own colour", fcGrid, true, hctDataVd, vctFooterVd, false, 0,
       BlendLightColorsVd(kCell, gfx::clHighlight, true), kFont, true},
      {"above the footers", fcGrid, true, hctDataVd, vctAboveFooterVd, true, 0,
       BlendLightColorsVd(kCell, gfx::clHighlight, true), kFont, true},
      {"custom style: title", fcGrid, true, hctDataVd, vctTitleVd, false, kCustom, customHeader, kCustomFixedText,
       true},
      {"editor has the focus", fcEditor, true, hctDataVd, vctFooterVd, false, 0,
       BlendLightColorsVd(kCell, gfx::clHighlight, true), kFont, true},
      {"not luminated", fcGrid, true, hctDataVd, vctFooterVd, false, kNoLuminate, gfx::clHighlight,
       gfx::clHighlightText, true},
      {"256 colours", fcGrid, true, hctDataVd, vctFooterVd, false, kPalette, gfx::clHighlight, gfx::clHighlightText,
       true},
      {"elsewhere", fcElsewhere, true, hctDataVd, vctFooterVd, false, 0,
       BlendLightColorsVd(kCell, gfx::clBtnShadow, false), kFont, true},
      {"elsewhere, 256 colours", fcElsewhere, true, hctDataVd, vctFooterVd, false, kPalette, gfx::clBtnFace, kFont,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Situation);
    Situate(c.Switches, c.Focus);
    // Set in every case because the grid is shared. The assertion after it also makes sure that
    // the default footer colour differs from the fixed one; otherwise the two footer cases could
    // not be told apart.
    Grid->FooterParams()->SetColor(c.FooterInFixedColor ? Grid->FixedColor() : gfx::clDefault);
    ASSERT_EQ(Grid->FooterParams()->Color() == Grid->FixedColor(), c.FooterInFixedColor);
    TColor color = kCell;
    Font->SetColor(kFont);
    // Cell and data positions are 0 throughout, and the area type alone tells the style whether it
    // is looking at a title, an indicator or a footer.
    const bool answer = Style->HighlightNonDataCellColor(Grid, 0, 0, Font.get(), color, c.Selected, TGridDrawState{},
                                                         TCellAreaTypeVd{c.Horz, c.Vert}, 0, 0);
    EXPECT_EQ(answer, c.Answer);
    EXPECT_EQ(color, c.Color);
    EXPECT_EQ(Font->Color(), c.FontColor);
  }
}

// The first half sets all values before reading any back, so a setter that disturbed another's
// value would show. The second half follows activation, which goes through the grid or stays with
// the panel depending on the location.
TEST_F(StyleHighlightTest, TheSearchPanelSettingsKeepTheirValuesAndAFoundColumnIsSelected) {
  TDBGridSearchPanelVd* panel = Grid->SearchPanel();
  panel->SetSearchingText(u"ab");
  panel->SetFoundColumnIndex(2);
  panel->SetSearchScope(gssCurrentColumnVd);
  panel->SetCaseSensitive(true);
  panel->SetWholeWords(true);
  panel->SetCellBeginsWithMode(true);
  EXPECT_EQ(panel->SearchingText(), u"ab");
  // The grid hands out the panel's text, so both must agree after a change made on the panel.
  EXPECT_EQ(Grid->GetSearchingText(), u"ab");
  EXPECT_EQ(panel->FoundColumnIndex(), 2);
  EXPECT_EQ(panel->SearchScope(), gssCurrentColumnVd);
  EXPECT_TRUE(panel->CaseSensitive() && panel->WholeWords() && panel->CellBeginsWithMode());
  EXPECT_TRUE(panel->Visible()) << "a text shows the panel";
  EXPECT_EQ(Grid->SelectedIndex(), 2);

  // Inside the grid the panel is active while the grid is in search-editor mode.
  panel->SetActive(true);
  EXPECT_TRUE(Grid->SearchEditorMode());
  EXPECT_TRUE(panel->Active());
  EXPECT_TRUE(Grid->IsSearchingState());
  // Turned off from the grid's side to show that the link works both ways. It also leaves the mode
  // off for the external part, where it must stay off when the panel is activated.
  Grid->SetSearchEditorMode(false);
  EXPECT_FALSE(panel->Active());

  // Outside it the panel keeps its own activation.
  panel->SetLocation(splExternal);
  panel->SetActive(true);
  EXPECT_TRUE(panel->Active());
  EXPECT_FALSE(Grid->SearchEditorMode());
  // The grid counts as searching although its search-editor mode is off, so the searching state
  // must also take in an active external panel.
  EXPECT_TRUE(Grid->IsSearchingState());
  panel->SetActive(false);
  EXPECT_FALSE(Grid->IsSearchingState());
}

}  // namespace
}  // namespace vd_test
