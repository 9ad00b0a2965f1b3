#pragma once
// The persistent description of an edit control's buttons: the main button, the
// collection of extra ones, their images, the link to an action, and the two size rules
// the owning control sizes its button controls by.

#include "components/tools/buttons/button_images.h"
#include "components/tools/dropdown/drop_down_call_params.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/interfaces.h"
#include "platform/ui/actions.h"
#include "platform/ui/menus.h"

namespace vd {

enum TEditButtonStyleVd {
  ebsDropDownVd,
  ebsEllipsisVd,
  ebsGlyphVd,
  ebsUpDownVd,
  ebsPlusVd,
  ebsMinusVd,
  ebsAltDropDownVd,
  ebsAltUpDownVd
};
RTL_ENUM_INFO(TEditButtonStyleVd, ebsDropDownVd, ebsEllipsisVd, ebsGlyphVd, ebsUpDownVd, ebsPlusVd, ebsMinusVd,
              ebsAltDropDownVd, ebsAltUpDownVd)

enum TEditButtonDrawBackTimeVd { edbtAlwaysVd, edbtNeverVd, edbtWhenHotVd };
RTL_ENUM_INFO(TEditButtonDrawBackTimeVd, edbtAlwaysVd, edbtNeverVd, edbtWhenHotVd)

using TButtonDownEventVd = rtl::Event<void(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled)>;
using TButtonClickEventVd = rtl::Event<void(rtl::TObject* Sender, bool& Handled)>;
using TRefComponentNotifyEventVd = rtl::Event<void(rtl::TObject* Sender, rtl::TComponent* RefComponent)>;

// {752673AE-5902-47A7-9BA0-0157FFFB85C6}
constexpr rtl::TGUID IID_IEditButtonsOwnerVd{
    0x752673AE, 0x5902, 0x47A7, {0x9B, 0xA0, 0x01, 0x57, 0xFF, 0xFB, 0x85, 0xC6}};

// What an owner of an edit-button collection tells its buttons that store no DrawBackTime.
class IEditButtonsOwnerVd : public virtual rtl::IInterface {
 public:
  virtual TEditButtonDrawBackTimeVd GetDefaultDrawBackTime() = 0;

 protected:
  ~IEditButtonsOwnerVd() = default;
};

class TEditButtonVd;
class TEditButtonControlVd;

// The button's own images: a change of an index or a list is a change of the button.
class TEditButtonImagesVd : public TButtonImagesVd {
  RTL_CLASS(TEditButtonImagesVd, TButtonImagesVd)
 public:
  explicit TEditButtonImagesVd(TEditButtonVd* Owner) : FOwner(Owner) {}

 protected:
  rtl::TPersistent* GetOwner() const override;
  void Changed() override;
  void RefComponentChanged(rtl::TComponent* RefComponent) override;

 private:
  TEditButtonVd* FOwner;
};

// Only custom actions are linked; a property follows the action while the button still
// shows the action's value.
class TEditButtonActionLinkVd : public ui::TActionLink {
 public:
  // Raises EInvalidCast when AClient is not an edit button.
  explicit TEditButtonActionLinkVd(rtl::TObject* AClient);

  bool IsEnabledLinked() override;
  bool IsHintLinked() override;
  bool IsShortCutLinked() override;
  bool IsVisibleLinked() override;
  void SetEnabled(bool Value) override;
  void SetHint(const rtl::String& Value) override;
  void SetShortCut(ui::TShortCut Value) override;
  void SetVisible(bool Value) override;

 protected:
  TEditButtonVd* FClient;
};

// A button in an edit or a cell: its glyph, width, action and drop-down.
class TEditButtonVd : public rtl::TCollectionItem, public virtual rtl::IInterface {
  RTL_CLASS(TEditButtonVd, rtl::TCollectionItem)
  RTL_PUBLISHED(TEditButtonVd, rtl::TCollectionItem, RTL_PROP(Action),
                RTL_PROP(DefaultAction).Stored(&TEditButtonVd::IsDefaultActionStored), RTL_PROP(DropdownMenu),
                RTL_PROP(DropDownFormParams), RTL_PROP(Enabled).Default(true).Stored(&TEditButtonVd::IsEnabledStored),
                RTL_PROP(Glyph), RTL_PROP(Hint).Stored(&TEditButtonVd::IsHintStored), RTL_PROP(Images),
                RTL_PROP(NumGlyphs).Default(1), RTL_PROP(ShortCut).Default(0).Stored(&TEditButtonVd::IsShortCutStored),
                RTL_PROP(Style).Default(ebsDropDownVd),
                // No default: descendants start visible, so the value is always written.
                RTL_PROP(Visible).Stored(&TEditButtonVd::IsVisibleStored), RTL_PROP(Width).Default(0),
                RTL_PROP(DrawBackTime).Stored(&TEditButtonVd::IsDrawBackTimeStored),
                RTL_PROP(DrawBackTimeStored).Default(false))
 public:
  explicit TEditButtonVd(rtl::TCollection* Collection) : rtl::TCollectionItem(Collection) {}
  // A button outside any collection: the main button of EditControl.
  explicit TEditButtonVd(ui::TWinControl* EditControl)
      : rtl::TCollectionItem(nullptr), FEditControl(EditControl) {}
  void Construct() override;
  void Destroy() override;

  void Assign(rtl::TPersistent* Source) override;

  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override;
  // Not reference counted: the button lives as long as its owner.
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }

  virtual TEditButtonControlVd* CreateEditButtonControl();
  virtual void Click(rtl::TObject* Sender, bool& Handled);
  virtual void InitiateAction();

  ui::TBasicAction* Action() const;
  void SetAction(ui::TBasicAction* Value);
  bool DefaultAction() const { return FDefaultActionStored ? FDefaultAction : FParentDefinedDefaultAction; }
  void SetDefaultAction(bool Value);
  void SetParentDefinedDefaultAction(bool Value) { FParentDefinedDefaultAction = Value; }
  ui::TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(ui::TPopupMenu* Value);
  TDropDownFormCallParamsVd* DropDownFormParams() const { return FDropDownFormParams.get(); }
  // Assigns into the owned parameters, which take no assignment: it raises.
  void SetDropDownFormParams(TDropDownFormCallParamsVd* Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  gfx::TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(gfx::TBitmap* Value);
  const rtl::String& Hint() const { return FHint; }
  void SetHint(const rtl::String& Value);
  TEditButtonImagesVd* Images() const { return FImages.get(); }
  void SetImages(TEditButtonImagesVd* Value);
  // 1..4.
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int Value);
  ui::TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(ui::TShortCut Value);
  TEditButtonStyleVd Style() const { return FStyle; }
  void SetStyle(TEditButtonStyleVd Value);
  bool Visible() const { return GetVisible(); }
  void SetVisible(bool Value) { SetVisibleValue(Value); }
  // 0 or less: the owning control's default width.
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TEditButtonDrawBackTimeVd DrawBackTime() const;
  void SetDrawBackTime(TEditButtonDrawBackTimeVd Value);
  bool DrawBackTimeStored() const { return GetDrawBackTimeStored(); }
  void SetDrawBackTimeStored(bool Value);
  ui::TWinControl* EditControl() const { return FEditControl; }

  const TButtonClickEventVd& OnClick() const { return FOnButtonClick; }
  void SetOnClick(TButtonClickEventVd Value);
  const TButtonDownEventVd& OnDown() const { return FOnButtonDown; }
  void SetOnDown(TButtonDownEventVd Value);
  const rtl::TNotifyEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(rtl::TNotifyEvent Value) { FOnChanged = std::move(Value); }
  const TRefComponentNotifyEventVd& OnRefComponentChanged() const { return FOnRefComponentChanged; }
  void SetOnRefComponentChanged(TRefComponentNotifyEventVd Value) { FOnRefComponentChanged = std::move(Value); }

  // OnChanged when assigned, else the collection item's change.
  void EditButtonChanged();
  void NotifyRefComponentChanged(rtl::TComponent* RefComponent);

 protected:
  virtual TDropDownFormCallParamsVd* CreateDropDownFormParams();
  virtual TEditButtonDrawBackTimeVd DefaultDrawBackTime() const;
  virtual bool GetVisible() const { return FVisible; }
  virtual bool GetDrawBackTimeStored() const { return FDrawBackTimeStored; }
  virtual void SetVisibleValue(bool Value);
  // The class of the button's action link, as the maker of a link for a client: a link
  // takes its client when made, which a class reference alone cannot pass on.
  using TEditButtonActionLinkClassVd = TEditButtonActionLinkVd* (*)(TEditButtonVd* Client);
  virtual TEditButtonActionLinkClassVd GetActionLinkClass() const;
  virtual void ActionChange(rtl::TObject* Sender, bool CheckDefaults);
  void DoActionChange(rtl::TObject* Sender);

  bool IsDefaultActionStored() const { return FDefaultActionStored; }
  bool IsDrawBackTimeStored() const { return FDrawBackTimeStored; }
  bool IsEnabledStored() const;
  bool IsHintStored() const;
  bool IsShortCutStored() const;
  bool IsVisibleStored() const;

 private:
  std::unique_ptr<TEditButtonActionLinkVd, rtl::FreeDeleter> FActionLink;
  bool FDefaultAction = false;
  bool FDefaultActionStored = false;
  TEditButtonDrawBackTimeVd FDrawBackTime = edbtAlwaysVd;
  bool FDrawBackTimeStored = false;
  rtl::Owned<TDropDownFormCallParamsVd> FDropDownFormParams;
  ui::TPopupMenu* FDropdownMenu = nullptr;
  ui::TWinControl* FEditControl = nullptr;
  bool FEnabled = true;
  rtl::Owned<gfx::TBitmap> FGlyph;
  rtl::String FHint;
  rtl::Owned<TEditButtonImagesVd> FImages;
  int FNumGlyphs = 1;
  TButtonClickEventVd FOnButtonClick;
  TButtonDownEventVd FOnButtonDown;
  rtl::TNotifyEvent FOnChanged;
  TRefComponentNotifyEventVd FOnRefComponentChanged;

 protected:
  ui::TShortCut FShortCut = 0;
  TEditButtonStyleVd FStyle = ebsDropDownVd;
  bool FVisible = false;

 private:
  int FWidth = 0;
  bool FParentDefinedDefaultAction = false;
};

// The main button of a drop-down edit: Alt+Down opens it.
class TDropDownEditButtonVd : public TEditButtonVd {
  RTL_CLASS(TDropDownEditButtonVd, TEditButtonVd)
 public:
  explicit TDropDownEditButtonVd(rtl::TCollection* Collection);
  explicit TDropDownEditButtonVd(ui::TWinControl* EditControl);
};

// An extra button of an edit control: shown unless hidden, and Alt+Down.
class TVisibleEditButtonVd : public TEditButtonVd {
  RTL_CLASS(TVisibleEditButtonVd, TEditButtonVd)
 public:
  explicit TVisibleEditButtonVd(rtl::TCollection* Collection);
  explicit TVisibleEditButtonVd(ui::TWinControl* EditControl);
};

// The buttons of an edit or a cell.
class TEditButtonsVd : public rtl::TCollection {
  RTL_CLASS(TEditButtonsVd, rtl::TCollection)
 public:
  TEditButtonsVd(rtl::TPersistent* Owner, const rtl::TClass* EditButtonClass)
      : rtl::TCollection(EditButtonClass), FOwner(Owner) {}

  TEditButtonVd* Add() { return static_cast<TEditButtonVd*>(rtl::TCollection::Add()); }
  TEditButtonVd* EditButton(rtl::Integer Index) const { return static_cast<TEditButtonVd*>(Items(Index)); }
  void SetEditButton(rtl::Integer Index, TEditButtonVd* Value) { EditButton(Index)->Assign(Value); }
  virtual TEditButtonDrawBackTimeVd DefaultDrawBackTime() const;

  // Receives the changed item, nullptr for "any or all".
  const rtl::TNotifyEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(rtl::TNotifyEvent Value) { FOnChanged = std::move(Value); }
  const TRefComponentNotifyEventVd& OnRefComponentChanged() const { return FOnRefComponentChanged; }
  void SetOnRefComponentChanged(TRefComponentNotifyEventVd Value) { FOnRefComponentChanged = std::move(Value); }

 protected:
  rtl::TPersistent* GetOwner() const override { return FOwner; }
  void Update(rtl::TCollectionItem* Item) override;

 private:
  rtl::TNotifyEvent FOnChanged;
  TRefComponentNotifyEventVd FOnRefComponentChanged;
  rtl::TPersistent* FOwner;
};

// --- Size rules.
// The default width of flat edit buttons, computed at the tool unit's start.
int DefaultEditButtonWidthVd();
void InitDefaultEditButtonWidthVd();
// The rule behind it for one text height: two thirds of it, even when themed and odd when
// not, capped at the vertical scroll bar's width.
int EditButtonWidthForTextHeightVd(int TextHeight, bool Themed);
int DefaultButtonHeightVd(int Width, bool Flat);

}  // namespace vd
