#pragma once
// The grid's search panel: its settings object and the window that shows it. Both are made
// with the grid and live as long as it does; the panel stays disabled and its window hidden
// until the search panel's behaviour is built on them.

#include "grids/dbgrid/search_panel_control.h"
#include "platform/rtl/component.h"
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

// The search panel's settings and state. The writers only store: showing, placing and
// repainting on a change come with the panel's behaviour.
class TDBGridSearchPanelVd : public rtl::TComponent {
  RTL_CLASS(TDBGridSearchPanelVd, rtl::TComponent)
 public:
  explicit TDBGridSearchPanelVd(TCustomDBGridVd* AGrid);

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  [[nodiscard]] bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  [[nodiscard]] bool FilterEnabled() const { return FFilterEnabled; }
  void SetFilterEnabled(bool Value) { FFilterEnabled = Value; }
  [[nodiscard]] bool FilterOnTyping() const { return FFilterOnTyping; }
  void SetFilterOnTyping(bool Value) { FFilterOnTyping = Value; }
  [[nodiscard]] TSearchPanelLocationVd Location() const { return FLocation; }
  void SetLocation(TSearchPanelLocationVd Value) { FLocation = Value; }
  [[nodiscard]] TDBGridSearchPanelOptionsMenuItemsVd OptionsPopupMenuItems() const { return FOptionsPopupMenuItems; }
  void SetOptionsPopupMenuItems(TDBGridSearchPanelOptionsMenuItemsVd Value) { FOptionsPopupMenuItems = Value; }
  [[nodiscard]] bool PersistentShowing() const { return FPersistentShowing; }
  void SetPersistentShowing(bool Value) { FPersistentShowing = Value; }
  [[nodiscard]] TDBGridSearchPanelScopeVd SearchScope() const { return FSearchScope; }
  void SetSearchScope(TDBGridSearchPanelScopeVd Value) { FSearchScope = Value; }
  [[nodiscard]] ui::TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(ui::TShortCut Value) { FShortCut = Value; }
  [[nodiscard]] bool CellBeginsWithMode() const { return FCellBeginsWithMode; }
  void SetCellBeginsWithMode(bool Value) { FCellBeginsWithMode = Value; }
  [[nodiscard]] bool WholeWords() const { return FWholeWords; }
  void SetWholeWords(bool Value) { FWholeWords = Value; }
  [[nodiscard]] bool Visible() const { return FVisible; }
  [[nodiscard]] const rtl::String& SearchingText() const { return FSearchingText; }
  void SetSearchingText(const rtl::String& Value) { FSearchingText = Value; }
  [[nodiscard]] rtl::Integer FoundColumnIndex() const { return FFoundColumnIndex; }
  void SetFoundColumnIndex(rtl::Integer Value) { FFoundColumnIndex = Value; }
  // A panel outside the grid keeps its own activation; inside it, the panel is active while
  // the grid is in search-editor mode.
  [[nodiscard]] bool Active() const;
  void SetActive(bool Value);
  // The height the grid keeps free at its top for the panel's window: its height while it is
  // shown there, else 0.
  [[nodiscard]] rtl::Integer InGridVertCaptureSize() const;

 private:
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
};

// The window the search panel shows in: a child of the grid, hidden and without size. Its
// hooks stay idle, answering "nothing to do", until the grid's searching drives them; the
// panel's settings can already place and show the strip.
class TDBGridSearchPanelControlVd : public TSearchPanelControlVd {
  RTL_CLASS(TDBGridSearchPanelControlVd, TSearchPanelControlVd)
 public:
  explicit TDBGridSearchPanelControlVd(rtl::TComponent* AOwner) : TSearchPanelControlVd(AOwner) {}

  bool CancelSearchFilterEnable() override { return false; }
  bool GetMasterControlSearchEditMode() override { return false; }
  bool MasterControlFilterEnabled() override { return false; }
  void AcquireMasterControlFocus() override {}
  void MasterControlApplySearchFilter() override {}
  void MasterControlCancelSearchEditorMode() override {}
  void MasterControlFindNext() override {}
  void MasterControlFindPrev() override {}
  void MasterControlProcessFindEditorKeyDown(win::WORD& Key, ui::TShiftState Shift) override {
    (void)Key;
    (void)Shift;
  }
  void ProcessMasterControlSearchPanelFindEditorKeyPress(char16_t& Key) override { (void)Key; }
  void SetMasterControlSearchEditMode(bool Value) override { (void)Value; }
  bool CanPerformSearchActionInMasterControl() override { return false; }
  gfx::TColor GetFindEditorBorderColor() override { return gfx::clBtnShadow; }
  gfx::TColor GetBorderColor() override { return gfx::clBtnShadow; }
  bool FilterOnTyping() override { return false; }
  bool FilterEnabled() override { return false; }
  void GetPaintColors(gfx::TColor& FromColor, gfx::TColor& ToColor, gfx::TColor& HighlightColor) override {
    FromColor = gfx::clBtnFace;
    ToColor = gfx::clBtnFace;
    HighlightColor = gfx::clHighlight;
  }
};

}  // namespace vd
