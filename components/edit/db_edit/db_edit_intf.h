#pragma once
// The interfaces an edit control speaks through: to its caption label, to a combo-like
// owner that closes its drop-down, and, in place in a grid, to and from the grid that
// hosts it. The components behind them are not reference counted; their owners free them.

#include "platform/rtl/interfaces.h"
#include "platform/ui/controls.h"

namespace vd {

// {6F0F7E52-6C3B-4B0D-9C3A-21C5A1D3E901}
constexpr rtl::TGUID IID_IControlLabelOwnerVd{
    0x6F0F7E52, 0x6C3B, 0x4B0D, {0x9C, 0x3A, 0x21, 0xC5, 0xA1, 0xD3, 0xE9, 0x01}};

// A control with a label of its own that follows it: the label's caption, baseline and place.
class IControlLabelOwnerVd : public virtual rtl::IInterface {
 public:
  virtual rtl::String GetLabelCaption() = 0;
  virtual int GetTextBaseline() = 0;
  virtual void AdjustLabelBounds() = 0;
  virtual void LabelLocationChanged() = 0;

 protected:
  ~IControlLabelOwnerVd() = default;
};

// {0B7C1E11-43A5-4E28-8C61-7D2A4F90B302}
constexpr rtl::TGUID IID_IComboEditVd{0x0B7C1E11, 0x43A5, 0x4E28, {0x8C, 0x61, 0x7D, 0x2A, 0x4F, 0x90, 0xB3, 0x02}};

// An edit with a drop-down: CloseUp closes the list, taking its choice or not.
class IComboEditVd : public virtual rtl::IInterface {
 public:
  virtual void CloseUp(bool Accept) = 0;

 protected:
  ~IComboEditVd() = default;
};

// What a grid that hosts an edit as its cell editor answers: it sees the editor's messages
// and keys first.
// {5D2E9A40-7F11-4C8B-A3D2-0E6B9C41F703}
constexpr rtl::TGUID IID_IInplaceEditHolderVd{
    0x5D2E9A40, 0x7F11, 0x4C8B, {0xA3, 0xD2, 0x0E, 0x6B, 0x9C, 0x41, 0xF7, 0x03}};

// What a grid that hosts an edit as its cell editor answers (IID_IInplaceEditHolderVd).
class IInplaceEditHolderVd : public virtual rtl::IInterface {
 public:
  // Whether the editor may change the value although its data link is not editing.
  virtual bool EditorCanModify(ui::TControl* Editor) = 0;
  // Screen point and message time of the holder's last mouse press.
  virtual void GetEditorMouseDownInfo(ui::TPoint& Pos, int& Time) = 0;
  // A non-zero Result swallows the message.
  virtual void EditorWndProc(ui::TControl* Editor, ui::TMessage& Message) = 0;
  // Key := 0 (or #0) consumes the key.
  virtual void EditorKeyDown(ui::TControl* Editor, win::WORD& Key, ui::TShiftState Shift) = 0;
  virtual void EditorKeyPress(ui::TControl* Editor, char16_t& Key) = 0;
  virtual void EditorKeyUp(ui::TControl* Editor, win::WORD& Key, ui::TShiftState Shift) = 0;
  virtual void FocusEditorWindow(ui::TWinControl* Control) = 0;

 protected:
  ~IInplaceEditHolderVd() = default;
};

// {C4A81F3B-2D96-4E57-B1A8-93F0D2E6A404}
constexpr rtl::TGUID IID_IInplaceEditVd{0xC4A81F3B, 0x2D96, 0x4E57, {0xB1, 0xA8, 0x93, 0xF0, 0xD2, 0xE6, 0xA4, 0x04}};

// An edit that can serve a grid as its cell editor: its font, border and holder.
class IInplaceEditVd : public virtual rtl::IInterface {
 public:
  virtual gfx::TFont* GetFont() = 0;
  // Raises when Holder is neither nullptr nor an IInplaceEditHolderVd.
  virtual void SetInplaceEditHolder(ui::TWinControl* Holder) = 0;
  virtual void SetBorderStyle(ui::TBorderStyle Value) = 0;
  virtual void SetFont(gfx::TFont* Value) = 0;
  virtual void SetColor(gfx::TColor Value) = 0;
  virtual void SetOnKeyPress(ui::TKeyPressEvent Event) = 0;
  virtual void SetOnExit(rtl::TNotifyEvent Event) = 0;

 protected:
  ~IInplaceEditVd() = default;
};

}  // namespace vd
