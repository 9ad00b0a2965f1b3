#pragma once
// The companions an edit paints with: the image at its left (TEditImageVd), the text shown
// while it is empty (TControlEmptyDataInfoVd) and the window of its text tooltip.

#include "platform/gfx/font.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/alignment.h"
#include "platform/rtl/published.h"
#include "platform/ui/controls.h"
#include "platform/ui/hint_window.h"

namespace vd {

class TCustomDBEditVd;

// Sent to the edit when its image settings change: the edit makes its window again.
inline constexpr win::UINT CM_EDITIMAGECHANGEDVd = win::WM_USER + 101;

class TEditImageVd : public rtl::TPersistent {
  RTL_CLASS(TEditImageVd, rtl::TPersistent)
  RTL_PUBLISHED(TEditImageVd, rtl::TPersistent, RTL_PROP(ImageIndex).Default(-1), RTL_PROP(Images),
                RTL_PROP(UseImageHeight).Default(true), RTL_PROP(Visible).Default(false), RTL_PROP(Width).Default(0))
 public:
  explicit TEditImageVd(ui::TWinControl* EditControl) : FEditControl(EditControl) {}
  // Images, ImageIndex, Visible and Width; UseImageHeight stays.
  void Assign(rtl::TPersistent* Source) override;

  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  gfx::TCustomImageList* Images() const { return FImages; }
  void SetImages(gfx::TCustomImageList* Value);
  bool UseImageHeight() const { return FUseImageHeight; }
  void SetUseImageHeight(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);

  bool Showing() const { return FVisible && FImages != nullptr && FImageIndex >= 0; }
  // The room the image takes at the edit's side: reserved even for index -1.
  int DrawWidth() const;

 private:
  void Changed();

  ui::TWinControl* FEditControl;
  int FImageIndex = -1;
  gfx::TCustomImageList* FImages = nullptr;
  bool FUseImageHeight = true;
  bool FVisible = false;
  int FWidth = 0;
};

class TCustomControlEmptyDataInfoVd : public rtl::TPersistent {
  RTL_CLASS(TCustomControlEmptyDataInfoVd, rtl::TPersistent)
 public:
  explicit TCustomControlEmptyDataInfoVd(ui::TWinControl* AControl) : FControl(AControl) {}
  void Construct() override;

  rtl::TAlignment Alignment() const { return FAlignmentIsStored ? FAlignment : DefaultAlignment(); }
  void SetAlignment(rtl::TAlignment Value);
  bool AlignmentIsStored() const { return FAlignmentIsStored; }
  void SetAlignmentIsStored(bool Value);
  gfx::TColor Color() const { return FColor; }
  void SetColor(gfx::TColor Value);
  gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  const rtl::String& Text() const { return FText; }
  void SetText(const rtl::String& Value);

  // Some text or colour to show, and the control is empty.
  bool Showing() const;
  gfx::TColor ActualColor() const { return FColor == gfx::clDefault ? DefaultColor() : FColor; }
  // With ParentFont, size, name and charset follow the default font.
  void RefreshDefaultFont();
  virtual void PaintEmptyDataInfo() {}

 protected:
  virtual rtl::TAlignment DefaultAlignment() const { return rtl::taLeftJustify; }
  virtual gfx::TFont* GetDefaultFont() const { return nullptr; }
  virtual gfx::TColor DefaultColor() const { return gfx::clWindow; }
  virtual bool IsControlEmpty() const { return false; }
  void ControlChanged();

  ui::TWinControl* FControl;

 private:
  void FontChanged(rtl::TObject* Sender);

  rtl::TAlignment FAlignment = rtl::taLeftJustify;
  bool FAlignmentIsStored = false;
  gfx::TColor FColor = gfx::clDefault;
  rtl::Owned<gfx::TFont> FFont;
  bool FParentFont = true;
  rtl::String FText;
};

class TControlEmptyDataInfoVd : public TCustomControlEmptyDataInfoVd {
  RTL_CLASS(TControlEmptyDataInfoVd, TCustomControlEmptyDataInfoVd)
  RTL_PUBLISHED(TControlEmptyDataInfoVd, TCustomControlEmptyDataInfoVd, RTL_PROP(Color).Default(gfx::clDefault),
                RTL_PROP(Text), RTL_PROP(Font).Stored(&TControlEmptyDataInfoVd::IsFontStored),
                RTL_PROP(ParentFont).Default(true),
                RTL_PROP(Alignment).Stored(&TControlEmptyDataInfoVd::AlignmentIsStored))
 public:
  explicit TControlEmptyDataInfoVd(TCustomDBEditVd* AEdit);
  virtual TCustomDBEditVd* Control() const { return FEdit; }
  void PaintEmptyDataInfo() override;

 protected:
  rtl::TAlignment DefaultAlignment() const override;
  gfx::TFont* GetDefaultFont() const override;
  bool IsControlEmpty() const override;

 private:
  bool IsFontStored() const { return !ParentFont(); }
  TCustomDBEditVd* FEdit;
};

// The tooltip window of an edit's cut text, in the edit's font (the hint data).
class TToolTipsWindow : public ui::THintWindow {
  RTL_CLASS(TToolTipsWindow, ui::THintWindow)
 public:
  using ui::THintWindow::THintWindow;
  ui::TRect CalcHintRect(int MaxWidth, const rtl::String& Hint, void* Data) override;
};

}  // namespace vd
