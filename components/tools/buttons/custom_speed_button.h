/*
 * Declares a button whose painting is split into virtual steps, with a content rectangle and a
 * press offset handed from the background step to the foreground step. A descendant can replace
 * one step and keep the other, while an assigned OnPaint handler takes over from both. The images
 * come through GetButtonImages, which chooses between a borrowed external set and an owned
 * internal one.
 */
#pragma once
// The tool panels' speed button: a face drawn from per-state images, and a click that
// repeats while the button is held (400 ms after the press, then every 100 ms).

#include "components/tools/buttons/edit_buttons.h"
#include "platform/ui/buttons.h"
#include "platform/ui/timer.h"

namespace vd {

class TCustomSpeedButtonVd : public ui::TSpeedButton {
  RTL_CLASS(TCustomSpeedButtonVd, ui::TSpeedButton)
 public:
  explicit TCustomSpeedButtonVd(rtl::TComponent* AOwner) : ui::TSpeedButton(AOwner) {}
  void Construct() override;

  bool AutoRepeat() const { return FAutoRepeat; }
  void SetAutoRepeat(bool Value) { FAutoRepeat = Value; }
  const rtl::TNotifyEvent& OnPaint() const { return FOnPaint; }
  void SetOnPaint(rtl::TNotifyEvent Value) { FOnPaint = std::move(Value); }
  TEditButtonImagesVd* ExternalEditButtonImages() const { return FExternalEditButtonImages; }
  // Stores the pointer without taking ownership or asking for a repaint; the images must outlive
  // their use here, and nullptr brings back the internal set.
  void SetExternalEditButtonImages(TEditButtonImagesVd* Value) { FExternalEditButtonImages = Value; }
  TButtonImagesVd* ButtonImages() const { return GetButtonImages(); }
  ui::TTimer* RepeatTimer() const { return FRepeatTimer; }

  virtual TButtonImagesVd* GetButtonImages() const;
  virtual TEditButtonStateVd GetState() const;
  virtual int GetButtonTheme() const { return 4; }
  virtual void DefaultPaint();
  virtual void PaintBackground(gfx::TRect& PaintRect, gfx::TPoint& PressOffset);
  virtual void PaintForeground(const gfx::TRect& PaintRect, const gfx::TPoint& PressOffset);

 protected:
  void Paint() override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;

 private:
  void RepeatTimerTick(rtl::TObject* Sender);

  TEditButtonImagesVd* FExternalEditButtonImages = nullptr;
  rtl::Owned<TButtonImagesVd> FInternalEditButtonImages;
  bool FAutoRepeat = false;
  rtl::TNotifyEvent FOnPaint;
  // Created by the first press with AutoRepeat on, with the button as its owner; nullptr until
  // then.
  ui::TTimer* FRepeatTimer = nullptr;
};

}  // namespace vd
