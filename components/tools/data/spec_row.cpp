/*
 * Holds one special row: a key value, the texts of its cells, and its look, which follows the
 * owning control until the row gets its own. Setters compare first and report a real change
 * through Changed, which stays silent between BeginUpdate and EndUpdate. The cell texts are kept
 * both as the text given and as the list split from it, renewed together.
 */
#include "components/tools/data/spec_row.h"

#include <algorithm>

#include "components/tools/data/variant_helpers.h"
#include "platform/rtl/scope.h"
#include "platform/ui/controls.h"

namespace vd {

TSpecRowVd::TSpecRowVd(rtl::TPersistent* Owner) : FOwner(Owner) {
  FFont.reset(rtl::Create<gfx::TFont>());
  FFont->Assign(DefaultFont());
  // Hooked up after the Assign above, so that copying the default font doesn't count as a font
  // assigned to the row.
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TSpecRowVd::FontChanged));
  FCellsStrings.reset(rtl::Create<rtl::TStringList>());
  FValue = rtl::Variant::Null();
  FShortCut = kDefaultShortCut;
}

void TSpecRowVd::Changed() {
  if (FUpdateCount == 0 && FOnChanged) FOnChanged(this);
}

// Only the outermost call notifies: with two updates open, the first EndUpdate leaves the count at
// 1 and is silent, the second brings it to 0. It notifies even when nothing was changed in
// between.
void TSpecRowVd::EndUpdate() {
  --FUpdateCount;
  Changed();
}

void TSpecRowVd::FontChanged(rtl::TObject*) {
  Changed();
  FFontAssigned = true;
}

gfx::TFont* TSpecRowVd::DefaultFont() const {
  if (auto* control = dynamic_cast<ui::TControl*>(FOwner)) return control->Font();
  return FFont.get();
}

gfx::TColor TSpecRowVd::DefaultColor() const {
  if (auto* control = dynamic_cast<ui::TCustomControl*>(FOwner)) return control->Color();
  return FColor;
}

gfx::TFont* TSpecRowVd::Font() {
  if (FFontAssigned) return FFont.get();
  gfx::TFont* source = DefaultFont();
  // Without a control as owner, source is FFont itself, the handles agree and nothing is copied.
  if (FFont->Handle() != source->Handle()) {
    // A copy of the owner's font is not a choice of the row's own.
    rtl::TNotifyEvent saved = FFont->OnChange();
    FFont->SetOnChange(nullptr);
    FFont->Assign(source);
    FFont->SetOnChange(saved);
  }
  return FFont.get();
}

void TSpecRowVd::SetCellsText(const rtl::String& Value) {
  if (FCellsText == Value) return;
  FCellsText = Value;
  SplitCellsText();
  Changed();
}

// Splits at semicolons, with quotes protecting them: a;"b;c";"d""e" gives a, b;c and d"e. A
// leading semicolon gives an empty first item, but a trailing one adds none, so "a;" is one item.
void TSpecRowVd::SplitCellsText() {
  FCellsStrings->BeginUpdate();
  FCellsStrings->Clear();
  // A U+0000 ends the text: nothing below would step over it.
  const rtl::String& s = FCellsText;
  const size_t n = std::min(s.size(), s.find(u'\0'));
  size_t i = 0;
  auto skipControls = [&](char16_t last) {
    while (i < n && s[i] >= 1 && s[i] <= last) ++i;
  };
  // Spaces are skipped only here, at the very start; later calls stop at 31, so " a; b" gives "a"
  // and " b".
  skipControls(32);
  while (i < n) {
    rtl::String item;
    if (s[i] == u'"') {
      ++i;
      // A doubled quote stands for one quote and a single one closes the item. An unclosed item
      // runs to the end of the text.
      while (i < n) {
        if (s[i] == u'"') {
          if (i + 1 < n && s[i + 1] == u'"') {
            item += u'"';
            i += 2;
          } else {
            ++i;
            break;
          }
        } else {
          item += s[i++];
        }
      }
    } else {
      const size_t start = i;
      while (i < n && s[i] >= 32 && s[i] != u';') ++i;
      item = s.substr(start, i - start);
    }
    FCellsStrings->Add(item);
    skipControls(31);
    if (i < n && s[i] == u';') {
      ++i;
      skipControls(31);
    }
  }
  FCellsStrings->EndUpdate();
}

rtl::String TSpecRowVd::GetCellText(rtl::Integer Index) const {
  if (Index >= 0 && Index < FCellsStrings->Count()) return FCellsStrings->Strings(Index);
  return rtl::String();
}

void TSpecRowVd::SetColor(gfx::TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  FColorAssigned = true;
  Changed();
}

void TSpecRowVd::SetShowIfNotInKeyList(bool Value) {
  if (FShowIfNotInKeyList == Value) return;
  FShowIfNotInKeyList = Value;
  Changed();
}

void TSpecRowVd::SetValue(const rtl::Variant& Value) {
  if (VarEqualsVd(FValue, Value)) return;
  FValue = Value;
  Changed();
}

void TSpecRowVd::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Changed();
}

// A hidden row matches no key, whatever its value.
bool TSpecRowVd::LocateKey(const rtl::Variant& KeyValue) const { return FVisible && VarEqualsVd(FValue, KeyValue); }

void TSpecRowVd::Assign(rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TSpecRowVd*>(Source);
  if (source == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  // Gathers the setters' changes into one notification, and the scope exit closes the update even
  // if a setter raises.
  BeginUpdate();
  rtl::ScopeExit endUpdate([this] { EndUpdate(); });
  SetCellsText(source->CellsText());
  SetColor(source->Color());
  // A font the source merely takes from its owner is not carried over; this row goes on with the
  // font it had.
  if (source->FontAssigned()) SetFont(source->Font());
  SetShortCut(source->ShortCut());
  SetShowIfNotInKeyList(source->ShowIfNotInKeyList());
  SetValue(source->Value());
  SetVisible(source->Visible());
}

}  // namespace vd
