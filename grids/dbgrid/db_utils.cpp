#include "grids/dbgrid/db_utils.h"

#include <vector>

#include "components/base/platform_helpers.h"
#include "grids/axis/dataset_features.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/search/search_panel.h"
#include "grids/dbgrid/data/selection.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset_watch.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/chars.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

bool g_dbUtilsStarted = false;

rtl::String PreparedText(const rtl::String& S) { return TextPrepareHookVd != nullptr ? TextPrepareHookVd(S) : S; }

// --- The grid text search.

bool IsWordCharVd(char32_t C) { return C != 0 && (rtl::IsLetter(C) || rtl::IsDigit(C)); }

// The code point that ends right before the 0-based position At; 0 at the start.
char32_t CodePointBeforeVd(const rtl::String& S, std::size_t At) {
  if (At == 0) return 0;
  if (At >= 2 && rtl::IsLowSurrogate(S[At - 1]) && rtl::IsHighSurrogate(S[At - 2]))
    return rtl::CodePointAt(S, static_cast<rtl::Integer>(At - 1));
  return S[At - 1];
}

bool SplitsSurrogatePairVd(const rtl::String& S, std::size_t At) {
  return At > 0 && At < S.size() && rtl::IsHighSurrogate(S[At - 1]) && rtl::IsLowSurrogate(S[At]);
}

// Word occurrences are told apart by code point, so that a letter outside the basic plane
// is part of its word like any other.
bool ContainsWholeWordVd(const rtl::String& Word, const rtl::String& S) {
  if (Word.empty()) return false;
  // Letter case never tells words apart, whatever the search's own case option says.
  const rtl::String word = rtl::AnsiUpperCase(Word);
  const rtl::String text = rtl::AnsiUpperCase(S);
  for (std::size_t at = text.find(word); at != rtl::String::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if (SplitsSurrogatePairVd(text, at) || SplitsSurrogatePairVd(text, end)) continue;
    if (IsWordCharVd(CodePointBeforeVd(text, at))) continue;
    if (end < text.size() && IsWordCharVd(rtl::CodePointAt(text, static_cast<rtl::Integer>(end) + 1))) continue;
    return true;
  }
  return false;
}

bool CellTextMatchesVd(rtl::String CellText, rtl::String Text, TLocateTextOptionsVd Options,
                       TLocateTextMatchingVd Matching) {
  if (Options.Contains(ltoCaseInsensitiveVd)) {
    CellText = rtl::AnsiUpperCase(CellText);
    Text = rtl::AnsiUpperCase(Text);
  }
  if (Options.Contains(ltoWholeWordsVd) && Matching == ltmAnyPartVd) return ContainsWholeWordVd(Text, CellText);
  switch (Matching) {
    case ltmAnyPartVd:
      return rtl::AnsiPos(Text, CellText) > 0;
    case ltmWholeVd:
      return CellText == Text;
    case ltmFromBegingVd:
      return CellText.compare(0, Text.size(), Text) == 0;
  }
  return false;
}

// One search over a grid's cells; lives for one call. Downwards covers ltdAllVd, which
// starts at the top of the range.
class TGridTextSearchVd {
 public:
  TGridTextSearchVd(TCustomDBGridVd* Grid, const rtl::String& FieldName, TLocateTextOptionsVd Options,
                    TLocateTextDirectionVd Direction)
      : FGrid(Grid), FFieldName(FieldName), FOptions(Options), FDirection(Direction), FDown(Direction != ltdUpVd) {}

  // Raises for a field no column shows; answers False when there is nothing to search.
  bool Prepare();
  template <class THit>
  bool Run(const THit& Hit, rtl::Cardinal TimeOut);
  [[nodiscard]] TColumnVd* CurrentColumn() const { return FColumns[FColPos]; }

 private:
  void CollectColumns();
  void AddReadable(TColumnVd* Column);
  [[nodiscard]] bool SearchPanelActive() const;
  [[nodiscard]] rtl::Integer StartColumnIndex() const;
  void Step();
  void NextRecord();
  void PriorRecord();
  void GoToRangeStart(bool AfterWrap);
  void GoToRow(rtl::Integer Index);
  [[nodiscard]] bool AtEnd() const;
  [[nodiscard]] bool StopDue(rtl::Cardinal TimeOut, rtl::Cardinal StartTime) const;
  void SetFoundColumn(TColumnVd* Column);
  [[nodiscard]] bool IsCurrentRow(const db::TBookmark& Row) const {
    return CompareBookmarksVd(FData, FData->Bookmark(), Row) == 0;
  }

  TCustomDBGridVd* FGrid;
  const rtl::String& FFieldName;
  TLocateTextOptionsVd FOptions;
  TLocateTextDirectionVd FDirection;
  bool FDown;
  db::TDataSet* FData = nullptr;
  std::vector<TColumnVd*> FColumns;
  rtl::Integer FColPos = 0;
  // The walk keeps to the selected rows, or to the rows of the selected rectangle.
  TBookmarkListVd* FRows = nullptr;
  TDBGridVdSelectionRect* FRect = nullptr;
  rtl::Integer FRowPos = 0;
  bool FEndDown = false;
  bool FEndUp = false;
  bool FWrapped = false;
  bool FRecordMoved = false;
};

// While the search panel is active, its found column is where a search starts and ends.
bool TGridTextSearchVd::SearchPanelActive() const {
  return FGrid->SearchPanel() != nullptr && FGrid->SearchPanel()->Active();
}

void TGridTextSearchVd::AddReadable(TColumnVd* Column) {
  TDBGridVdCenter* centre = FGrid->CenterOrDefault();
  if (centre == nullptr || centre->CanColumnValueReadAsText(FGrid, Column)) FColumns.push_back(Column);
}

void TGridTextSearchVd::CollectColumns() {
  TDBGridColumnsVd* columns = FGrid->Columns();
  if (!FFieldName.empty()) {
    FColumns.push_back(FGrid->GetFieldColumns(FFieldName));
    return;
  }
  TDBGridVdSelection* selection = FGrid->SelectionVd();
  if (FOptions.Contains(ltoInsideSelectionVd) && selection->SelectionType() == gstColumns) {
    TDBGridVdSelectionCols* selected = selection->Columns();
    for (rtl::Integer i = 0; i < selected->Count(); ++i) AddReadable(selected->Column(i));
    return;
  }
  if (FOptions.Contains(ltoInsideSelectionVd) && selection->SelectionType() == gstRectangle) {
    TDBGridVdSelectionRect* rect = selection->Rect();
    const rtl::Integer last = std::min(rect->RightCol(), columns->Count() - 1);
    for (rtl::Integer i = std::max(rect->LeftCol(), rtl::Integer{0}); i <= last; ++i)
      if (columns->Columns(i)->Visible()) AddReadable(columns->Columns(i));
    return;
  }
  if (FOptions.Contains(ltoAllFieldsVd)) {
    for (rtl::Integer i = 0; i < columns->Count(); ++i)
      if (columns->Columns(i)->Visible()) AddReadable(columns->Columns(i));
    return;
  }
  // With whole rows selected the incremental search reads the first visible column, so the
  // search it asks for runs there too.
  if (FGrid->Options().Contains(dgRowSelect) && !SearchPanelActive()) {
    for (rtl::Integer i = 0; i < columns->Count(); ++i)
      if (columns->Columns(i)->Visible()) {
        FColumns.push_back(columns->Columns(i));
        return;
      }
    return;
  }
  const rtl::Integer selected = FGrid->SelectedIndex();
  if (selected >= 0 && selected < columns->Count()) FColumns.push_back(columns->Columns(selected));
}

bool TGridTextSearchVd::Prepare() {
  if (FGrid == nullptr) return false;
  CollectColumns();
  db::TDataSource* source = FGrid->DataSource();
  FData = source != nullptr ? source->DataSet() : nullptr;
  if (FData == nullptr || !FData->Active() || FData->IsEmpty() || !FGrid->DataLink()->Active()) return false;
  TDBGridColumnsVd* columns = FGrid->Columns();
  bool anyVisible = false;
  for (rtl::Integer i = 0; i < columns->Count() && !anyVisible; ++i) anyVisible = columns->Columns(i)->Visible();
  // No column to read is nothing to search, like no dataset: the grid stays where it is.
  if (!anyVisible || FColumns.empty()) return false;

  const rtl::Integer start = StartColumnIndex();
  if (start < columns->Count()) {
    for (std::size_t i = 0; i < FColumns.size(); ++i)
      if (FColumns[i] == columns->Columns(start)) FColPos = static_cast<rtl::Integer>(i);
  }
  if (!SearchPanelActive() && FGrid->Options().Contains(dgRowSelect) && FFieldName.empty()) FColPos = 0;

  TDBGridVdSelection* selection = FGrid->SelectionVd();
  if (FOptions.Contains(ltoInsideSelectionVd)) {
    if (selection->SelectionType() == gstRecordBookmarks && selection->Rows()->Count() > 0)
      FRows = selection->Rows();
    else if (selection->SelectionType() == gstRectangle)
      FRect = selection->Rect();
  }
  return true;
}

rtl::Integer TGridTextSearchVd::StartColumnIndex() const {
  const rtl::Integer index = SearchPanelActive() ? FGrid->SearchPanel()->FoundColumnIndex() : FGrid->SelectedIndex();
  return std::max(index, rtl::Integer{0});
}

void TGridTextSearchVd::GoToRow(rtl::Integer Index) {
  FRowPos = Index;
  FData->GotoBookmark(FRows->GetItem(Index));
  FRecordMoved = true;
}

void TGridTextSearchVd::NextRecord() {
  if (FRows != nullptr) {
    if (FRowPos + 1 < FRows->Count())
      GoToRow(FRowPos + 1);
    else
      FEndDown = true;
    return;
  }
  if (FRect != nullptr && IsCurrentRow(FRect->BottomRow())) {
    FEndDown = true;
    return;
  }
  FData->Next();
  FRecordMoved = true;
  if (FRect != nullptr && FData->Eof()) FEndDown = true;
}

void TGridTextSearchVd::PriorRecord() {
  if (FRows != nullptr) {
    if (FRowPos > 0)
      GoToRow(FRowPos - 1);
    else
      FEndUp = true;
    return;
  }
  if (FRect != nullptr && IsCurrentRow(FRect->TopRow())) {
    FEndUp = true;
    return;
  }
  FData->Prior();
  FRecordMoved = true;
  if (FRect != nullptr && FData->Bof()) FEndUp = true;
}

void TGridTextSearchVd::Step() {
  const auto last = static_cast<rtl::Integer>(FColumns.size()) - 1;
  if (!FOptions.Contains(ltoAllFieldsVd)) {
    if (FDown)
      NextRecord();
    else
      PriorRecord();
    return;
  }
  if (FDown) {
    if (++FColPos > last) {
      FColPos = 0;
      NextRecord();
    }
  } else if (--FColPos < 0) {
    FColPos = last;
    PriorRecord();
  }
}

void TGridTextSearchVd::GoToRangeStart(bool AfterWrap) {
  if (FRows != nullptr) {
    GoToRow(FDown ? 0 : FRows->Count() - 1);
  } else if (FRect != nullptr) {
    FData->GotoBookmark(FDown ? FRect->TopRow() : FRect->BottomRow());
  } else if (FDown) {
    FData->First();
  } else {
    FData->Last();
  }
  FRecordMoved = true;
  FColPos = AfterWrap && !FDown ? static_cast<rtl::Integer>(FColumns.size()) - 1 : 0;
}

bool TGridTextSearchVd::AtEnd() const {
  if (FRows != nullptr || FRect != nullptr) return FDown ? FEndDown : FEndUp;
  return FDown ? FData->Eof() : FData->Bof();
}

// Only between records: a long search looks at the keyboard and the clock once per record,
// not once per cell.
bool TGridTextSearchVd::StopDue(rtl::Cardinal TimeOut, rtl::Cardinal StartTime) const {
  win::MSG msg{};
  if (FOptions.Contains(ltoStopOnEscapeVd) && FGrid->HandleAllocated() &&
      win::PeekMessage(msg, FGrid->Handle(), win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_NOREMOVE) &&
      msg.wParam == win::VK_ESCAPE) {
    // The Esc was meant for this search alone.
    win::PeekMessage(msg, FGrid->Handle(), win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_REMOVE);
    return true;
  }
  if (FOptions.Contains(ltoStopKeyMessageVd)) {
    // The key stays for the window it was typed into.
    const win::HWND focus = win::GetFocus();
    if (focus != 0 && win::PeekMessage(msg, focus, win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_NOREMOVE)) return true;
  }
  return TimeOut > 0 && GetTickCountVd() - StartTime > TimeOut;
}

void TGridTextSearchVd::SetFoundColumn(TColumnVd* Column) {
  if (SearchPanelActive())
    FGrid->SearchPanel()->SetFoundColumnIndex(Column->Index());
  else
    FGrid->SetSelectedIndex(Column->Index());
}

template <class THit>
bool TGridTextSearchVd::Run(const THit& Hit, rtl::Cardinal TimeOut) {
  const rtl::Cardinal startTime = GetTickCountVd();
  // The cell test and the scroll handlers of each move are the program's; one that closes or
  // frees the dataset ends the search with an error before the walk reads it again.
  const db::TDataSetWatch watch(FData);
  const auto checkData = [&watch] { watch.Check(u"Search"); };
  FData->DisableControls();
  rtl::ScopeExit enable([this, &watch] {
    if (!watch.Freed()) FData->EnableControls();
  });
  // Saved before the walk first moves, so that a search without a hit returns to the
  // record the user started from, also when a selection walk had to jump into its rows.
  FGrid->SaveBookmark();
  if (FRows != nullptr) {
    db::TBookmark current = FData->Bookmark();
    rtl::Integer index = -1;
    if (FRows->Find(current, index))
      FRowPos = index;
    else
      GoToRow(0);
  }
  if (FDirection == ltdAllVd)
    GoToRangeStart(false);
  else
    Step();
  for (;;) {
    checkData();
    if (AtEnd()) {
      if (FWrapped) break;
      GoToRangeStart(true);
      checkData();
      FEndDown = false;
      FEndUp = false;
      FWrapped = true;
    }
    const bool hit = Hit(CurrentColumn());
    checkData();
    if (hit) {
      SetFoundColumn(CurrentColumn());
      return true;
    }
    if (FRecordMoved) {
      if (StopDue(TimeOut, startTime)) break;
      FRecordMoved = false;
    }
    Step();
  }
  try {
    FGrid->RestoreBookmark();
  } catch (const db::EDatabaseError&) {
    // The start record may be gone; the search has nothing to give back then.
  }
  return false;
}

}  // namespace

bool LocateTextInGrid(TCustomDBGridVd* Grid, const rtl::String& FieldName, const rtl::String& Text,
                      TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction, TLocateTextMatchingVd Matching,
                      rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& CheckCellHit) {
  TGridTextSearchVd search(Grid, FieldName, Options, Direction);
  if (!search.Prepare()) return false;
  if (CheckCellHit) {
    return search.Run(
        [&CheckCellHit](TColumnVd* Column) {
          bool accept = false;
          CheckCellHit(Column, accept);
          return accept;
        },
        TimeOut);
  }
  const bool displayText = Options.Contains(ltoMatchFormatVd);
  return search.Run(
      [&](TColumnVd* Column) {
        return CellTextMatchesVd(displayText ? Column->DisplayText() : Column->EditText(), Text, Options, Matching);
      },
      TimeOut);
}

TTextPosHookVd TextPosHookVd = nullptr;
TTextCompareHookVd TextCompareHookVd = nullptr;
TTextPrepareHookVd TextPrepareHookVd = nullptr;

rtl::Integer DefaultTextPosVd(const rtl::String& SubStr, const rtl::String& S, rtl::Integer Offset) {
  return rtl::Pos(PreparedText(SubStr), PreparedText(S), Offset);
}

rtl::Integer DefaultTextSearchVd(const rtl::String& SubStr, const rtl::String& S, bool IgnoreCase, bool WholeWords,
                                 rtl::Integer StartPos) {
  return FindSubstringVd(PreparedText(SubStr), PreparedText(S), IgnoreCase, WholeWords, StartPos);
}

rtl::Integer DefaultTextCompareVd(const rtl::String& S1, const rtl::String& S2) {
  return rtl::AnsiCompareText(PreparedText(S1), PreparedText(S2));
}

void InitDBUtilsVd() {
  if (g_dbUtilsStarted) return;
  g_dbUtilsStarted = true;
  CreateDataSetFeaturesRegistry();
  TextPosHookVd = &DefaultTextPosVd;
  TextSearchHookVd = &DefaultTextSearchVd;
  TextCompareHookVd = &DefaultTextCompareVd;
  TextPrepareHookVd = nullptr;
}

void FinalizeDBUtilsVd() {
  if (!g_dbUtilsStarted) return;
  g_dbUtilsStarted = false;
  // The searches stop going through this unit before the objects they might reach go.
  TextPrepareHookVd = nullptr;
  TextCompareHookVd = nullptr;
  TextSearchHookVd = nullptr;
  TextPosHookVd = nullptr;
  FreeDataSetFeaturesRegistry();
}

}  // namespace vd
