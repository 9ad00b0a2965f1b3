#pragma once
// The search strip a data control shows above its data or in a scroll-bar side panel: a find
// editor and five small flat buttons (hit count, apply or cancel filter, find next, find
// previous, options). Everything that touches the data control, its master, goes through the
// panel's hooks, which a subclass implements; a hook the base cannot answer raises.

#include <array>

#include "components/edit/combo_box/combo_box.h"
#include "components/tools/buttons/custom_speed_button.h"
#include "components/tools/windows/popup_menus.h"
#include "platform/rtl/units.h"
#include "platform/ui/controls.h"

namespace vd {

enum TSearchPanelLocationVd { splGridTopVd, splHorzScrollBarExtraPanelVd, splExternal };
RTL_ENUM_INFO(TSearchPanelLocationVd, splGridTopVd, splHorzScrollBarExtraPanelVd, splExternal)

enum TDBGridVdNavigatorFindBtn {
  gnfbSearchInfoBoxVd,
  gnfbCancelSearchFilterVd,
  gnfbFindNextVd,
  gnfbFindPrevVd,
  gnfbOptionsVd
};
RTL_ENUM_INFO(TDBGridVdNavigatorFindBtn, gnfbSearchInfoBoxVd, gnfbCancelSearchFilterVd, gnfbFindNextVd,
              gnfbFindPrevVd, gnfbOptionsVd)

class TSearchPanelControlVd;

// --- search_panel_control.cpp: the buttons.

class TNavFindButtonVd : public TCustomSpeedButtonVd {
  RTL_CLASS(TNavFindButtonVd, TCustomSpeedButtonVd)
 public:
  explicit TNavFindButtonVd(rtl::TComponent* AOwner) : TCustomSpeedButtonVd(AOwner) {}

  [[nodiscard]] TDBGridVdNavigatorFindBtn Index() const { return FIndex; }
  void SetIndex(TDBGridVdNavigatorFindBtn Value) { FIndex = Value; }
  [[nodiscard]] const ui::TMouseEvent& OnPostMouseDown() const { return FOnPostMouseDown; }
  void SetOnPostMouseDown(ui::TMouseEvent Value) { FOnPostMouseDown = std::move(Value); }

 protected:
  // The hit-count box shows its owner's text in place of a glyph.
  void Paint() override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;

 private:
  TDBGridVdNavigatorFindBtn FIndex = gnfbSearchInfoBoxVd;
  ui::TMouseEvent FOnPostMouseDown;
};

// --- search_panel_edit.cpp: the find editor.

class TSearchPanelTextEditVd : public TDBComboBoxVd {
  RTL_CLASS(TSearchPanelTextEditVd, TDBComboBoxVd)
 public:
  explicit TSearchPanelTextEditVd(rtl::TComponent* AOwner) : TDBComboBoxVd(AOwner) {}
  void Construct() override;
  void Dispatch(ui::TMessage& Message) override;

  // The prompt shows: entering empties the text.
  [[nodiscard]] bool IsEmptyState() const { return FIsEmptyState; }
  void SetIsEmptyState(bool Value) { FIsEmptyState = Value; }
  // The editor sits in a scroll-bar side panel: its text needs less height.
  [[nodiscard]] bool MiniHeight() const { return FMiniHeight; }
  void SetMiniHeight(bool Value);
  [[nodiscard]] bool TextAppliedAsFilter() const { return FTextAppliedAsFilter; }
  void SetTextAppliedAsFilter(bool Value) { FTextAppliedAsFilter = Value; }
  [[nodiscard]] const rtl::TNotifyEvent& OnUpdateModified() const { return FOnUpdateModified; }
  void SetOnUpdateModified(rtl::TNotifyEvent Value) { FOnUpdateModified = std::move(Value); }
  // The owner, nil when the editor is not a panel's.
  [[nodiscard]] TSearchPanelControlVd* SearchPanelControl() const;

  // The height the editor needs for one line of its font.
  [[nodiscard]] int NeededHeight();
  // A text the program sets: no user change follows, and the editor is unmodified.
  void SetTextInternally(const rtl::String& AText);
  void CancelSearchEditorMode();
  void ApplySearchFilter();
  void ClearSearchFilter();
  void CancelFilter();
  void DoUpdateModified();

  virtual gfx::TColor GetBorderColor();
  virtual void UserChanged();
  virtual void PaintBorder();

 protected:
  void Change() override;
  void KeyDown(win::WORD& Key, ui::TShiftState Shift) override;
  void KeyUp(win::WORD& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  win::LRESULT WantedKeys() override;
  void GetEditRectForText(ui::TRect& Rect) override;
  void CreateWnd() override;
  void DoEnter() override;
  void DoExit() override;
  void MouseAboveChanged(bool Above) override;
  bool PaintsOwnFrame() override;

 private:
  // The parent's colour moved toward the window colour: the editor's look while idle.
  [[nodiscard]] gfx::TColor IdleColor(bool ThroughStyle) const;
  void NCCalcSize(ui::TMessage& Message);

  bool FInternalChanging = false;
  bool FIsEmptyState = false;
  bool FMiniHeight = false;
  rtl::TNotifyEvent FOnUpdateModified;
  bool FTextAppliedAsFilter = false;
};

// --- search_panel_control.cpp: the panel, its layout, buttons and keys.

class TSearchPanelControlVd : public ui::TCustomControl {
  RTL_CLASS(TSearchPanelControlVd, ui::TCustomControl)
 public:
  explicit TSearchPanelControlVd(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  void Construct() override;
  void Dispatch(ui::TMessage& Message) override;

  [[nodiscard]] TSearchPanelTextEditVd* FindEditor() const { return FFindEditor; }
  [[nodiscard]] TNavFindButtonVd* FindButton(TDBGridVdNavigatorFindBtn Index) const { return FFindButtons[Index]; }
  [[nodiscard]] TSearchPanelLocationVd Location() const { return FLocation; }
  void SetLocation(TSearchPanelLocationVd Value);
  [[nodiscard]] int ButtonWidth() const { return FButtonWidth; }
  [[nodiscard]] ui::TPoint MinBtnSize() const { return FMinBtnSize; }
  [[nodiscard]] bool MasterControlSearchEditMode() { return GetMasterControlSearchEditMode(); }

  void InitItems();
  void ResetVisibleControls();
  void LayoutControls(int AWidth, int AHeight);
  void UpdateButtonStates(rtl::TObject* Sender);
  [[nodiscard]] int CalcAutoHeight();
  [[nodiscard]] int CalcAutoWidthForHeight(int ANewHeight) const { return ANewHeight * 4 + 120; }
  [[nodiscard]] rtl::String GetSearchingText();
  [[nodiscard]] bool IsSearchingState();

  // The hooks and steps a subclass may replace; the ones only the master can answer raise
  // "Method TSearchPanelControlVd.<name> is not implemented." here.
  virtual int GetSearchInfoBoxWidth() { return 0; }
  virtual bool CancelSearchFilterEnable();
  virtual TSearchPanelTextEditVd* CreateFindEditor();
  virtual bool GetMasterControlSearchEditMode();
  virtual rtl::String GetSearchInfoText() { return {}; }
  virtual bool OptionsButtonVisible() { return false; }
  virtual bool MasterControlFilterEnabled();
  virtual void AcquireMasterControlFocus();
  virtual void FindButtonPostMouseDown(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                                       int Y);
  virtual void BuildOptionsPopupMenu(TPopupMenuVd*& Menu);
  virtual void CancelSearchEditorMode();
  virtual void FindButtonClick(rtl::TObject* Sender);
  virtual void PaintFrame();
  virtual void ExecuteFindButton(TDBGridVdNavigatorFindBtn Index);
  virtual void FindEditorKeyDown(win::WORD& Key, ui::TShiftState Shift);
  virtual void FindEditorKeyPress(char16_t& Key);
  virtual void FindEditorKeyUp(win::WORD& Key, ui::TShiftState Shift) { MasterControlProcessFindEditorKeyUp(Key, Shift); }
  virtual void FindEditorUserChanged() {}
  virtual void MasterControlApplySearchFilter();
  virtual void MasterControlCancelSearchEditorMode();
  virtual void MasterControlFindNext();
  virtual void MasterControlFindPrev();
  virtual void MasterControlProcessFindEditorKeyDown(win::WORD& Key, ui::TShiftState Shift);
  virtual void ProcessMasterControlSearchPanelFindEditorKeyPress(char16_t& Key);
  virtual void MasterControlProcessFindEditorKeyUp(win::WORD& Key, ui::TShiftState Shift) {
    (void)Key;
    (void)Shift;
  }
  virtual void MasterControlRestartFind() {}
  virtual void ShowOptionsMenu(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  virtual void SetMasterControlSearchEditMode(bool Value);
  virtual bool CanPerformSearchActionInMasterControl();
  virtual gfx::TColor GetFindEditorBorderColor();
  virtual gfx::TColor GetBorderColor();
  virtual bool FilterOnTyping();
  virtual bool FilterEnabled();
  virtual void ClearSearchFilter() {}
  virtual void ApplySearchFilter();
  virtual void GetPaintColors(gfx::TColor& FromColor, gfx::TColor& ToColor, gfx::TColor& HighlightColor);
  virtual void RealignControls();
  virtual void UpdateLanguageVars();

 protected:
  void Paint() override;
  void Resize() override;

 private:
  void FindNext();
  void FindPrev();

  int FButtonWidth = 0;
  TSearchPanelTextEditVd* FFindEditor = nullptr;
  TSearchPanelLocationVd FLocation = splGridTopVd;
  ui::TPoint FMinBtnSize{10, 10};
  TMenuItemVd* FTestMenuItem = nullptr;
  std::array<TNavFindButtonVd*, 5> FFindButtons{};
};

// Frames the whole window, its non-client edge too, in Color.
void FrameWindowVd(ui::TWinControl* Control, gfx::TColor Color);

// --- search_panel_unit.cpp: the unit: the resources and the options menu all panels share.

void InitSearchPanelsVd();
void FinalizeSearchPanelsVd();
inline constexpr rtl::TUnit SearchPanelsVdUnit{"SearchPanelsVd", &InitSearchPanelsVd, &FinalizeSearchPanelsVd};

// The options menu every panel builds into, made on first use with the screen as owner.
TPopupMenuVd* GetSearchPanelOptionsMenu();
// The same menu without making it: nil before its first use and after the unit's end.
TPopupMenuVd* SearchPanelOptionsMenu();

}  // namespace vd
