/*
 * Keeps the row's settings as published properties, with an assigned flag beside the colour and
 * another beside the font. The flags serve both the getters, which choose between own and default
 * value, and form streaming, which skips a property not yet assigned. BeginUpdate and EndUpdate
 * bracket a group of changes through a shared counter, and OnChanged is the listener's hook.
 */
#pragma once
// The special row that lookup lists show above their data rows: a row standing for a key
// value of its own, with per-column texts and a font and colour that fall back to the
// owner's until set.

#include "platform/gfx/font.h"
#include "platform/rtl/event.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "platform/ui/control_types.h"
#include "platform/win/keys.h"

namespace vd {

class TSpecRowVd : public rtl::TPersistent {
  RTL_CLASS(TSpecRowVd, rtl::TPersistent)
  RTL_PUBLISHED(TSpecRowVd, rtl::TPersistent, RTL_PROP(CellsText),
                RTL_PROP(Color).Stored(&TSpecRowVd::ColorAssigned),
                RTL_PROP(Font).Stored(&TSpecRowVd::FontAssigned),
                RTL_PROP(ShortCut).Default(kDefaultShortCut), RTL_PROP(ShowIfNotInKeyList).Default(true),
                RTL_PROP(Value).Stored(&TSpecRowVd::ValueStored), RTL_PROP(Visible).Default(false))
 public:
  // Alt+Delete. As the published default it is left out of the form file, so changing it alters
  // what existing forms load.
  static constexpr ui::TShortCut kDefaultShortCut = ui::scAlt | win::VK_DELETE;

  explicit TSpecRowVd(rtl::TPersistent* Owner);

  void Assign(rtl::TPersistent* Source) override;

  gfx::TFont* DefaultFont() const;
  gfx::TColor DefaultColor() const;
  bool LocateKey(const rtl::Variant& KeyValue) const;
  // A counter rather than a flag, so brackets can nest: two calls leave UpdateCount two higher.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  rtl::String GetCellText(rtl::Integer Index) const;

  const rtl::String& CellsText() const { return FCellsText; }
  void SetCellsText(const rtl::String& Value);
  // The default is asked for at each read, not cached, so an unassigned colour follows its source.
  gfx::TColor Color() const { return FColorAssigned ? FColor : DefaultColor(); }
  void SetColor(gfx::TColor Value);
  bool ColorAssigned() const { return FColorAssigned; }
  // Reading refreshes the own copy of the owner's font while none was assigned.
  gfx::TFont* Font();
  // Copies into the row's own font object; the caller keeps ownership of the font passed in.
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  bool FontAssigned() const { return FFontAssigned; }
  const rtl::TNotifyEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(rtl::TNotifyEvent Value) { FOnChanged = std::move(Value); }
  bool Selected() const { return FSelected; }
  // Only stores the flag; OnChanged is not fired from here.
  void SetSelected(bool Value) { FSelected = Value; }
  ui::TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(ui::TShortCut Value) { FShortCut = Value; }
  bool ShowIfNotInKeyList() const { return FShowIfNotInKeyList; }
  void SetShowIfNotInKeyList(bool Value);
  rtl::Integer UpdateCount() const { return FUpdateCount; }
  const rtl::Variant& Value() const { return FValue; }
  void SetValue(const rtl::Variant& Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

 protected:
  rtl::TPersistent* GetOwner() const override { return FOwner; }

 private:
  // Keeps a Null value out of the form file.
  bool ValueStored() const { return !rtl::VarIsNull(FValue); }
  void Changed();
  void FontChanged(rtl::TObject* Sender);
  void SplitCellsText();

  rtl::Owned<rtl::TStringList> FCellsStrings;
  rtl::String FCellsText;
  // Not returned by Color while FColorAssigned is false.
  gfx::TColor FColor = gfx::clWindow;
  rtl::Owned<gfx::TFont> FFont;
  rtl::TNotifyEvent FOnChanged;
  // Plain back reference, also returned by GetOwner; the row does not own it.
  rtl::TPersistent* FOwner = nullptr;
  bool FSelected = false;
  ui::TShortCut FShortCut = 0;
  bool FShowIfNotInKeyList = true;
  rtl::Integer FUpdateCount = 0;
  rtl::Variant FValue;
  bool FVisible = false;
  // Separate from the value, so that an assigned colour equal to clWindow still counts as
  // assigned.
  bool FColorAssigned = false;
  bool FFontAssigned = false;
};

}  // namespace vd
