// The edit button's settings and notifications, its collection, its images and its
// action link.

#include "components/tools/buttons/edit_buttons.h"

#include <algorithm>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/buttons/edit_button_control.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/win/keys.h"

namespace vd {

// --- TEditButtonImagesVd

rtl::TPersistent* TEditButtonImagesVd::GetOwner() const { return FOwner; }

// The images object belongs to its button: Construct makes it with this button as owner and
// Destroy frees it, so FOwner is used without a null test.
void TEditButtonImagesVd::Changed() { FOwner->EditButtonChanged(); }

void TEditButtonImagesVd::RefComponentChanged(rtl::TComponent* RefComponent) {
  FOwner->NotifyRefComponentChanged(RefComponent);
}

// --- TEditButtonVd: life.

void TEditButtonVd::Construct() {
  // A button made for an edit control has no collection, hence the null tests. In a collection the
  // bracket holds back the change notice until the glyph, images and parameters exist, so a
  // listener does not meet a half-built button.
  rtl::TCollection* collection = Collection();
  if (collection != nullptr) collection->BeginUpdate();
  rtl::ScopeExit endUpdate([collection] {
    if (collection != nullptr) collection->EndUpdate();
  });
  rtl::TCollectionItem::Construct();
  FGlyph.reset(rtl::Create<gfx::TBitmap>());
  FGlyph->SetTransparent(true);
  FImages.reset(rtl::Create<TEditButtonImagesVd>(this));
  FDropDownFormParams.reset(CreateDropDownFormParams());
}

void TEditButtonVd::Destroy() {
  // The link goes first, while the button it holds as client is still whole.
  FActionLink.reset();
  FGlyph.reset();
  FImages.reset();
  FDropDownFormParams.reset();
  rtl::TCollectionItem::Destroy();
}

TDropDownFormCallParamsVd* TEditButtonVd::CreateDropDownFormParams() {
  return rtl::Create<TDropDownFormCallParamsVd>();
}

// Only the root interface is answered. No reference is added, because _AddRef and _Release count
// nothing here; on a refusal the result pointer is nulled.
rtl::HRESULT TEditButtonVd::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == rtl::IID_IInterface) {
    *Obj = static_cast<rtl::IInterface*>(this);
    return rtl::S_OK;
  }
  *Obj = nullptr;
  return rtl::E_NOINTERFACE;
}

TEditButtonControlVd* TEditButtonVd::CreateEditButtonControl() {
  // The edit control becomes both owner and parent of the new control. FEditControl is set only by
  // the constructor that takes one, so for a button in a collection both are null and the caller
  // has to place the control itself. The 10 by 17 size is only a start.
  auto* control = rtl::Create<TEditButtonControlVd>(FEditControl);
  control->SetControlStyle(control->ControlStyle() + ui::TControlStyle{ui::csReplicatable});
  control->SetWidth(10);
  control->SetHeight(17);
  control->SetVisible(true);
  control->SetTransparent(false);
  control->SetParent(FEditControl);
  return control;
}

// --- Notifications.

void TEditButtonVd::EditButtonChanged() {
  // The handler replaces the collection's notice and does not add to it. Changed(false) names this
  // one item, which TEditButtonsVd::Update passes on. With neither handler nor collection the
  // change goes unreported.
  if (FOnChanged)
    FOnChanged(this);
  else if (Collection() != nullptr)
    Changed(false);
}

void TEditButtonVd::NotifyRefComponentChanged(rtl::TComponent* RefComponent) {
  // The button's own handler again takes precedence, and the collection's is asked only without
  // it. The cast yields null for a missing collection as well as for one of another class.
  if (FOnRefComponentChanged) {
    FOnRefComponentChanged(this, RefComponent);
    return;
  }
  auto* buttons = dynamic_cast<TEditButtonsVd*>(Collection());
  if (buttons != nullptr && buttons->OnRefComponentChanged()) buttons->OnRefComponentChanged()(this, RefComponent);
}

// --- Setters.

void TEditButtonVd::SetDefaultAction(bool Value) {
  // Any call marks the value as stored, even one that sets false over false; from then on
  // DefaultAction ignores the value defined by the parent.
  FDefaultAction = Value;
  FDefaultActionStored = true;
}

void TEditButtonVd::SetDropdownMenu(ui::TPopupMenu* Value) {
  if (FDropdownMenu == Value) return;
  FDropdownMenu = Value;
  EditButtonChanged();
}

void TEditButtonVd::SetDropDownFormParams(TDropDownFormCallParamsVd* Value) { FDropDownFormParams->Assign(Value); }

void TEditButtonVd::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  EditButtonChanged();
}

void TEditButtonVd::SetGlyph(gfx::TBitmap* Value) {
  // The picture is copied into the button's own bitmap, and the change is reported without
  // comparing contents.
  FGlyph->Assign(Value);
  EditButtonChanged();
}

void TEditButtonVd::SetHint(const rtl::String& Value) {
  if (FHint == Value) return;
  FHint = Value;
  EditButtonChanged();
}

void TEditButtonVd::SetImages(TEditButtonImagesVd* Value) { FImages->Assign(Value); }

void TEditButtonVd::SetNumGlyphs(int Value) {
  // Clamped before the comparison: 0 becomes 1 and 9 becomes 4, so passing 9 to a button that
  // already has 4 reports nothing.
  Value = Value <= 0 ? 1 : Value > 4 ? 4 : Value;
  if (FNumGlyphs == Value) return;
  FNumGlyphs = Value;
  EditButtonChanged();
}

// Stored without a change notice, unlike the neighbouring setters.
void TEditButtonVd::SetShortCut(ui::TShortCut Value) { FShortCut = Value; }

void TEditButtonVd::SetStyle(TEditButtonStyleVd Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  EditButtonChanged();
}

void TEditButtonVd::SetVisibleValue(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  EditButtonChanged();
}

void TEditButtonVd::SetWidth(int Value) {
  if (FWidth == Value) return;
  FWidth = Value;
  EditButtonChanged();
}

void TEditButtonVd::SetOnClick(TButtonClickEventVd Value) {
  // The code decides: the same method bound to another object is no change.
  if (SameCode(FOnButtonClick, Value)) return;
  FOnButtonClick = std::move(Value);
  EditButtonChanged();
}

void TEditButtonVd::SetOnDown(TButtonDownEventVd Value) {
  if (SameCode(FOnButtonDown, Value)) return;
  FOnButtonDown = std::move(Value);
  EditButtonChanged();
}

// --- DrawBackTime.

TEditButtonDrawBackTimeVd TEditButtonVd::DefaultDrawBackTime() const {
  // The question goes from the button to its collection and from there to the collection's owner;
  // a button outside such a collection gets edbtAlwaysVd.
  auto* buttons = dynamic_cast<TEditButtonsVd*>(Collection());
  return buttons != nullptr ? buttons->DefaultDrawBackTime() : edbtAlwaysVd;
}

TEditButtonDrawBackTimeVd TEditButtonVd::DrawBackTime() const {
  return FDrawBackTimeStored ? FDrawBackTime : DefaultDrawBackTime();
}

void TEditButtonVd::SetDrawBackTime(TEditButtonDrawBackTimeVd Value) {
  // A value equal to the inherited default is still stored: setting edbtAlwaysVd on a button that
  // inherits edbtAlwaysVd pins it, and later changes of the owner's default no longer reach it.
  if (FDrawBackTimeStored && FDrawBackTime == Value) return;
  FDrawBackTime = Value;
  FDrawBackTimeStored = true;
  EditButtonChanged();
}

void TEditButtonVd::SetDrawBackTimeStored(bool Value) {
  if (Value && !FDrawBackTimeStored) {
    FDrawBackTimeStored = true;
    // Turning storage on freezes the default of this moment. DefaultDrawBackTime is asked directly
    // because the flag is already set, so DrawBackTime would return the old field.
    FDrawBackTime = DefaultDrawBackTime();
    EditButtonChanged();
  } else if (!Value && FDrawBackTimeStored) {
    FDrawBackTimeStored = false;
    EditButtonChanged();
  }
}

// --- Assign and Click.

void TEditButtonVd::Assign(rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TEditButtonVd*>(Source);
  if (source == nullptr) {
    rtl::TCollectionItem::Assign(Source);
    return;
  }
  // The action comes first because SetAction copies the action's enabled state, hint, shortcut and
  // visibility into the button; the setters below then put the source's own values over them.
  SetAction(source->Action());
  SetDropdownMenu(source->DropdownMenu());
  SetEnabled(source->Enabled());
  SetGlyph(source->Glyph());
  SetHint(source->Hint());
  SetNumGlyphs(source->NumGlyphs());
  FShortCut = source->ShortCut();
  SetStyle(source->Style());
  SetVisible(source->Visible());
  SetWidth(source->Width());
  SetOnClick(source->OnClick());
  SetOnDown(source->OnDown());
  SetImages(source->Images());
}

void TEditButtonVd::Click(rtl::TObject* Sender, bool& Handled) {
  // An assigned handler replaces the action entirely and decides Handled itself. With neither
  // handler nor action Handled stays as the caller passed it.
  if (FOnButtonClick) {
    FOnButtonClick(Sender, Handled);
    return;
  }
  if (FActionLink == nullptr) return;
  // The action is executed on behalf of the edit control, or else of the collection's owner when
  // that is a component; otherwise the target is null.
  rtl::TComponent* target = FEditControl;
  if (target == nullptr && Collection() != nullptr) target = dynamic_cast<rtl::TComponent*>(Collection()->Owner());
  FActionLink->Execute(target);
  Handled = true;
}

// --- The action.

ui::TBasicAction* TEditButtonVd::Action() const { return FActionLink != nullptr ? FActionLink->Action() : nullptr; }

TEditButtonVd::TEditButtonActionLinkClassVd TEditButtonVd::GetActionLinkClass() const {
  return [](TEditButtonVd* Client) -> TEditButtonActionLinkVd* { return rtl::Create<TEditButtonActionLinkVd>(Client); };
}

void TEditButtonVd::SetAction(ui::TBasicAction* Value) {
  // Dropping the action leaves the values it gave the button in place.
  if (Value == nullptr) {
    FActionLink.reset();
    return;
  }
  // An existing link is reused when one action replaces another.
  if (FActionLink == nullptr) FActionLink.reset(GetActionLinkClass()(this));
  FActionLink->SetAction(Value);
  FActionLink->SetOnChange(rtl::TNotifyEvent(this, &TEditButtonVd::DoActionChange));
  // While the action is still loading, values already set on the button win over the action's;
  // afterwards the action's values are taken as they are.
  ActionChange(Value, Value->ComponentState().Contains(rtl::csLoading));
}

void TEditButtonVd::DoActionChange(rtl::TObject* Sender) {
  // A notice from anything but the current action is ignored.
  if (Sender == Action()) ActionChange(Sender, false);
}

void TEditButtonVd::ActionChange(rtl::TObject* Sender, bool CheckDefaults) {
  // Only custom actions carry these four properties. With CheckDefaults a property is taken over
  // only while the button's value counts as unset: a hint of "Find" stays, an empty one is filled,
  // and a button already disabled or hidden remains so.
  auto* action = dynamic_cast<ui::TCustomAction*>(Sender);
  if (action == nullptr) return;
  if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
  if (!CheckDefaults || Hint().empty()) SetHint(action->Hint());
  if (!CheckDefaults || ShortCut() == 0) SetShortCut(action->ShortCut());
  if (!CheckDefaults || Visible()) SetVisible(action->Visible());
}

void TEditButtonVd::InitiateAction() {
  if (FActionLink != nullptr) FActionLink->Update();
}

// These four keep a value out of the form file while it still equals the action's, since the
// action supplies it again. Without a link the value is up for writing.
bool TEditButtonVd::IsEnabledStored() const { return FActionLink == nullptr || !FActionLink->IsEnabledLinked(); }
bool TEditButtonVd::IsHintStored() const { return FActionLink == nullptr || !FActionLink->IsHintLinked(); }
bool TEditButtonVd::IsShortCutStored() const { return FActionLink == nullptr || !FActionLink->IsShortCutLinked(); }
bool TEditButtonVd::IsVisibleStored() const { return FActionLink == nullptr || !FActionLink->IsVisibleLinked(); }

// --- The two shortcut buttons.

namespace {
constexpr ui::TShortCut kAltDown = ui::scAlt | win::VK_DOWN;
}  // namespace

TDropDownEditButtonVd::TDropDownEditButtonVd(rtl::TCollection* Collection) : TEditButtonVd(Collection) {
  FShortCut = kAltDown;
}
TDropDownEditButtonVd::TDropDownEditButtonVd(ui::TWinControl* EditControl) : TEditButtonVd(EditControl) {
  FShortCut = kAltDown;
}
TVisibleEditButtonVd::TVisibleEditButtonVd(rtl::TCollection* Collection) : TEditButtonVd(Collection) {
  FShortCut = kAltDown;
  // The field is written directly because SetVisible would report a change from a button whose
  // Construct has not yet run.
  FVisible = true;
}
TVisibleEditButtonVd::TVisibleEditButtonVd(ui::TWinControl* EditControl) : TEditButtonVd(EditControl) {
  FShortCut = kAltDown;
  FVisible = true;
}

// --- TEditButtonsVd

TEditButtonDrawBackTimeVd TEditButtonsVd::DefaultDrawBackTime() const {
  // An owner that does not implement the interface, or a missing one, means edbtAlwaysVd.
  IEditButtonsOwnerVd* owner = nullptr;
  if (rtl::Supports(FOwner, owner)) return owner->GetDefaultDrawBackTime();
  return edbtAlwaysVd;
}

void TEditButtonsVd::Update(rtl::TCollectionItem* Item) {
  rtl::TCollection::Update(Item);
  if (FOnChanged) FOnChanged(Item);
}

// --- TEditButtonActionLinkVd

namespace {
TEditButtonVd* EditButtonClient(rtl::TObject* AClient) {
  // Called from the initializer list, so no link is ever completed without an edit button as its
  // client; a null client raises too.
  auto* button = dynamic_cast<TEditButtonVd*>(AClient);
  if (button == nullptr) throw rtl::EInvalidCast(u"Invalid class typecast");
  return button;
}
}  // namespace

TEditButtonActionLinkVd::TEditButtonActionLinkVd(rtl::TObject* AClient)
    : ui::TActionLink(AClient), FClient(EditButtonClient(AClient)) {}

// The base test comes first, so that CustomAction is only read for a linked custom action. The
// link is judged by equal values, not by a flag: when the program disables a button whose action
// is enabled, the button stops following, and it follows again once the two agree.
bool TEditButtonActionLinkVd::IsEnabledLinked() {
  return ui::TActionLink::IsEnabledLinked() && FClient->Enabled() == CustomAction()->Enabled();
}
bool TEditButtonActionLinkVd::IsHintLinked() {
  return ui::TActionLink::IsHintLinked() && FClient->Hint() == CustomAction()->Hint();
}
bool TEditButtonActionLinkVd::IsShortCutLinked() {
  return ui::TActionLink::IsShortCutLinked() && FClient->ShortCut() == CustomAction()->ShortCut();
}
bool TEditButtonActionLinkVd::IsVisibleLinked() {
  return ui::TActionLink::IsVisibleLinked() && FClient->Visible() == CustomAction()->Visible();
}
void TEditButtonActionLinkVd::SetEnabled(bool Value) {
  // The link is tested before the write, so a value the program has changed on the button is not
  // overwritten.
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TEditButtonActionLinkVd::SetHint(const rtl::String& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}
void TEditButtonActionLinkVd::SetShortCut(ui::TShortCut Value) {
  if (IsShortCutLinked()) FClient->SetShortCut(Value);
}
void TEditButtonActionLinkVd::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}

// --- Size rules.

namespace {
// Zero until InitDefaultEditButtonWidthVd has run.
int g_defaultEditButtonWidth = 0;
}  // namespace

int EditButtonWidthForTextHeightVd(int TextHeight, bool Themed) {
  // A text height of 13 gives 8.67, rounded to 9: 10 when themed, 9 when not. The cap comes last
  // and may undo the parity: with a 17 pixel scroll bar a themed height of 30 gives 20 and then
  // 17.
  int width = static_cast<int>(rtl::Round(static_cast<rtl::Extended>(TextHeight) / 3 * 2));
  if (Themed && width % 2 != 0) ++width;
  if (!Themed && width % 2 == 0) ++width;
  return std::min(width, gfx::GetSystemMetrics(gfx::SM_CXVSCROLL));
}

void InitDefaultEditButtonWidthVd() {
  // A null window asks for the screen's device context, which the scope exit gives back even if
  // measuring raises.
  gfx::HDC dc = gfx::GetDC(nullptr);
  rtl::ScopeExit release([dc] { gfx::ReleaseDC(nullptr, dc); });
  g_defaultEditButtonWidth = EditButtonWidthForTextHeightVd(gfx::TextHeight(dc, u"0"), StyleServicesEnabledVd());
}

int DefaultEditButtonWidthVd() { return g_defaultEditButtonWidth; }

int DefaultButtonHeightVd(int Width, bool Flat) {
  // A flat button is a third taller than wide, so 12 gives 16 and 10 gives 13; any other is
  // square. The conversion to Extended keeps the fraction until rounding.
  return Flat ? static_cast<int>(rtl::Round(static_cast<rtl::Extended>(Width) * 4 / 3)) : Width;
}

}  // namespace vd
