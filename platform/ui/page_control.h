#pragma once
// The page control: a row of tabs along the top and a sheet under them for each tab;
// only the active sheet shows. Sheets join with TTabSheet::SetPageControl, which makes
// the page control their parent; their Caption is the tab's text and may change at any
// time. The user switches pages by clicking a tab, by Left / Right on the focused
// control and by Ctrl+Tab / Ctrl+Shift+Tab from anywhere inside it: each asks
// OnChanging first and fires OnChange after. The program's own switching (ActivePage,
// ActivePageIndex, TabIndex) fires nothing.

#include <vector>

#include "platform/ui/controls.h"

namespace ui {

class TPageControl;

class TTabSheet : public TWinControl {
  RTL_CLASS(TTabSheet, TWinControl)
 public:
  explicit TTabSheet(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;
  void Dispatch(TMessage& Message) override;

  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* Value);
  // The place among the pages (-1 outside a page control); setting it moves the page.
  int PageIndex() const;
  void SetPageIndex(int Value);
  // The place among the shown tabs; -1 while the tab is hidden.
  int TabIndex() const;
  // A hidden tab's page cannot be chosen by the user; hiding the active page's tab
  // activates the next page.
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);

 private:
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  friend class TPageControl;
};

using TTabChangingEvent = rtl::Event<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TCustomControl {
  RTL_CLASS(TPageControl, TCustomControl)
 public:
  explicit TPageControl(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;
  void Dispatch(TMessage& Message) override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  // Raises EListError for an index out of range.
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  // A page of another control (or null) shows none.
  void SetActivePage(TTabSheet* Page);
  int ActivePageIndex() const;
  // An index out of range shows none.
  void SetActivePageIndex(int Value);
  // The active page's place among the shown tabs; -1 for none.
  int TabIndex() const;
  void SetTabIndex(int Value);
  // The next page after CurPage (the first one for null), wrapping around; null when
  // there is none.
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible);
  // The user's way to the next page: OnChanging, the switch, OnChange.
  void SelectNextPage(bool GoForward, bool CheckTabVisible = true);

  // Where the sheets go: the area inside the frame under the tabs.
  TRect DisplayRect();
  // The shown tab at a client point, or -1.
  int IndexOfTabAt(int X, int Y);
  // The rectangle of a shown tab (client coordinates); empty for an index out of range.
  TRect TabRect(int Index);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TTabChangingEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(TTabChangingEvent Value) { FOnChanging = std::move(Value); }

 protected:
  virtual bool CanChange();
  virtual void Change();
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  LRESULT WantedKeys() override { return win::DLGC_WANTARROWS; }
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;
  void Resize() override;
  // The user's switch to Page: OnChanging, the switch, OnChange.
  void ChangeByUser(TTabSheet* Page);

 private:
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void MovePage(TTabSheet* Page, int NewIndex);
  void ChangeActivePage(TTabSheet* Page);
  void TabChanged(TTabSheet* Page);
  void LayoutSheets();
  std::vector<TTabSheet*> VisibleTabs() const;
  int TabRowHeight() const;
  int TextWidth(const String& Text) const;
  void CMDialogKey(TMessage& Message);

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  TNotifyEvent FOnChange;
  TTabChangingEvent FOnChanging;
  friend class TTabSheet;
};

}  // namespace ui
