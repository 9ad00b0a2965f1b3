/*
 * Stores the grid's layout as short lists of integers in a registry or INI section, and applies it
 * back. The public save and restore overloads differ only in how they name the section and open
 * the store; they all end in one pair of writers and one pair of readers, which find out the
 * store's kind by dynamic_cast. A grid layout is the columns' layout plus one value for the row
 * height, so the grid routines call the column ones first. Words are matched by position alone, so
 * writer and reader must keep the same order. Restoring runs inside a guard that holds back grid
 * and column updates until all columns are set.
 */
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/layout/layout_restore.h"
#include "grids/dbgrid/layout/layout_store_options.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/sys/ini_file.h"
#include "platform/sys/reg_ini_file.h"

namespace vd {

namespace {

// The key of the grid value in an INI section; the registry keeps it as the section's
// unnamed default value instead.
constexpr char16_t kIniDefaultKey[] = u"(Default)";
constexpr rtl::TSysCharSet kLayoutWordDelimiters{static_cast<unsigned char>(' '), static_cast<unsigned char>(',')};
// As many words as WriteColumnsLayoutTo formats for a column. The grid's own value uses only the
// first two.
constexpr int kColumnLayoutWords = 9;

// Word N (1-based) of a stored value as an integer; a missing or non-numeric word is
// nullopt, and the caller keeps its default.
class TLayoutWordsVd {
 public:
  // Parsing stops at the first empty word, but a non-numeric one only leaves its own slot unset:
  // "12,abc,2" gives word 1 as 12, word 2 as missing and word 3 as 2.
  explicit TLayoutWordsVd(const rtl::String& Value) {
    for (int n = 1; n <= kColumnLayoutWords; ++n) {
      const rtl::String word = ExtractWordByNumber(n, Value, kLayoutWordDelimiters);
      if (word.empty()) break;
      rtl::Integer number = 0;
      if (rtl::TryStrToInt(word, number)) FWords[n - 1] = number;
    }
  }
  // N must lie within 1 to kColumnLayoutWords, as the array access is unchecked.
  [[nodiscard]] rtl::Integer Get(int N, rtl::Integer Default) const { return FWords[N - 1].value_or(Default); }
  [[nodiscard]] bool Has(int N) const { return FWords[N - 1].has_value(); }

 private:
  std::array<std::optional<rtl::Integer>, kColumnLayoutWords> FWords;
};

// A store of neither kind reads as empty, just as a missing key does, so callers handle both in
// one way.
rtl::String ReadStoreString(rtl::TObject* AStore, const rtl::String& Section, const rtl::String& Ident) {
  if (auto* reg = dynamic_cast<sys::TRegIniFile*>(AStore)) return reg->ReadString(Section, Ident, u"");
  if (auto* ini = dynamic_cast<sys::TCustomIniFile*>(AStore)) return ini->ReadString(Section, Ident, u"");
  return {};
}

void WriteStoreString(rtl::TObject* AStore, const rtl::String& Section, const rtl::String& Ident,
                      const rtl::String& Value) {
  if (auto* reg = dynamic_cast<sys::TRegIniFile*>(AStore)) {
    reg->WriteString(Section, Ident, Value);
  } else if (auto* ini = dynamic_cast<sys::TCustomIniFile*>(AStore)) {
    ini->WriteString(Section, Ident, IniLayoutValueVd(ini, Value));
  }
}

// Writer and reader both take the key from here, so they agree on it for either kind of store.
rtl::String GridValueIdent(rtl::TObject* AStore) {
  return dynamic_cast<sys::TRegIniFile*>(AStore) != nullptr ? rtl::String() : rtl::String(kIniDefaultKey);
}

// Translates the grid's restore flags into the columns' own. grpRowHeightVd has no column
// counterpart and is handled by ReadGridLayoutFrom itself.
TColumnVdRestoreParams ColumnParamsOf(TDBGridVdRestoreParams RestoreParams) {
  struct Pair {
    TDBGridVdRestoreParam Grid;
    TColumnVdRestoreParam Column;
  };
  // A column flag without a pair here is never restored through RestoreGridLayout.
  static constexpr Pair kPairs[] = {{grpColIndexVd, crpColIndexVd},
                                    {grpColWidthsVd, crpColWidthsVd},
                                    {grpSortMarkerVd, crpSortMarkerVd},
                                    {grpColVisibleVd, crpColVisibleVd},
                                    {grpDropDownRowsVd, crpDropDownRowsVd},
                                    {grpDropDownWidthVd, crpDropDownWidthVd},
                                    {grpRowPanelColPlacementVd, crpRowPanelColPlacementVd}};
  TColumnVdRestoreParams result;
  for (const Pair& p : kPairs)
    if (RestoreParams.Contains(p.Grid)) result.Include(p.Column);
  return result;
}

}  // namespace

// Outside TIniFile, a value already enclosed in matching quotes gets one more pair of double
// quotes: 'a' becomes "'a'". The size test comes first, so that an empty value never reaches
// front() and a lone quote is not taken for both ends. The layout values written below start with
// a number and pass unchanged.
rtl::String IniLayoutValueVd(sys::TCustomIniFile* ACustIni, const rtl::String& Value) {
  if (dynamic_cast<sys::TIniFile*>(ACustIni) != nullptr) return Value;
  const bool quoted =
      Value.size() >= 2 && (Value.front() == u'"' || Value.front() == u'\'') && Value.back() == Value.front();
  return quoted ? u"\"" + Value + u"\"" : Value;
}

// --- The overloads.

void TCustomDBGridVd::SaveColumnsLayout(sys::TRegIniFile* ARegIni) {
  WriteColumnsLayoutTo(ARegIni, GetComponentSectionNameVd(this), true);
}

// The section is not erased first, so keys other than the ones written now stay in it.
void TCustomDBGridVd::SaveColumnsLayout(sys::TCustomIniFile* ACustIni, const rtl::String& Section) {
  WriteColumnsLayoutTo(ACustIni, Section, false);
}

void TCustomDBGridVd::SaveColumnsLayoutIni(const rtl::String& IniFileName, const rtl::String& Section,
                                           bool DeleteSection) {
  sys::TIniFile ini(IniFileName);
  WriteColumnsLayoutTo(&ini, Section, DeleteSection);
}

// The section name comes from the same function as in saving, so the grid must yield the same name
// at both times for its layout to be found.
void TCustomDBGridVd::RestoreColumnsLayout(sys::TRegIniFile* ARegIni, TColumnVdRestoreParams RestoreParams) {
  ReadColumnsLayoutFrom(ARegIni, GetComponentSectionNameVd(this), RestoreParams);
}

void TCustomDBGridVd::RestoreColumnsLayout(sys::TCustomIniFile* ACustIni, const rtl::String& Section,
                                           TColumnVdRestoreParams RestoreParams) {
  ReadColumnsLayoutFrom(ACustIni, Section, RestoreParams);
}

void TCustomDBGridVd::RestoreColumnsLayoutIni(const rtl::String& IniFileName, const rtl::String& Section,
                                              TColumnVdRestoreParams RestoreParams) {
  sys::TIniFile ini(IniFileName);
  ReadColumnsLayoutFrom(&ini, Section, RestoreParams);
}

void TCustomDBGridVd::SaveGridLayout(sys::TRegIniFile* ARegIni) {
  WriteGridLayoutTo(ARegIni, GetComponentSectionNameVd(this), true);
}

void TCustomDBGridVd::SaveGridLayout(sys::TCustomIniFile* ACustIni, const rtl::String& Section) {
  WriteGridLayoutTo(ACustIni, Section, false);
}

void TCustomDBGridVd::SaveGridLayoutIni(const rtl::String& IniFileName, const rtl::String& Section,
                                        bool DeleteSection) {
  sys::TIniFile ini(IniFileName);
  WriteGridLayoutTo(&ini, Section, DeleteSection);
}

void TCustomDBGridVd::RestoreGridLayout(sys::TRegIniFile* ARegIni, TDBGridVdRestoreParams RestoreParams) {
  ReadGridLayoutFrom(ARegIni, GetComponentSectionNameVd(this), RestoreParams);
}

void TCustomDBGridVd::RestoreGridLayout(sys::TCustomIniFile* ACustIni, const rtl::String& Section,
                                        TDBGridVdRestoreParams RestoreParams) {
  ReadGridLayoutFrom(ACustIni, Section, RestoreParams);
}

void TCustomDBGridVd::RestoreGridLayoutIni(const rtl::String& IniFileName, const rtl::String& Section,
                                           TDBGridVdRestoreParams RestoreParams) {
  sys::TIniFile ini(IniFileName);
  ReadGridLayoutFrom(&ini, Section, RestoreParams);
}

// --- Writing.

void TCustomDBGridVd::WriteColumnsLayoutTo(rtl::TObject* AStore, const rtl::String& Section, bool DeleteSection) {
  // A registry section is erased whatever DeleteSection says; the flag matters only for INI
  // stores. Any other object ends the call before anything is written.
  if (auto* reg = dynamic_cast<sys::TRegIniFile*>(AStore)) {
    reg->EraseSection(Section);
  } else if (auto* ini = dynamic_cast<sys::TCustomIniFile*>(AStore)) {
    if (DeleteSection) ini->EraseSection(Section);
  } else {
    return;
  }
  TDBGridColumnsVd* columns = Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    // The order is the stored format: index, width, sort marker, visible, sort index, drop-down
    // rows, drop-down width, in-row position, in-row height. ReadColumnsLayoutFrom asks for them
    // as words 1 to 9, so moving one would misread layouts already saved.
    const rtl::String value = rtl::Format(
        u"%d,%d,%d,%d,%d,%d,%d,%d,%d",
        {column->Index(), column->Width(), static_cast<rtl::Integer>(column->Title()->SortMarker()),
         static_cast<rtl::Integer>(column->Visible() ? 1 : 0), column->Title()->SortIndex(),
         static_cast<rtl::Integer>(column->DropDownRows()), column->DropDownWidth(), column->InRowLinePos(),
         column->InRowLineHeight()});
    // The key joins the grid's name and the field's, as in "Grid1.Price"; after either is renamed,
    // the old entry is no longer found.
    WriteStoreString(AStore, Section, rtl::Format(u"%s.%s", {Name(), column->FieldName()}), value);
  }
}

void TCustomDBGridVd::WriteGridLayoutTo(rtl::TObject* AStore, const rtl::String& Section, bool DeleteSection) {
  if (dynamic_cast<sys::TRegIniFile*>(AStore) == nullptr && dynamic_cast<sys::TCustomIniFile*>(AStore) == nullptr)
    return;
  // The columns go first because this call may erase the section, and the grid value with it.
  WriteColumnsLayoutTo(AStore, Section, DeleteSection);
  WriteStoreString(AStore, Section, GridValueIdent(AStore), rtl::Format(u"%d,%d", {RowHeight(), RowLines()}));
}

// --- Reading.

rtl::ScopeExit<std::function<void()>> BeginLayoutRestoreVd(TCustomDBGridVd& Grid) {
  // The caller must keep the returned guard in a variable for as long as it restores, and the grid
  // must outlive it, since the guard holds plain pointers.
  TCustomDBGridVd* grid = &Grid;
  grid->BeginUpdate();
  const bool autoFit = grid->AutoFitColWidths();
  // Covers only the steps up to the columns' BeginUpdate: if one throws, the grid's update still
  // ends and auto-fit comes back.
  rtl::ScopeExit restore([grid, autoFit] {
    grid->EndUpdate();
    if (autoFit)
      grid->SetAutoFitColWidths(true);
    else
      grid->LayoutChanged();
  });
  // Auto-fit shares out the client width among the columns, which would work against stored widths
  // being set one by one.
  if (autoFit) grid->SetAutoFitColWidths(false);
  // The titles take their stored markers and indexes as they are, and the columns report one
  // change at the end: marked one by one outside an update, a marker would renumber or clear
  // the others as a title click does.
  TDBGridColumnsVd* columns = grid->Columns();
  columns->BeginUpdate();
  // From here the returned guard does the closing; without the release the grid's EndUpdate would
  // run twice.
  restore.Release();
  return rtl::ScopeExit<std::function<void()>>([grid, autoFit, columns] {
    // Runs as the lambda is left, after the columns' EndUpdate, so the columns report their change
    // while the grid is still held. The grid then either turns auto-fit back on or lays out once.
    rtl::ScopeExit gridBack([grid, autoFit] {
      grid->EndUpdate();
      if (autoFit)
        grid->SetAutoFitColWidths(true);
      else
        grid->LayoutChanged();
    });
    columns->EndUpdate();
  });
}

void TCustomDBGridVd::ReadColumnsLayoutFrom(rtl::TObject* AStore, const rtl::String& Section,
                                            TColumnVdRestoreParams RestoreParams) {
  if (dynamic_cast<sys::TRegIniFile*>(AStore) == nullptr && dynamic_cast<sys::TCustomIniFile*>(AStore) == nullptr)
    return;
  auto restoring = BeginLayoutRestoreVd(*this);
  TDBGridColumnsVd* columns = Columns();

  // What can be applied only after all columns are read: the place each one aims at and its sort
  // index.
  struct TReadColumn {
    TColumnVd* Column;
    rtl::Integer TargetIndex;
    rtl::Integer SortIndex;
  };
  std::vector<TReadColumn> read;
  read.reserve(static_cast<std::size_t>(columns->Count()));
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    // A column with no stored value aims at its present place and, if sort markers are restored,
    // ends with sort index 0.
    TReadColumn entry{column, column->Index(), 0};
    const rtl::String value =
        ReadStoreString(AStore, Section, rtl::Format(u"%s.%s", {Name(), column->FieldName()}));
    if (!value.empty()) {
      const TLayoutWordsVd words(value);
      entry.TargetIndex = words.Get(1, column->Index());
      if (RestoreParams.Contains(crpColWidthsVd)) column->SetWidth(words.Get(2, column->Width()));
      if (RestoreParams.Contains(crpSortMarkerVd)) {
        // An ordinal that names no marker is ignored, as a non-numeric word is.
        const rtl::Integer marker = words.Get(3, column->Title()->SortMarker());
        if (marker >= smNoneVd && marker <= smUpVd) column->Title()->SetSortMarker(static_cast<TSortMarkerVd>(marker));
      }
      if (RestoreParams.Contains(crpColVisibleVd)) column->SetVisible(words.Get(4, column->Visible() ? 1 : 0) != 0);
      if (RestoreParams.Contains(crpSortMarkerVd)) entry.SortIndex = words.Get(5, 0);
      if (RestoreParams.Contains(crpDropDownRowsVd)) {
        const rtl::Integer rows = words.Get(6, static_cast<rtl::Integer>(column->DropDownRows()));
        // A negative count would turn into a huge one in the unsigned type, so it is ignored.
        if (rows >= 0) column->SetDropDownRows(static_cast<rtl::Cardinal>(rows));
      }
      if (RestoreParams.Contains(crpDropDownWidthVd)) column->SetDropDownWidth(words.Get(7, column->DropDownWidth()));
      if (RestoreParams.Contains(crpRowPanelColPlacementVd)) {
        column->SetInRowLinePos(words.Get(8, column->InRowLinePos()));
        column->SetInRowLineHeight(words.Get(9, column->InRowLineHeight()));
      }
    }
    read.push_back(entry);
  }

  // Set in a second pass, once each column has its marker.
  if (RestoreParams.Contains(crpSortMarkerVd))
    for (const TReadColumn& entry : read) entry.Column->Title()->SetSortIndex(entry.SortIndex);

  if (RestoreParams.Contains(crpColIndexVd)) {
    // Position by position, the first column (in the reading's order) aiming there moves
    // there; a later one with the same aim stays where the moves leave it.
    const auto count = static_cast<rtl::Integer>(read.size());
    // Aims outside the column range are dropped. With columns A, B, C aiming at 2, 0, 0, the slots
    // become B, none, A: B moves to 0, then A to 2, and the result is B, C, A.
    std::vector<TColumnVd*> firstAt(read.size(), nullptr);
    for (const TReadColumn& entry : read)
      if (entry.TargetIndex >= 0 && entry.TargetIndex < count && firstAt[entry.TargetIndex] == nullptr)
        firstAt[entry.TargetIndex] = entry.Column;
    // Going upwards matters: when each position has its column, those below p are already settled,
    // and the next one comes from p or beyond without shifting them.
    for (rtl::Integer p = 0; p < count; ++p)
      if (firstAt[p] != nullptr) firstAt[p]->SetIndex(p);
  }
}

void TCustomDBGridVd::ReadGridLayoutFrom(rtl::TObject* AStore, const rtl::String& Section,
                                         TDBGridVdRestoreParams RestoreParams) {
  if (dynamic_cast<sys::TRegIniFile*>(AStore) == nullptr && dynamic_cast<sys::TCustomIniFile*>(AStore) == nullptr)
    return;
  ReadColumnsLayoutFrom(AStore, Section, ColumnParamsOf(RestoreParams));
  if (!RestoreParams.Contains(grpRowHeightVd)) return;
  const TLayoutWordsVd words(ReadStoreString(AStore, Section, GridValueIdent(AStore)));
  // A missing value sets both to 0, and the layout then takes the row height from the font. A
  // stored "20,1" means 20 pixels plus one text line, so 36 with a line of 16.
  SetRowHeight(words.Get(1, 0));
  SetRowLines(words.Get(2, 0));
}

}  // namespace vd
