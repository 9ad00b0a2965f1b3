// The edit part of a csDropDown combo box: the text the user types, with a caret and a
// selection, and its painting. Each edit fires OnChange; the selection follows the item
// whose text the typed text is, without firing anything.

#include <algorithm>

#include "platform/gfx/canvas.h"
#include "platform/rtl/strings.h"
#include "platform/ui/edit_common.h"
#include "platform/ui/lists.h"
#include "platform/win/keys.h"

namespace ui {

void TCustomComboBox::SetSelStart(int Value) {
  Value = std::clamp(Value, 0, static_cast<int>(FText.size()));
  SetEditSelection(Value, Value);
}

void TCustomComboBox::SetSelLength(int Value) {
  const int start = SelStart();
  SetEditSelection(start, std::clamp(start + std::max(Value, 0), 0, static_cast<int>(FText.size())));
}

void TCustomComboBox::SelectAll() { SetEditSelection(0, static_cast<int>(FText.size())); }

void TCustomComboBox::SetEditSelection(int Anchor, int Caret) {
  FSelAnchor = Anchor;
  FSelCaret = Caret;
  Invalidate();
}

void TCustomComboBox::ReplaceSelection(const String& Value) {
  const int start = SelStart();
  FText.replace(start, SelLength(), Value);
  const int caret = start + static_cast<int>(Value.size());
  // The list's selection is the item the text names, if any; the text stays as typed.
  const int match = FItems->IndexOf(FText);
  for (int i = 0; i < FItems->Count(); ++i) FItems->Item(i).Selected = i == match;
  FItemIndex = match;
  if (FListBox != nullptr && FListBox->Shown()) FListBox->SetItemIndex(match);
  SetEditSelection(caret, caret);
  Change();
}

bool TCustomComboBox::EditKeyDown(Word Key, TShiftState Shift) {
  const bool extend = Shift.Contains(ssShift);
  const int size = static_cast<int>(FText.size());
  switch (Key) {
    case win::VK_LEFT:
    case win::VK_RIGHT: {
      const int target = detail::EditArrowTarget(FText, FSelAnchor, FSelCaret, Key == win::VK_RIGHT,
                                                 Shift.Contains(ssCtrl), extend);
      SetEditSelection(extend ? FSelAnchor : target, target);
      return true;
    }
    case win::VK_HOME:
    case win::VK_END: {
      const int target = Key == win::VK_HOME ? 0 : size;
      SetEditSelection(extend ? FSelAnchor : target, target);
      return true;
    }
    case win::VK_DELETE:
      if (SelLength() == 0) {
        if (FSelCaret >= size) return true;
        FSelCaret = detail::EditCharRight(FText, FSelCaret);
      }
      ReplaceSelection(String());
      return true;
    default:
      return false;
  }
}

bool TCustomComboBox::EditKeyPress(char16_t Key) {
  if (Key == 8) {
    if (SelLength() == 0) {
      if (FSelCaret == 0) return true;
      FSelCaret = detail::EditCharLeft(FText, FSelCaret);
    }
    ReplaceSelection(String());
    return true;
  }
  // Enter, Esc and Tab belong to the form; other control characters type nothing.
  if (Key < u' ') return Key != 13 && Key != 27 && Key != 9;
  ReplaceSelection(String(1, Key));
  return true;
}

// --- Positions and painting.

int TCustomComboBox::EditTextX(int Index) {
  Canvas()->SetFont(Font());
  return TextBand().Left + 1 + Canvas()->TextWidth(FText.substr(0, Index));
}

int TCustomComboBox::EditCharFromX(int X) {
  // The boundary nearest to X, stepping over pairs the caret does not split.
  int best = 0;
  int bestDistance = std::abs(X - EditTextX(0));
  for (int i = 0; i < static_cast<int>(FText.size());) {
    i = detail::EditCharRight(FText, i);
    const int distance = std::abs(X - EditTextX(i));
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void TCustomComboBox::PaintEditPart(gfx::TCanvas* Canvas, const TRect& Band, bool Focus) {
  const int y = Band.Top + (Band.Height() - ItemHeight()) / 2;
  Canvas->Brush()->SetStyle(gfx::bsClear);
  Canvas->TextRect(Band, Band.Left + 1, y, FText);
  if (!Focus) return;
  if (SelLength() > 0) {
    TRect selected = Band;
    selected.Left = std::max(Band.Left, EditTextX(SelStart()));
    selected.Right = std::min(Band.Right, EditTextX(SelStart() + SelLength()));
    Canvas->Brush()->SetStyle(gfx::bsSolid);
    Canvas->Brush()->SetColor(gfx::clHighlight);
    Canvas->Font()->SetColor(gfx::clHighlightText);
    Canvas->TextRect(selected, Band.Left + 1, y, FText);
    return;
  }
  const int x = EditTextX(FSelCaret);
  if (x >= Band.Left && x < Band.Right) {
    Canvas->Pen()->SetColor(Font()->Color());
    Canvas->MoveTo(x, Band.Top + 1);
    Canvas->LineTo(x, Band.Bottom - 1);
  }
}

}  // namespace ui
