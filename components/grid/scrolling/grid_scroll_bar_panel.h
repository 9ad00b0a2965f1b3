#pragma once
// The panels that hold the grid's own scroll bars, and the bar inside each: it never takes
// the activation, and a press on it counts only once the grid has agreed to it.

#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"

namespace vd {

class TCustomGridVd;
class TGridScrollBarPanelControlVd;

class TControlScrollBarVd : public ui::TScrollBar {
  RTL_CLASS(TControlScrollBarVd, ui::TScrollBar)
 public:
  explicit TControlScrollBarVd(rtl::TComponent* AOwner) : ui::TScrollBar(AOwner) {}
  void Dispatch(ui::TMessage& Message) override;

 private:
  TGridScrollBarPanelControlVd* Panel() const;
  void WMNCHitTest(ui::TMessage& Message);
  void WMCancelMode(ui::TMessage& Message);
  void WMMouseActivate(ui::TMessage& Message);
  void WMButtonDown(ui::TMessage& Message);
};

class TGridScrollBarPanelControlVd : public ui::TCustomPanel {
  RTL_CLASS(TGridScrollBarPanelControlVd, ui::TCustomPanel)
 public:
  TGridScrollBarPanelControlVd(rtl::TComponent* AOwner, ui::TScrollBarKind AKind)
      : ui::TCustomPanel(AOwner), FKind(AKind) {}
  void Construct() override;

  virtual bool ScrollBarMouseDown(ui::TScrollBar* ScrollBar);

  void Invalidate() override;
  rtl::Integer MaxSizeForExtraPanel();
  // Hands the range to the bar in an order it accepts, and disables the bar when the
  // range is empty or the page does not fit it.
  void SetParams(int APosition, int AMin, int AMax, int APageSize);
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  ui::TScrollBar* ScrollBar() const { return FScrollBar; }
  ui::TScrollBarKind Kind() const { return FKind; }
  bool IgnoreCancelMode() const { return FIgnoreCancelMode; }
  bool KeepMaxSizeInDefault() const { return FKeepMaxSizeInDefault; }
  void SetKeepMaxSizeInDefault(bool Value);
  const ui::TScrollEvent& OnScroll() const { return FScrollBar->OnScroll(); }
  void SetOnScroll(ui::TScrollEvent Value) { FScrollBar->SetOnScroll(std::move(Value)); }

 protected:
  void CreateWnd() override;
  void Resize() override;

 private:
  TCustomGridVd* Grid() const;
  void ScrollBarScroll(rtl::TObject* Sender, ui::TScrollCode ScrollCode, int& ScrollPos);
  void PlaceScrollBar();

  bool FIgnoreCancelMode = false;
  ui::TScrollBar* FScrollBar = nullptr;
  bool FKeepMaxSizeInDefault = true;
  ui::TScrollBarKind FKind;
};

}  // namespace vd
