// What the plain edit's keyboard needs of its own model: the keys its window wants, the
// target of a vertical move over its layout, and deleting by key.

#include <algorithm>

#include "platform/ui/edit.h"
#include "platform/ui/edit_common.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace ui {

LRESULT TCustomEdit::DlgCode() {
  LRESULT Code = win::DLGC_WANTARROWS | win::DLGC_WANTCHARS | win::DLGC_HASSETSEL;
  if (FMultiLine) Code |= win::DLGC_WANTALLKEYS;
  return Code;
}

int TCustomEdit::VerticalMove(int Lines) {
  const auto& Layout = this->Layout();
  const int Line = LineFromChar(FCaret);
  const int Target = std::clamp(Line + Lines, 0, static_cast<int>(Layout.size()) - 1);
  // The column is kept as a pixel position, so a run of moves over short lines comes
  // back to where it started.
  if (FGoalX < 0) FGoalX = PosFromChar(FCaret).X;
  const int Goal = FGoalX;
  const TPoint Pos{Goal, FormatRect().Top + (Target - FTopLine) * LineHeight()};
  const int Index = CharFromPos(Pos);
  return std::clamp(Index, Layout[Target].Start, Layout[Target].End);
}

void TCustomEdit::DeleteKey(bool Forward) {
  DeleteByKey(Forward, [this](int Start, int Length) { ReplaceRange(Start, Length, String(), true, true); });
}


}  // namespace ui
