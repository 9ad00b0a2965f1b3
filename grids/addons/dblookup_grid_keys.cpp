// The lookup grid's current cell following the key, the incremental search over the list
// field, the keys and the mouse that move the key, and the automatic scrolling of a drag
// past the rows.
#include <algorithm>
#include <climits>

#include "components/base/platform_helpers.h"
#include "components/tools/data/variant_helpers.h"
#include "grids/addons/dblookup_grid.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope.h"
#include "platform/win/keys.h"

namespace vd {

namespace {

// UTF-16 code units hold the code points; a low surrogate continues the one before it.
rtl::Integer CodePointCount(const rtl::String& S) {
  // Counting every unit except low surrogates (0xDC00 to 0xDFFF) makes a surrogate pair count
  // once, through its high half.
  return static_cast<rtl::Integer>(
      std::count_if(S.begin(), S.end(), [](char16_t C) { return C < 0xDC00 || C > 0xDFFF; }));
}

// Code points below 0x10000 fit one unit; higher ones become a surrogate pair. For 0x1F600 the
// remainder is 0xF600, whose upper bits (0x3D) give 0xD83D and lower ten bits (0x200) give 0xDE00.
void AppendCodePoint(rtl::String& S, char32_t C) {
  if (C < 0x10000) {
    S += static_cast<char16_t>(C);
    return;
  }
  C -= 0x10000;
  S += static_cast<char16_t>(0xD800 + (C >> 10));
  S += static_cast<char16_t>(0xDC00 + (C & 0x3FF));
}

}  // namespace

// Looks for the key by stepping the link's active record through the buffered rows and comparing
// key fields. The result counts from the first data row, not from the grid's top; -1 means the
// link is inactive, there are no key fields, or no buffered row holds the key.
rtl::Integer TDBLookupGridVd::GetKeyRecordRow() {
  TAxisGridDataLinkVd* link = ListLink();
  if (!link->Active() || FKeyFields.empty()) return -1;
  const rtl::Integer saved = link->ActiveRecord();
  // Reading a row's fields requires making it the active record, so the former one is put back on
  // every way out, including the early return on a match.
  auto restore = rtl::ScopeExit([link, saved] { link->SetActiveRecord(saved); });
  const rtl::Integer count = std::min(FRecordCount, link->RecordCount());
  for (rtl::Integer row = 0; row < count; ++row) {
    link->SetActiveRecord(row);
    rtl::Variant key;
    GetFieldsArrValueVd(FKeyFields, key);
    if (VarEqualsVd(key, FKeyValue)) return row;
  }
  return -1;
}

// FKeyRowVisible stays false on each early return and turns true only once the key's row is known
// to lie within the grid.
void TDBLookupGridVd::SyncCurrentCellToRecord() {
  StopInplaceSearch();
  FKeyRowVisible = false;
  if (!ListLink()->Active() || !HandleAllocated() || ComponentState().Contains(rtl::csLoading)) return;
  // RecNo counts from 1 and rows from 0, hence the subtraction. With extended scrolling the row
  // comes from the list's current record, not from a search for the key.
  const rtl::Integer row = IsExtendedScrolling() ? ListLink()->DataSet()->RecNo() - 1 : GetKeyRecordRow();
  if (row < 0 || row >= TCustomGridVd::RowCount() - TopDataOffset()) return;
  // With two rows above the data, data row 3 is grid row 5.
  const rtl::Integer gridRow = row + TopDataOffset();
  if (gridRow != Row()) {
    if (!TCustomDBGridVd::Options().Contains(dgAlwaysShowEditor)) HideEditor();
    MoveCurrent(Col(), gridRow, false, false);
    InvalidateEditor();
  }
  FKeyRowVisible = true;
}

// Extends the search text by one character and looks for a list field value starting with it,
// ignoring case. The longer text is kept when a record matches; with "ab" typed, an "x" that finds
// nothing leaves "ab", so a following "c" tries "abc".
void TDBLookupGridVd::ProcessSearchKey(char32_t Key) {
  if (FListField == nullptr) return;
  const db::TFieldKind kind = FListField->FieldKind();
  if (kind != db::fkData && kind != db::fkCalculated && kind != db::fkInternalCalc) return;
  if (FListField->DataType() != db::ftString && FListField->DataType() != db::ftWideString) return;
  // Backspace and Escape both drop the whole search text, even when the key can't be modified.
  if (Key == 8 || Key == 27) {
    FSearchText.clear();
    return;
  }
  if (Key < 32 || !CanModifyKey()) return;
  const std::uint32_t tick = GetTickCountVd();
  // Unsigned, the difference holds across the tick's wrap.
  if (tick - SearchTickCount > 2000) FSearchText.clear();
  // Stamped before the search, so a character that finds nothing still restarts the two-second
  // pause.
  SearchTickCount = tick;
  if (CodePointCount(FSearchText) >= 32) return;
  rtl::String text = FSearchText;
  AppendCodePoint(text, Key);
  BeginListDataChange();
  auto end = rtl::ScopeExit([this] { EndListDataChange(); });
  try {
    db::TDataSet* list = ListLink()->DataSet();
    if (list->Locate(FListField->FieldName(), text, db::TLocateOptions{db::loCaseInsensitive, db::loPartialKey})) {
      rtl::Variant key;
      GetFieldsArrValueVd(FKeyFields, key);
      {
        // The list stands on the found record already: the new key need not be searched for.
        auto lock = rtl::TemporaryChange<bool>(FLockPosition, true);
        SelectKeyValue(key);
      }
      FSearchText = text;
    }
  } catch (const std::exception&) {
    FSearchText = text;
  }
}

void TDBLookupGridVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  if (!CanModifyKey()) {
    TCustomDBGridVd::KeyDown(Key, Shift);
    return;
  }
  BeginListDataChange();
  auto end = rtl::ScopeExit([this] { EndListDataChange(); });
  // While the horizontal scroll bar shows, Left and Right keep a delta of 0 and go to the
  // inherited handler; otherwise they step one record like Up and Down.
  const bool horzBar = TCustomGridVd::HorzScrollBar()->IsScrollBarShowing();
  rtl::Integer delta = 0;
  switch (Key) {
    case win::VK_PRIOR: delta = -VisibleDataRowCount(); break;
    case win::VK_NEXT: delta = VisibleDataRowCount(); break;
    case win::VK_END: delta = INT_MAX; break;
    case win::VK_HOME: delta = -INT_MAX; break;
    case win::VK_UP: delta = -1; break;
    case win::VK_DOWN: delta = 1; break;
    case win::VK_LEFT: delta = horzBar ? 0 : -1; break;
    case win::VK_RIGHT: delta = horzBar ? 0 : 1; break;
    default: break;
  }
  if (delta == 0) {
    TCustomDBGridVd::KeyDown(Key, Shift);
    return;
  }
  FSearchText.clear();
  db::TDataSet* list = ListLink()->DataSet();
  const bool specRow = FSpecRow->Visible();
  // Upward keys reach the special row only from the start of the list, or stay on it when it is
  // already selected.
  if (delta < 0 && specRow && (list->Bof() || FSpecRow->Selected())) {
    SelectSpecial();
    list->First();
    return;
  }
  if (delta > 0 && FSpecRow->Selected()) {
    list->First();
  } else if (Key == win::VK_HOME) {
    list->First();
  } else if (Key == win::VK_END) {
    list->Last();
  } else {
    // -2 skips the key search under extended scrolling and moves from the list's current record;
    // -1 means the key is in none of the buffered rows.
    const rtl::Integer row = IsExtendedScrolling() ? -2 : GetKeyRecordRow();
    if (row == -1) {
      KeyValueChanged();
      // Zeroing the delta makes the MoveBy below stand still, so the key press selects the record
      // the list is on instead of stepping past it.
      delta = 0;
    } else if (row >= 0) {
      // Returns the list to the key's record before stepping. With the list on row 2 and the key
      // on row 5, Down moves by 3 and then by 1.
      list->MoveBy(row - FRecordIndex);
    }
    const rtl::Integer moved = list->MoveBy(delta);
    if (moved == 0 && delta < 0 && specRow && !FSpecRow->Selected()) {
      SelectSpecial();
      return;
    }
  }
  SelectCurrent();
}

void TDBLookupGridVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  const TGridCoord cell = MouseCoord(X, Y);
  const TGridRect box = DataBox();
  const bool inData = cell.X >= box.Left && cell.X <= box.Right && cell.Y >= box.Top && cell.Y <= box.Bottom;
  const bool onSpecRow = FSpecRow->Visible() && cell.Y == TopDataOffset() - 1;
  // Clicks outside the data cells and the special row, and those a tree element takes, stay with
  // the inherited handler.
  if (!((inData && !CellTreeElementMouseDown(X, Y, true)) || onSpecRow)) {
    TCustomDBGridVd::MouseDown(Button, Shift, X, Y);
    return;
  }
  CallHandler(OnMouseDown(), this, Button, Shift, X, Y);
  if (Button != ui::mbLeft) return;
  FSearchText.clear();
  if (!FPopup) {
    SetFocus();
    if (!Focused()) return;
  }
  if (!CanModifyKey()) return;
  // Only the key record's own row answers a double click; the special row stands above the
  // data rows and is none of them.
  const rtl::Integer dataRow = cell.Y - TopDataOffset();
  if (Shift.Contains(ui::ssDouble) && dataRow >= 0 && dataRow == FRecordIndex) {
    DblClick();
    return;
  }
  if (!MouseCapture()) return;
  SetTracking(true);
  // This flag routes later MouseMove and MouseUp calls to the selection drag instead of the
  // inherited handlers.
  PressState().DataTracking = true;
  if (Y >= GetTitleRowsHeight()) SelectItemAt(X, Y);
}

void TDBLookupGridVd::SelectItemAt(int X, int Y) {
  BeginListDataChange();
  auto end = rtl::ScopeExit([this] { EndListDataChange(); });
  if (!ListLink()->Active()) return;
  const rtl::Integer specTop = TopDataOffset() - 1;
  if (FSpecRow->Visible()) {
    const gfx::TRect specRect = CellRect(IndicatorOffset(), specTop);
    if (Y >= specRect.Top && Y < specRect.Bottom) {
      SelectSpecial();
      return;
    }
  }
  if (Y < CellRect(IndicatorOffset(), TopDataOffset()).Top) return;
  // A drag below the client area counts as one on its last pixel row, so the bottom row is
  // selected.
  if (Y >= ClientHeight()) Y = ClientHeight() - 1;
  const TGridCoord cell = MouseCoord(X, Y);
  const TGridRect box = DataBox();
  if (cell.X < box.Left || cell.X > box.Right || cell.Y < box.Top || cell.Y > box.Bottom) return;
  // MoveBy is relative to the current record: with an offset of 2 and the current record on row 1,
  // a click on grid row 6 moves by 3.
  ListLink()->DataSet()->MoveBy(cell.Y - TopDataOffset() - FRecordIndex);
  SelectCurrent();
}

void TDBLookupGridVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  if (!PressState().DataTracking) {
    TCustomDBGridVd::MouseMove(Shift, X, Y);
    return;
  }
  SelectItemAt(X, Y);
  FMousePos = Y;
  SelectionAutoScroll();
  CallHandler(OnMouseMove(), this, Shift, X, Y);
}

void TDBLookupGridVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  if (!PressState().DataTracking) {
    TCustomDBGridVd::MouseUp(Button, Shift, X, Y);
    return;
  }
  EndMouseTracking();
  if (Y >= GetTitleRowsHeight()) SelectItemAt(X, Y);
  CallHandler(OnMouseUp(), this, Button, Shift, X, Y);
}

// Moves the selection one record per call while the pointer is above or below the client area, and
// stops the timer once it is back inside.
void TDBLookupGridVd::SelectionAutoScroll() {
  BeginListDataChange();
  auto end = rtl::ScopeExit([this] { EndListDataChange(); });
  rtl::Integer direction = 0;
  rtl::Integer distance = 0;
  if (FMousePos < 0) {
    direction = -1;
    distance = -FMousePos;
  } else if (FMousePos >= ClientHeight()) {
    direction = 1;
    distance = FMousePos - ClientHeight() + 1;
  } else {
    StopTimer();
    return;
  }
  db::TDataSet* list = ListLink()->DataSet();
  if (list == nullptr) return;
  if (direction < 0 && FSpecRow->Visible() && list->Bof()) {
    SelectSpecial();
  } else if (list->MoveBy(direction) != 0) {
    SelectCurrent();
  }
  // The farther out the pointer, the shorter the interval: 185 at distance 1, 50 at distance 10,
  // and 0 from 14 on.
  ResetTimer(std::max<rtl::Integer>(0, 200 - 15 * distance));
}

}  // namespace vd
