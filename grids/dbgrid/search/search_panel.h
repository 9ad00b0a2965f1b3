#pragma once
// The grid's search panel: its settings object and the window that shows it. Both are made
// with the grid and live as long as it does.

#include <utility>

#include "grids/axis/locate_text.h"
#include "grids/dbgrid/search/search_highlight.h"
#include "grids/dbgrid/search/search_panel_control.h"
#include "platform/rtl/component.h"
#include "platform/rtl/event.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"
#include "platform/ui/control_types.h"
#include "platform/ui/controls.h"

namespace vd {

class TCustomDBGridVd;

enum TDBGridSearchPanelScopeVd { gssCurrentColumnVd, gssEntireGridVd };
RTL_ENUM_INFO(TDBGridSearchPanelScopeVd, gssCurrentColumnVd, gssEntireGridVd)

enum TDBGridSearchPanelOptionsMenuItemVd {
  gsmuSearchScopesVd,
  gsmuCaseSensitiveVd,
  gsmuWholeWordsVd,
  gsmuBeginsWithVd
};
RTL_ENUM_INFO(TDBGridSearchPanelOptionsMenuItemVd, gsmuSearchScopesVd, gsmuCaseSensitiveVd, gsmuWholeWordsVd,
              gsmuBeginsWithVd)
using TDBGridSearchPanelOptionsMenuItemsVd = rtl::Set<TDBGridSearchPanelOptionsMenuItemVd>;

// Ctrl+F.
constexpr ui::TShortCut kSearchPanelDefaultShortCut = ui::scCtrl | 'F';

class TColumnVd;

// Replaces the grid's default cell test: Accept comes in False and says whether the current
// record's cell in Column matches the search.
using TGridSearchPanelCheckColumnValueAcceptEventVd =
    rtl::Event<void(TCustomDBGridVd* Grid, TColumnVd* Column, bool& Accept)>;
// The find editor's text changed under the user's hands.
using TGridSearchEditChangeEventVd = rtl::Event<void(TCustomDBGridVd* Grid, const rtl::String& Text)>;
using TGridSearchEditKeyEventVd = rtl::Event<void(TCustomDBGridVd* Grid, win::WORD& Key, ui::TShiftState Shift)>;
using TGridSearchEditKeyPressEventVd = rtl::Event<void(TCustomDBGridVd* Grid, char16_t& Key)>;

// The search panel's settings and state: what the panel's window shows and where, and what
// the grid is asked to search or filter.
class TDBGridSearchPanelVd : public rtl::TComponent {
  RTL_CLASS(TDBGridSearchPanelVd, rtl::TComponent)
  RTL_PUBLISHED(TDBGridSearchPanelVd, rtl::TComponent, RTL_PROP(CaseSensitive).Default(false),
                RTL_PROP(CellBeginsWithMode).Default(false), RTL_PROP(Enabled).Default(false),
                RTL_PROP(FilterEnabled).Default(true), RTL_PROP(FilterOnTyping).Default(false),
                RTL_PROP(Location).Default(splGridTopVd),
                RTL_PROP(OptionsPopupMenuItems)
                    .Default(TDBGridSearchPanelOptionsMenuItemsVd{gsmuSearchScopesVd, gsmuCaseSensitiveVd,
                                                                  gsmuWholeWordsVd, gsmuBeginsWithVd}),
                RTL_PROP(PersistentShowing).Default(true), RTL_PROP(SearchScope).Default(gssEntireGridVd),
                RTL_PROP(ShortCut).Stored(&TDBGridSearchPanelVd::IsShortCutStored), RTL_PROP(WholeWords).Default(false))
 public:
  // The search panel of AGrid; the grid makes it, off until enabled.
  explicit TDBGridSearchPanelVd(TCustomDBGridVd* AGrid);

  // The grid the panel searches.
  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  // Whether the panel is on; it is off until SetEnabled(true), and Ctrl+F reaches it only then.
  [[nodiscard]] bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Whether the search tells capital letters from small ones.
  [[nodiscard]] bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  // Whether the panel may filter the dataset, by its filter button or, with FilterOnTyping, as one
  // types.
  [[nodiscard]] bool FilterEnabled() const { return FFilterEnabled; }
  void SetFilterEnabled(bool Value);
  // Whether typing filters at once (with FilterEnabled), leaving only the records with a match in a
  // cell.
  [[nodiscard]] bool FilterOnTyping() const { return FFilterOnTyping; }
  void SetFilterOnTyping(bool Value) { FFilterOnTyping = Value; }
  // Where the panel stands: at the grid's top, in the horizontal scroll bar's panel, or outside the
  // grid.
  [[nodiscard]] TSearchPanelLocationVd Location() const { return FLocation; }
  void SetLocation(TSearchPanelLocationVd Value);
  // The items of the panel's options menu.
  [[nodiscard]] TDBGridSearchPanelOptionsMenuItemsVd OptionsPopupMenuItems() const { return FOptionsPopupMenuItems; }
  void SetOptionsPopupMenuItems(TDBGridSearchPanelOptionsMenuItemsVd Value);
  // Whether the enabled panel shows even while there is no text to search.
  [[nodiscard]] bool PersistentShowing() const { return FPersistentShowing; }
  void SetPersistentShowing(bool Value);
  // Which cells the search looks in: the current column's or the whole grid's.
  [[nodiscard]] TDBGridSearchPanelScopeVd SearchScope() const { return FSearchScope; }
  void SetSearchScope(TDBGridSearchPanelScopeVd Value);
  // The key that moves the keyboard from the grid to the panel (Ctrl+F).
  [[nodiscard]] ui::TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(ui::TShortCut Value) { FShortCut = Value; }
  // Whether a cell matches only when it begins with the text.
  [[nodiscard]] bool CellBeginsWithMode() const { return FCellBeginsWithMode; }
  void SetCellBeginsWithMode(bool Value);
  // Whether the text matches whole words only.
  [[nodiscard]] bool WholeWords() const { return FWholeWords; }
  void SetWholeWords(bool Value);
  // Shown: the grid places the panel's window anew on a change.
  [[nodiscard]] bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // The text searched for.
  [[nodiscard]] const rtl::String& SearchingText() const { return FSearchingText; }
  // Hands the text to the find editor too, and shows the panel when the text asks for it.
  void SetSearchingText(const rtl::String& Value);
  // Only keeps the text: the find editor is where it came from.
  void StoreSearchingText(const rtl::String& Value) { FSearchingText = Value; }
  // The data column of the last hit.
  [[nodiscard]] rtl::Integer FoundColumnIndex() const { return FFoundColumnIndex; }
  // Brings the found column into view: with whole rows selected by scrolling alone, else by
  // selecting it.
  void SetFoundColumnIndex(rtl::Integer Value);
  // A panel outside the grid keeps its own activation; inside it, the panel is active while
  // the grid is in search-editor mode.
  [[nodiscard]] bool Active() const;
  void SetActive(bool Value);
  // The height the grid keeps free at its top for the panel's window: its height while it is
  // shown there, else 0.
  [[nodiscard]] rtl::Integer InGridVertCaptureSize() const;
  // Ctrl+F is not written.
  [[nodiscard]] virtual bool IsShortCutStored() const;
  // Behind found text in the cells other than the current one, and in the current one.
  [[nodiscard]] virtual gfx::TColor GetHighlightColor();
  // Behind found text in the current cell.
  [[nodiscard]] virtual gfx::TColor GetCurrentCellHighlightColor();

  // The next and the previous hit from the current cell; RestartFind searches from the
  // start, for at most TimeOut milliseconds (0: no limit).
  bool FindNext();
  // Moves to the previous hit; false when there is none.
  bool FindPrev();
  // Searches again from the start, for at most TimeOut milliseconds (0: no limit); false when
  // nothing matched.
  bool RestartFind(rtl::Cardinal TimeOut);
  // Filters the dataset to the records with a match, as the panel's filter button does.
  void ApplySearchFilter();
  // Takes the panel's filter off the dataset.
  void CancelSearchFilter();

  // Switches the panel's editing on and off: inside the grid by showing the panel and
  // focusing its find editor, and by giving the focus back to the grid.
  void Activate();
  // Gives the keyboard back to the grid.
  void Deactivate();
  // The panel is editing: its own flag outside the grid; inside it, the flag or a focused
  // find editor.
  [[nodiscard]] bool IsEditing() const;

  // Called to decide whether a cell's value matches the text.
  [[nodiscard]] const TGridSearchPanelCheckColumnValueAcceptEventVd& OnCheckCellHitSearch() const {
    return FEvents.OnCheckCellHitSearch;
  }
  void SetOnCheckCellHitSearch(TGridSearchPanelCheckColumnValueAcceptEventVd Value) {
    FEvents.OnCheckCellHitSearch = std::move(Value);
  }
  // Called for the strings a cell highlights.
  [[nodiscard]] const TDBGridGetHighlightStringsEventVd& OnGetHighlightStrings() const {
    return FEvents.OnGetHighlightStrings;
  }
  void SetOnGetHighlightStrings(TDBGridGetHighlightStringsEventVd Value) {
    FEvents.OnGetHighlightStrings = std::move(Value);
  }
  // Called when the text in the panel's editor changes.
  [[nodiscard]] const TGridSearchEditChangeEventVd& OnSearchEditChange() const { return FEvents.OnSearchEditChange; }
  void SetOnSearchEditChange(TGridSearchEditChangeEventVd Value) { FEvents.OnSearchEditChange = std::move(Value); }
  // Called when a key goes down in the panel's editor.
  [[nodiscard]] const TGridSearchEditKeyEventVd& OnSearchEditKeyDown() const { return FEvents.OnSearchEditKeyDown; }
  void SetOnSearchEditKeyDown(TGridSearchEditKeyEventVd Value) { FEvents.OnSearchEditKeyDown = std::move(Value); }
  // Called when a key goes up in the panel's editor.
  [[nodiscard]] const TGridSearchEditKeyEventVd& OnSearchEditKeyUp() const { return FEvents.OnSearchEditKeyUp; }
  void SetOnSearchEditKeyUp(TGridSearchEditKeyEventVd Value) { FEvents.OnSearchEditKeyUp = std::move(Value); }
  // Called for a character typed in the panel's editor.
  [[nodiscard]] const TGridSearchEditKeyPressEventVd& OnSearchEditKeyPress() const {
    return FEvents.OnSearchEditKeyPress;
  }
  void SetOnSearchEditKeyPress(TGridSearchEditKeyPressEventVd Value) {
    FEvents.OnSearchEditKeyPress = std::move(Value);
  }

 private:
  // The grid's search with what every search of the panel shares.
  bool LocateText(TLocateTextDirectionVd Direction, rtl::Cardinal TimeOut);
  void Repaint();
  // The grid's search window, known here only as the panel control it is; defined beside that
  // window (grid_search_panel.cpp), the one file that knows it as the grid's own.
  [[nodiscard]] TSearchPanelControlVd* Control() const;
  [[nodiscard]] bool FindEditorFocused() const;

  TCustomDBGridVd* FGrid;
  bool FEnabled = false;
  bool FCaseSensitive = false;
  bool FFilterEnabled = true;
  bool FFilterOnTyping = false;
  TSearchPanelLocationVd FLocation = splGridTopVd;
  TDBGridSearchPanelOptionsMenuItemsVd FOptionsPopupMenuItems{gsmuSearchScopesVd, gsmuCaseSensitiveVd, gsmuWholeWordsVd,
                                                              gsmuBeginsWithVd};
  bool FPersistentShowing = true;
  TDBGridSearchPanelScopeVd FSearchScope = gssEntireGridVd;
  ui::TShortCut FShortCut = kSearchPanelDefaultShortCut;
  bool FCellBeginsWithMode = false;
  bool FWholeWords = false;
  bool FVisible = false;
  rtl::String FSearchingText;
  rtl::Integer FFoundColumnIndex = 0;
  bool FActive = false;
  struct TEventsVd {
    TGridSearchPanelCheckColumnValueAcceptEventVd OnCheckCellHitSearch;
    TDBGridGetHighlightStringsEventVd OnGetHighlightStrings;
    TGridSearchEditChangeEventVd OnSearchEditChange;
    TGridSearchEditKeyEventVd OnSearchEditKeyDown;
    TGridSearchEditKeyEventVd OnSearchEditKeyUp;
    TGridSearchEditKeyPressEventVd OnSearchEditKeyPress;
  };
  TEventsVd FEvents;
};

}  // namespace vd
