#pragma once
// The base grid's in-place editor: a small window the grid places over its current cell,
// holding a masked edit that does the typing. The outer window owns the geometry, the
// showing and hiding and the focus hand-over; the inner edit owns the text, mask and
// selection and hands navigation keys, the wheel and double clicks back to the grid.
// Descendant grids extend both classes through the virtual operations below.

#include "platform/ui/controls.h"
#include "platform/ui/mask_edit.h"

namespace vd {

class TCustomGridVd;
class TInplaceEditCoreControl;

class TInplaceEdit : public ui::TCustomControl {
  RTL_CLASS(TInplaceEdit, ui::TCustomControl)
 public:
  explicit TInplaceEdit(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  void Construct() override;
  void Dispatch(ui::TMessage& Message) override;

  TCustomGridVd* Grid() const { return FGrid; }
  void SetGrid(TCustomGridVd* Grid) { FGrid = Grid; }
  // The message time of the grid's last button-down; 0 when no click is pending.
  win::DWORD ClickTime() const { return FClickTime; }
  void SetClickTime(win::DWORD Value) { FClickTime = Value; }
  bool InternalTextSetting() const { return FInternalTextSetting; }

  // Forwarded to the core control.
  TInplaceEditCoreControl* EditCoreControl() const { return FEditCoreControl; }
  ui::String EditText() const;
  void SetEditText(const ui::String& Value);
  int MaxLength() const;
  void SetMaxLength(int Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  ui::String SelText() const;
  void SetSelText(const ui::String& Value);
  int SelLength() const;
  void SetSelLength(int Value);
  int SelStart() const;
  void SetSelStart(int Value);
  ui::String Text() const;
  void SetText(const ui::String& Value);
  ui::TEditMask EditMask() const;
  void SetEditMask(const ui::TEditMask& Value);
  bool IsMasked() const;
  bool Modified() const;
  void SetModified(bool Value);
  bool AutoSelect() const;
  void SetAutoSelect(bool Value);

  // Places and shows the editor over a client rectangle of the grid: Move always
  // repaints, UpdateLoc only when the editor was hidden. An empty rectangle hides it.
  void Move(const gfx::TRect& Loc) { InternalMove(Loc, true); }
  void UpdateLoc(const gfx::TRect& Loc) { InternalMove(Loc, false); }
  // The window shows (not the Visible property, which the editor never changes).
  bool Visible() const;
  bool Focused() override;
  void SetFocus() override;
  void Deselect() {}
  void Reset();
  void SelectAll();
  void SetSel(int AStartPos, int ALength);
  int GetTextLen() const;
  // The grid's double click; public so that the core control can hand its own on.
  void DblClick() override;

  virtual bool EditCanModify();
  virtual gfx::TRect GetCoreControlRect();
  // True means "handled": the core control's own cut, paste or clear is skipped.
  virtual bool HandleCut(ui::TMessage& Message);
  virtual bool HandlePaste(ui::TMessage& Message);
  virtual bool HandleClear(ui::TMessage& Message);
  virtual TInplaceEditCoreControl* CreateEditCoreControl();
  virtual void UpdateCoreControlBounds();
  // After every change of the core control's text.
  virtual void CoreControlChanged() {}
  virtual void CoreControlKillFocus(win::HWND FocusedWnd) { (void)FocusedWnd; }
  // Keys typed into the core control run the editor's own key handling (its events)
  // first.
  virtual void DispatchKeyMessage(ui::TMessage& Message);
  virtual void UpdateContents();
  virtual void Hide();

 protected:
  void Paint() override;
  win::LRESULT WantedKeys() override;

 private:
  void InternalMove(const gfx::TRect& Loc, bool Redraw);
  bool GridTabs() const;
  void WMSetFocus(ui::TMessage& Message);
  void WMChar(ui::TMessage& Message);
  void CMShowingChanged(ui::TMessage& Message);
  void CMMouseWheel(ui::TMessage& Message);

  TCustomGridVd* FGrid = nullptr;
  win::DWORD FClickTime = 0;
  TInplaceEditCoreControl* FEditCoreControl = nullptr;
  bool FInternalTextSetting = false;
};

class TInplaceEditCoreControl : public ui::TCustomMaskEdit {
  RTL_CLASS(TInplaceEditCoreControl, ui::TCustomMaskEdit)
 public:
  explicit TInplaceEditCoreControl(TInplaceEdit* AOwner);
  void Construct() override;
  void WndProc(ui::TMessage& Message) override;
  void Dispatch(ui::TMessage& Message) override;

  TInplaceEdit* ParentEdit() const { return FParentEdit; }
  TCustomGridVd* Grid() const { return FParentEdit->Grid(); }
  void Deselect();
  // The editor's load, applied to this control.
  virtual void UpdateContents();
  bool EditCanModify() override;

 protected:
  void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void KeyUp(ui::Word& Key, ui::TShiftState Shift) override;
  void Change() override;
  void DblClick() override;
  win::LRESULT WantedKeys() override;
  // Losing the focus tells the editor where it went (CoreControlKillFocus).
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;

 private:
  void WMPaste(ui::TMessage& Message);
  void WMCut(ui::TMessage& Message);
  void WMClear(ui::TMessage& Message);
  void CMMouseWheel(ui::TMessage& Message);

  TInplaceEdit* FParentEdit;
};

}  // namespace vd
