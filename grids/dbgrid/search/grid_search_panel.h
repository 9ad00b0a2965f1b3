#pragma once
// The data grid's search strip: the panel's hooks answered by the grid, its search settings
// and its search filter, and the count of matching cells shown in the hit-count box. The
// count runs in a thread of its own, only for a grid that reads through an in-memory table,
// so typing never waits for it: from a frozen copy of the table's view where the table
// offers one and the grid's cell test can be read off the grid, else through calls into the
// main thread, a short run of rows at a time.

#include "grids/dbgrid/search/search_panel_control.h"

namespace sys {
class TThread;
}

namespace vd {

class TCustomDBGridVd;
class TSearchResultThread;

// The grid's find editor: the panel's editor, nothing of its own.
class TDBGridSearchPanelTextEditVd : public TSearchPanelTextEditVd {
  RTL_CLASS(TDBGridSearchPanelTextEditVd, TSearchPanelTextEditVd)
 public:
  explicit TDBGridSearchPanelTextEditVd(rtl::TComponent* AOwner) : TSearchPanelTextEditVd(AOwner) {}
};

// --- grid_search_panel.cpp: the grid's search panel window and its hit count.

class TDBGridSearchPanelControlVd : public TSearchPanelControlVd {
  RTL_CLASS(TDBGridSearchPanelControlVd, TSearchPanelControlVd)
 public:
  explicit TDBGridSearchPanelControlVd(rtl::TComponent* AOwner) : TSearchPanelControlVd(AOwner) {}
  // A count still running is stopped and waited for first.
  void Destroy() override;

  // The owner when it is a grid; the panel answers idly under any other owner.
  [[nodiscard]] TCustomDBGridVd* Grid() const;
  // Matching cells; -1 while none are known, and the box is empty.
  [[nodiscard]] rtl::Integer FoundCells() const { return FFoundCells; }
  // The count in FoundCells is the final one, shown without parentheses.
  [[nodiscard]] bool SearchResultFinished() const { return FSearchResultFinished; }
  // The running or finished count; nil when none.
  [[nodiscard]] sys::TThread* SearchResultThread() const;
  // The running or finished count reads a frozen copy of the table, not the grid.
  [[nodiscard]] bool SearchResultFromFrozenView() const;

  // Counts anew for the editor's text: the thread's count.
  void UpdateFoundInfo() { UpdateFoundInfoInThread(); }
  // Stops, waits for and frees a count under way, then starts one for the editor's text.
  void UpdateFoundInfoInThread();
  // Counts every row here and now.
  void UpdateFoundInfoNoThread();

  int GetSearchInfoBoxWidth() override;
  bool CancelSearchFilterEnable() override;
  TSearchPanelTextEditVd* CreateFindEditor() override;
  bool GetMasterControlSearchEditMode() override;
  rtl::String GetSearchInfoText() override;
  bool OptionsButtonVisible() override;
  bool MasterControlFilterEnabled() override;
  void AcquireMasterControlFocus() override;
  void BuildOptionsPopupMenu(TPopupMenuVd*& Menu) override;
  void FindEditorUserChanged() override;
  void MasterControlApplySearchFilter() override;
  void MasterControlCancelSearchEditorMode() override;
  void MasterControlFindNext() override;
  void MasterControlFindPrev() override;
  void MasterControlProcessFindEditorKeyDown(win::WORD& Key, ui::TShiftState Shift) override;
  void ProcessMasterControlSearchPanelFindEditorKeyPress(char16_t& Key) override;
  void MasterControlProcessFindEditorKeyUp(win::WORD& Key, ui::TShiftState Shift) override;
  void MasterControlRestartFind() override;
  void SetMasterControlSearchEditMode(bool Value) override;
  bool CanPerformSearchActionInMasterControl() override;
  gfx::TColor GetFindEditorBorderColor() override;
  gfx::TColor GetBorderColor() override;
  bool FilterOnTyping() override;
  bool FilterEnabled() override;
  void ClearSearchFilter() override;
  void GetPaintColors(gfx::TColor& FromColor, gfx::TColor& ToColor, gfx::TColor& HighlightColor) override;

  virtual void SearchResultThreadTerminated(rtl::TObject* Sender);
  // A partial count arrived while the thread goes on.
  virtual void SearchResultThreadUpdateHitCount(rtl::TObject* Sender);
  // 1 when the cell of the visible column Col in the table's view row Row matches, else 0.
  virtual rtl::Integer GetHitCountAt(rtl::Integer Row, rtl::Integer Col);

 private:
  void ShowFoundCells(rtl::Integer Value);

  rtl::Integer FFoundCells = -1;
  TSearchResultThread* FSearchResultThread = nullptr;
  bool FSearchResultFinished = true;
  // The thread's notifications after the panel began to go are not the panel's business.
  bool FDestroying = false;
};

}  // namespace vd
