#pragma once
// Tool bars and status bars.
//
// A tool bar sits at the top of its parent and lays out its controls in one row, in the
// order they joined it: tool buttons ButtonWidth x ButtonHeight (separators and dividers
// as wide as themselves), other controls (a combo box, say) at their own size. Captions
// show under the images only with ShowCaptions; then every button is as wide as the
// widest caption needs and tall enough for image and text. With AutoSize the bar is as
// tall as its row.
//
// A tool button is a graphic control. tbsCheck buttons stay down after a click and come
// up on the next one; a run of adjacent Grouped check buttons is one group in which at
// most one is down, and the down one comes up on a click only with AllowAllUp. A button
// bound to an action shows the action's Checked as Down.
//
// A status bar sits at the bottom of its parent and shows either its panels, left to
// right (the last one reaching the right edge), or, with SimplePanel, one text across the
// whole bar. In a sizeable form that is not maximised it draws a size grip in its
// bottom-right corner.

#include "platform/gfx/image_list.h"
#include "platform/rtl/collection.h"
#include "platform/ui/controls.h"

namespace ui {

class TMenuItem;
class TToolBar;

// --- Tool bar.

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
  RTL_CLASS(TToolButton, TGraphicControl)
 public:
  explicit TToolButton(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;
  // A check button changes Down (see the group rules above), then OnClick fires or the
  // action runs.
  void Click() override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;

  TToolButtonStyle Style() const { return FStyle; }
  // A separator or divider takes no clicks and is 8 pixels wide unless given a width.
  void SetStyle(TToolButtonStyle Value);
  bool Down() const { return FDown; }
  // Down in a group lets the group's other buttons up.
  void SetDown(bool Value);
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  // In the tool bar's Images; -1 none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // Kept for the program: a menu item the button stands for, and the menu a drop-down
  // button offers.
  TMenuItem* MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* Value);
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* Value);

  // The tool bar the button sits on, or null.
  TToolBar* ToolBar() const;
  // The position among the tool bar's controls, -1 outside one.
  int Index() const;
  // Whether the button shows pressed now (down, or held by the mouse over it).
  bool Pressed() const { return FDown || (FMouseHeld && FMouseOver); }
  bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  // The buttons of this one's group (itself included), in bar order; just itself when
  // it is in none.
  std::vector<TToolButton*> Group();
  void SetMouseOver(bool Value);

  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false;
  bool FGrouped = false;
  bool FAllowAllUp = false;
  int FImageIndex = -1;
  TMenuItem* FMenuItem = nullptr;
  TPopupMenu* FDropdownMenu = nullptr;
  bool FMouseHeld = false;
  bool FMouseOver = false;
};

class TToolBar : public TCustomControl {
  RTL_CLASS(TToolBar, TCustomControl)
 public:
  explicit TToolBar(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;

  // The tool buttons, in bar order.
  int ButtonCount() const { return static_cast<int>(ButtonList().size()); }
  TToolButton* Buttons(int Index) const { return ButtonList().at(static_cast<std::size_t>(Index)); }
  // Every control of the bar, in bar order.
  int BarControlCount() const { return static_cast<int>(FBarControls.size()); }
  TControl* BarControls(int Index) const { return FBarControls.at(static_cast<std::size_t>(Index)); }
  int IndexOfControl(const TControl* Control) const;

  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int Value);
  // The width and height every tool button gets now (captions may need more).
  TSize ButtonSize();
  // Room left of the first control.
  int Indent() const { return FIndent; }
  void SetIndent(int Value);
  gfx::TCustomImageList* Images() const { return FImages; }
  void SetImages(gfx::TCustomImageList* Value);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool Value);
  // Button frames only under the mouse and on down buttons.
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // Kept; the row does not wrap.
  bool Wrapable() const { return FWrapable; }
  void SetWrapable(bool Value) { FWrapable = Value; }

 protected:
  void Paint() override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  std::vector<TToolButton*> ButtonList() const;
  void CMControlChange(TMessage& Message);

  std::vector<TControl*> FBarControls;
  int FButtonWidth = 23;
  int FButtonHeight = 22;
  int FIndent = 0;
  gfx::TCustomImageList* FImages = nullptr;
  bool FShowCaptions = false;
  bool FFlat = false;
  bool FWrapable = true;
};

// --- Status bar.

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusBar;

class TStatusPanel : public rtl::TCollectionItem {
  RTL_CLASS(TStatusPanel, rtl::TCollectionItem)
 public:
  explicit TStatusPanel(rtl::TCollection* Collection) : rtl::TCollectionItem(Collection) {}
  void Assign(rtl::TPersistent* Source) override;

  const String& Text() const { return FText; }
  void SetText(const String& Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel Value);

 protected:
  String GetDisplayName() const override;

 private:
  String FText;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  TStatusPanelBevel FBevel = pbLowered;
};

class TStatusPanels : public rtl::TCollection {
  RTL_CLASS(TStatusPanels, rtl::TCollection)
 public:
  explicit TStatusPanels(TStatusBar* StatusBar);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(rtl::TCollection::Add()); }
  TStatusPanel* Items(int Index) const { return static_cast<TStatusPanel*>(rtl::TCollection::Items(Index)); }
  TStatusPanel* operator[](int Index) const { return Items(Index); }

 protected:
  // A change of any panel repaints the bar.
  void Update(rtl::TCollectionItem* Item) override;
  rtl::TPersistent* GetOwner() const override;

 private:
  TStatusBar* FStatusBar;
};

class TStatusBar : public TCustomControl {
  RTL_CLASS(TStatusBar, TCustomControl)
 public:
  explicit TStatusBar(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;

  TStatusPanels* Panels() const { return FPanels.get(); }
  void SetPanels(TStatusPanels* Value) { FPanels->Assign(Value); }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool Value);
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& Value);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool Value);

  // Panel Index's rectangle in the client area (the last one reaches the right edge, or
  // the grip when there is one).
  TRect PanelRect(int Index);
  // The grip's square in the client area; empty when none is shown.
  TRect SizeGripRect();

 protected:
  void Paint() override;
  void Resize() override;

 private:
  // A grip only where it can size something: a sizeable form that is not maximised.
  bool ShowsSizeGrip();
  void DrawPanelText(const TRect& R, const String& Text, TAlignment Alignment, TStatusPanelBevel Bevel);

  std::unique_ptr<TStatusPanels, void (*)(TStatusPanels*)> FPanels{nullptr, [](TStatusPanels* P) { rtl::Free(P); }};
  bool FSimplePanel = false;
  String FSimpleText;
  bool FSizeGrip = true;
};

}  // namespace ui
