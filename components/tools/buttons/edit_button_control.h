#pragma once
// The graphic control that shows one edit button: it paints the button's face, reports a
// press as OnDown (upper or lower half of an up/down button) and repeats it while held,
// 400 ms after the press and then every 100 ms.

#include "components/tools/buttons/button_painting.h"
#include "components/tools/buttons/edit_buttons.h"
#include "platform/ui/buttons.h"
#include "platform/ui/timer.h"

namespace vd {

// The two painters of the button faces the control paints with; tests put recorders here.
struct TEditButtonPaintersVd {
  decltype(&DrawButtonControlVd) DrawButtonControl = &DrawButtonControlVd;
  decltype(&DrawFramedButtonBackVd) DrawFramedButtonBack = &DrawFramedButtonBackVd;
};
TEditButtonPaintersVd& EditButtonPaintersVd();

// The face the library's button painter draws for an edit button's style; the glyph style,
// which has no face of its own, draws as a drop-down.
TDrawButtonControlStyleVd EditButtonPainterStyleVd(TEditButtonStyleVd Style);

class TEditButtonControlVd : public ui::TSpeedButton {
  RTL_CLASS(TEditButtonControlVd, ui::TSpeedButton)
 public:
  explicit TEditButtonControlVd(rtl::TComponent* AOwner) : ui::TSpeedButton(AOwner) {}
  void Construct() override;

  void Click() override;
  void DefaultPaint();
  // Sets the three and repaints when any of them differs.
  void SetState(ui::TButtonState NewState, bool IsActive, int ButtonNum);
  void SetWidthNoNotify(int Value) { SetWidth(Value); }

  bool Active() const { return FActive; }
  void SetActive(bool Value);
  bool AdvancedPaint() const { return FAdvancedPaint; }
  void SetAdvancedPaint(bool Value) { FAdvancedPaint = Value; }
  bool AlwaysDown() const { return FAlwaysDown; }
  // Holds the button down (the down member of group 1) while a drop-down window is open.
  void SetAlwaysDown(bool Value);
  TEditButtonStyleVd Style() const { return FStyle; }
  void SetStyle(TEditButtonStyleVd Value);
  TEditButtonDrawBackTimeVd DrawBackTime() const { return FDrawBackTime; }
  void SetDrawBackTime(TEditButtonDrawBackTimeVd Value);
  TButtonImagesVd* ButtonImages() const { return GetButtonImages(); }
  void SetExternalEditButtonImages(TEditButtonImagesVd* Value) { FExternalEditButtonImages = Value; }
  // 0 none, 1 the upper half or the whole button, 2 the lower half.
  int ButtonNum() const { return FButtonNum; }
  ui::TTimer* RepeatTimer() const { return FTimer; }

  const TButtonDownEventVd& OnDown() const { return FOnDown; }
  void SetOnDown(TButtonDownEventVd Value) { FOnDown = std::move(Value); }
  const rtl::TNotifyEvent& OnPaint() const { return FOnPaint; }
  void SetOnPaint(rtl::TNotifyEvent Value) { FOnPaint = std::move(Value); }

  virtual TButtonImagesVd* GetButtonImages() const;
  virtual bool IsHot() const;
  virtual TEditButtonStateVd GetState() const;
  virtual void DrawImages(const gfx::TRect& Rect);

 protected:
  void Paint() override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  virtual void EditButtonDown(int ButtonNum, bool& AutoRepeat);

 private:
  bool IsUpDownStyle() const { return FStyle == ebsUpDownVd || FStyle == ebsAltUpDownVd; }
  void UpdateButtonNum(int X, int Y);
  void StartRepeatTimer(rtl::Cardinal Interval);
  void RepeatTimerTick(rtl::TObject* Sender);
  void PaintGlyphStyle(bool DrawBack, bool Hot, int DownButton);

  bool FActive = false;
  bool FAlwaysDown = false;
  int FButtonNum = 0;
  bool FNoDoClick = false;
  TButtonDownEventVd FOnDown;
  TEditButtonStyleVd FStyle = ebsDropDownVd;
  ui::TTimer* FTimer = nullptr;
  rtl::TNotifyEvent FOnPaint;
  rtl::Owned<TButtonImagesVd> FInternalEditButtonImages;
  TEditButtonDrawBackTimeVd FDrawBackTime = edbtAlwaysVd;
  bool FAdvancedPaint = true;
  TEditButtonImagesVd* FExternalEditButtonImages = nullptr;
};

// The control as a form file shows it.
class TSpeedButtonVd : public TEditButtonControlVd {
  RTL_CLASS(TSpeedButtonVd, TEditButtonControlVd)
  RTL_PUBLISHED(TSpeedButtonVd, TEditButtonControlVd, RTL_PROP(Active).Default(false),
                RTL_PROP(Style).Default(ebsDropDownVd))
 public:
  explicit TSpeedButtonVd(rtl::TComponent* AOwner) : TEditButtonControlVd(AOwner) {}
};

}  // namespace vd
