#pragma once
// The notice a data grid paints in the middle of its data area while its dataset is open and
// holds no records: its text, its font, which follows the grid's font until it is set on its
// own, and where and how it is painted.

#include "platform/gfx/font.h"
#include "platform/gfx/types.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"

namespace vd {

class TCustomDBGridVd;

// When not empty, the notice of grids without data that have no text of their own; emptied
// by the data grid unit's end.
const rtl::String& EmptyDataInfoText();
void SetEmptyDataInfoText(const rtl::String& Value);

class TGridEmptyDataInfoVd : public rtl::TPersistent {
  RTL_CLASS(TGridEmptyDataInfoVd, rtl::TPersistent)
  RTL_PUBLISHED(TGridEmptyDataInfoVd, rtl::TPersistent, RTL_PROP(Active).Default(false),
                RTL_PROP(Font).Stored(&TGridEmptyDataInfoVd::IsFontStored), RTL_PROP(ParentFont).Default(true),
                RTL_PROP(Text))
 public:
  explicit TGridEmptyDataInfoVd(TCustomDBGridVd* AGrid) : FGrid(AGrid) {}
  // The font starts as the grid's, in grey.
  void Construct() override;
  void Assign(rtl::TPersistent* Source) override;

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] bool Active() const { return FActive; }
  void SetActive(bool Value);
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] bool IsFontStored() const { return !FParentFont; }
  // While set, the font's size, name and character set follow the grid's font; any change
  // made to the font itself ends it.
  [[nodiscard]] bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  // Empty for the default notice.
  [[nodiscard]] const rtl::String& Text() const { return FText; }
  void SetText(const rtl::String& Value);

  // Text, else the application's EmptyDataInfoText, else the language table's "no records".
  [[nodiscard]] rtl::String DisplayText() const;
  // Active with a text to show, and the grid's dataset open without a current record.
  [[nodiscard]] bool Showing() const;
  // Copies the grid font's size, name and character set in while ParentFont is set, without
  // that copy being taken for the user's change; the colour stays the notice's own. The grid
  // calls it when its font changes.
  void RefreshDefaultFont();
  // Where the text goes: its extent centred in the scrolling data area less a margin of 10,
  // and the area's whole width, word-wrapped, when the text is wider than that.
  virtual void GetDrawRect(gfx::TRect& ADrawRect);
  // The text on a ground of the grid's colour a little larger than the draw rectangle, and
  // with the grid's extended vertical lines a frame in a faded font colour around it.
  void PaintEmptyDataInfo();

 protected:
  // The notice's own font; a descendant may bring a font of its own kind.
  virtual gfx::TFont* CreateFont();

 private:
  void FontChanged(rtl::TObject* Sender);
  void Repaint();

  bool FActive = false;
  rtl::Owned<gfx::TFont> FFont;
  TCustomDBGridVd* FGrid;
  bool FParentFont = true;
  rtl::String FText;
};

}  // namespace vd
