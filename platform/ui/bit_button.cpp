// TBitBtn: a push button with a glyph beside its caption, and kinds that make it an
// OK, Cancel, Yes, No, Close... button.

#include <algorithm>

#include "platform/ui/forms.h"
#include "platform/ui/std_internal.h"

namespace ui {

namespace {

// Extends the plain button with a glyph and with predefined kinds, whose caption and modal result
// come from one table while two small predicates give the Default and Cancel flags. The stored
// kind is checked against the button's current settings whenever it is read, so changing one of
// them later makes the button report itself as custom. The layout setters only store a value and
// ask for a repaint; painting picks a state and passes everything to the shared glyph-and-text
// routine.
struct TKindDefaults {
  const char16_t* Caption;
  int ModalResult;
};

// Indexed by TBitBtnKind.
constexpr TKindDefaults KindDefaults[] = {
    {u"", mrNone},        {u"OK", mrOk},          {u"Cancel", mrCancel}, {u"&Help", mrNone},
    {u"&Yes", mrYes},     {u"&No", mrNo},         {u"&Close", mrNone},   {u"Abort", mrAbort},
    {u"&Retry", mrRetry}, {u"&Ignore", mrIgnore}, {u"&All", mrAll},
};

bool IsDefaultKind(TBitBtnKind Kind) { return Kind == bkOK || Kind == bkYes; }
bool IsCancelKind(TBitBtnKind Kind) { return Kind == bkCancel || Kind == bkNo; }

}  // namespace

TBitBtn::TBitBtn(rtl::TComponent* AOwner) : TButton(AOwner) {
  FGlyph.reset(rtl::Create<gfx::TBitmap>());
  FGlyph->SetOnChange(TNotifyEvent(this, &TBitBtn::GlyphChanged));
}

TBitBtnKind TBitBtn::Kind() const {
  if (FKind == bkCustom) return bkCustom;
  // A kind whose settings were changed since is a custom button.
  if (IsDefaultKind(FKind) != Default() || IsCancelKind(FKind) != Cancel() ||
      ModalResult() != KindDefaults[FKind].ModalResult || FModifiedGlyph)
    return bkCustom;
  return FKind;
}

void TBitBtn::SetKind(TBitBtnKind Value) {
  // Compares with the effective kind, not the stored one, so setting bkOK again after its modal
  // result was changed reapplies the defaults.
  if (Value == Kind()) return;
  if (Value != bkCustom) {
    SetDefault(IsDefaultKind(Value));
    SetCancel(IsCancelKind(Value));
    // While loading, a caption that is already set wins over the kind's own.
    if (!ComponentState().Contains(rtl::csLoading) || Caption().empty()) SetCaption(KindDefaults[Value].Caption);
    SetModalResult(KindDefaults[Value].ModalResult);
    FModifiedGlyph = false;
  }
  FKind = Value;
  Invalidate();
}

void TBitBtn::Click() {
  // Closing the form replaces the inherited click, so no modal result is assigned here. Without a
  // parent form the click takes the normal path.
  if (Kind() == bkClose) {
    if (TCustomForm* Form = GetParentForm(this); Form != nullptr) {
      Form->Close();
      return;
    }
  }
  TButton::Click();
}

void TBitBtn::SetGlyph(gfx::TBitmap* Value) {
  if (Value != nullptr)
    FGlyph->Assign(Value);
  else
    FGlyph->SetSize(0, 0);
  // From here on Kind() reports bkCustom, until SetKind applies a predefined kind again.
  FModifiedGlyph = true;
  Invalidate();
}

void TBitBtn::GlyphChanged(TObject* Sender) {
  (void)Sender;
  Invalidate();
}

void TBitBtn::SetNumGlyphs(TNumGlyphs Value) {
  // Out-of-range counts are pulled in: 0 becomes 1 and 7 becomes 4.
  Value = std::clamp(Value, 1, 4);
  if (FNumGlyphs == Value) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TBitBtn::SetMargin(int Value) {
  // -1 is the lowest value kept and asks the layout to work out the margin itself.
  Value = std::max(Value, -1);
  if (FMargin == Value) return;
  FMargin = Value;
  Invalidate();
}

void TBitBtn::SetSpacing(int Value) {
  if (FSpacing == Value) return;
  FSpacing = Value;
  Invalidate();
}

void TBitBtn::DrawContent(const TRect& Content, bool IsPressed) {
  gfx::TCanvas* C = Canvas();
  C->SetFont(Font());
  // Disabled wins over pressed.
  const TButtonState State = !Enabled() ? bsDisabled : IsPressed ? bsDown : bsUp;
  const TPoint Offset = IsPressed ? TPoint{1, 1} : TPoint{0, 0};
  detail::DrawButtonGlyphAndText(C, Content, Offset, Caption(), FGlyph.get(), FNumGlyphs, FLayout, FMargin, FSpacing,
                                 State, TextFlags(0));
}

}  // namespace ui
