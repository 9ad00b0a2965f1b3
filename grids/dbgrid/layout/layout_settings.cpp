/*
 * Saves a grid's layout as a tree of settings keepers and applies such a tree to a grid again. The
 * root takes the row height values, a child node for the search panel and a child node for the
 * columns, which in turn has one node per field name. Option sets choose what is written and,
 * separately, what is taken back. Reading is lenient: a value that is missing or of the wrong kind
 * leaves the grid's present setting alone. Columns are restored inside one restore bracket, and
 * the filter is applied at most once, after that bracket has closed.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "components/base/settings_keeper.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/layout/layout_restore.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/published.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// These names are the stored format, shared by the writing and the reading half. If one is
// renamed, trees saved under the old name silently lose that value, because the readers skip a key
// they do not find.
constexpr char16_t kRowHeightKey[] = u"RowHeight";
constexpr char16_t kRowLinesKey[] = u"RowLines";
constexpr char16_t kSearchPanelKey[] = u"SearchPanel";
constexpr char16_t kColumnsKey[] = u"Columns";
constexpr char16_t kSearchScopeKey[] = u"SearchScope";
constexpr char16_t kCaseSensitiveKey[] = u"CaseSensitive";
constexpr char16_t kWholeWordsKey[] = u"WholeWords";
constexpr char16_t kCellBeginsWithModeKey[] = u"CellBeginsWithMode";
constexpr char16_t kColIndexKey[] = u"ColIndex";
constexpr char16_t kColWidthKey[] = u"ColWidth";
constexpr char16_t kTitleSortMarkerKey[] = u"TitleSortMarker";
constexpr char16_t kTitleSortIndexKey[] = u"TitleSortIndex";
constexpr char16_t kVisibleKey[] = u"Visible";
constexpr char16_t kDropDownRowsKey[] = u"DropDownRows";
constexpr char16_t kDropDownWidthKey[] = u"DropDownWidth";
constexpr char16_t kInRowLinePosKey[] = u"InRowLinePos";
constexpr char16_t kInRowLineHeightKey[] = u"InRowLineHeight";
constexpr char16_t kSTFilterExpressionStrKey[] = u"STFilterExpressionStr";

// These two sets have to name every member of their enumerations. An option added there but not
// here would be written when asked for, yet passed over by the ReadSettings that takes only a
// keeper.
constexpr TDBGridVdSettingsKeeperOptions kAllGridKeeperOptions{gskoRowHeightVd, gskoSearchPanelScopesVd,
                                                               gskoSearchPanelCaseSensitiveVd,
                                                               gskoSearchPanelWholeWordsVd,
                                                               gskoSearchPanelBeginsWithVd};
constexpr TColumnVdSettingsKeeperOptions kAllColumnKeeperOptions{
    cskoColIndexVd,     cskoColWidthsVd,     cskoSortMarkerVd,           cskoColVisibleVd,
    cskoDropDownRowsVd, cskoDropDownWidthVd, cskoRowPanelColPlacementVd, cskoColSTFilterVd};

// Booleans are stored as the names of their type, from the same type information ReadBoolean looks
// them up in, so both directions must keep using it.
rtl::String BooleanName(bool Value) { return rtl::BooleanEnumInfo()->NameOf(Value ? 1 : 0); }

// The member a stored name gives: nullopt for a missing key, a value that is no text, or a
// name the type does not have.
std::optional<rtl::Integer> ReadEnumName(TSettingsKeeperVd* Keeper, const rtl::String& Key,
                                         const rtl::TEnumInfo* Info) {
  rtl::String name;
  if (!Keeper->TryGetStringValue(Key, name)) return std::nullopt;
  return Info->ValueOf(name);
}

// An empty result keeps "nothing usable stored" apart from a stored false, so callers change a
// switch only when the tree really gives a value for it.
std::optional<bool> ReadBoolean(TSettingsKeeperVd* Keeper, const rtl::String& Key) {
  const std::optional<rtl::Integer> value = ReadEnumName(Keeper, Key, rtl::BooleanEnumInfo());
  if (!value) return std::nullopt;
  return *value != 0;
}

// Adds a node the keeper owns from then on; it is freed here when the adding fails.
TSettingsKeeperVd* AddSubKeeper(TSettingsKeeperVd* Keeper, const rtl::String& Key, rtl::Owned<TSettingsKeeperVd> Sub) {
  // Sub lets go only after Add has returned. Releasing it within the call would leak the node if
  // Add threw.
  Keeper->Add(Key, Sub.get());
  return Sub.release();
}

}  // namespace

// --- Writing.

TSettingsKeeperVd* TCustomDBGridVd::WriteSettings(TSettingsKeeperVd* Keeper) {
  // Without a centre both option sets are empty. The tree then still gets its search panel node
  // and a node for each named field, but no values in them.
  TDBGridVdCenter* centre = CenterOrDefault();
  const TDBGridVdSettingsKeeperOptions gridOptions =
      centre != nullptr ? centre->GetGridSettingsKeeperOptions(this) : TDBGridVdSettingsKeeperOptions();
  const TColumnVdSettingsKeeperOptions columnOptions =
      centre != nullptr ? centre->GetColumnSettingsKeeperOptions(this) : TColumnVdSettingsKeeperOptions();
  return WriteSettings(Keeper, gridOptions, columnOptions);
}

// Returns the keeper it was given, or a new one that the caller must free when it was given null.
// If a step fails, a new root is freed with all it holds, while a keeper of the caller's stays the
// caller's and may be partly filled.
TSettingsKeeperVd* TCustomDBGridVd::WriteSettings(TSettingsKeeperVd* Keeper,
                                                  TDBGridVdSettingsKeeperOptions GridOptions,
                                                  TColumnVdSettingsKeeperOptions ColumnOptions) {
  rtl::Owned<TSettingsKeeperVd> made;
  if (Keeper == nullptr) {
    made.reset(rtl::Create<TSettingsKeeperVd>());
    Keeper = made.get();
  }
  WriteGridSettings(Keeper, GridOptions);
  rtl::Owned<TSettingsKeeperVd> columns(rtl::Create<TSettingsKeeperVd>());
  WriteColumnsSettings(columns.get(), ColumnOptions);
  AddSubKeeper(Keeper, kColumnsKey, std::move(columns));
  // Ownership passes to the caller only here, after the last step that can fail. For a keeper that
  // was handed in, made is empty and this does nothing.
  made.release();
  return Keeper;
}

TSettingsKeeperVd* TCustomDBGridVd::WriteGridSettings(TSettingsKeeperVd* Keeper,
                                                      TDBGridVdSettingsKeeperOptions GridOptions) {
  if (GridOptions.Contains(gskoRowHeightVd)) {
    Keeper->Add(kRowHeightKey, RowHeight());
    Keeper->Add(kRowLinesKey, RowLines());
  }
  // The node is added even if the grid has no search panel or no panel option is chosen. Reading
  // an empty node changes nothing.
  rtl::Owned<TSettingsKeeperVd> searchPanel(rtl::Create<TSettingsKeeperVd>());
  WriteSearchPanelSettings(searchPanel.get(), GridOptions);
  AddSubKeeper(Keeper, kSearchPanelKey, std::move(searchPanel));
  return Keeper;
}

TSettingsKeeperVd* TCustomDBGridVd::WriteSearchPanelSettings(TSettingsKeeperVd* Keeper,
                                                             TDBGridVdSettingsKeeperOptions GridOptions) {
  const TDBGridSearchPanelVd* searchPanel = SearchPanel();
  if (searchPanel == nullptr) return Keeper;
  if (GridOptions.Contains(gskoSearchPanelScopesVd))
    Keeper->Add(kSearchScopeKey, rtl::EnumInfoOf<TDBGridSearchPanelScopeVd>()->NameOf(searchPanel->SearchScope()));
  if (GridOptions.Contains(gskoSearchPanelCaseSensitiveVd))
    Keeper->Add(kCaseSensitiveKey, BooleanName(searchPanel->CaseSensitive()));
  if (GridOptions.Contains(gskoSearchPanelWholeWordsVd))
    Keeper->Add(kWholeWordsKey, BooleanName(searchPanel->WholeWords()));
  if (GridOptions.Contains(gskoSearchPanelBeginsWithVd))
    Keeper->Add(kCellBeginsWithModeKey, BooleanName(searchPanel->CellBeginsWithMode()));
  return Keeper;
}

// Columns are keyed by field name, not by position, so a tree still fits a grid whose columns were
// reordered, added or removed. A column without a field name has no key and is left out.
TSettingsKeeperVd* TCustomDBGridVd::WriteColumnsSettings(TSettingsKeeperVd* Keeper,
                                                         TColumnVdSettingsKeeperOptions ColumnOptions) {
  TDBGridColumnsVd* columns = Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    if (column->FieldName().empty()) continue;
    // A field is written once, by its first column: adding it again would fail the whole
    // save, and the reading would only find that first column anyway.
    rtl::TObject* existing = nullptr;
    if (Keeper->TryGetValue(column->FieldName(), existing)) continue;
    // The node is filled before it is attached, so a failure halfway frees it and leaves no
    // half-written column in the tree.
    rtl::Owned<TSettingsKeeperVd> node(rtl::Create<TSettingsKeeperVd>());
    WriteColumnSettings(column, node.get(), ColumnOptions);
    AddSubKeeper(Keeper, column->FieldName(), std::move(node));
  }
  return Keeper;
}

TSettingsKeeperVd* TCustomDBGridVd::WriteColumnSettings(TColumnVd* Column, TSettingsKeeperVd* Keeper,
                                                        TColumnVdSettingsKeeperOptions ColumnOptions) {
  if (ColumnOptions.Contains(cskoColIndexVd)) Keeper->Add(kColIndexKey, Column->Index());
  if (ColumnOptions.Contains(cskoColWidthsVd)) Keeper->Add(kColWidthKey, Column->Width());
  if (ColumnOptions.Contains(cskoSortMarkerVd)) {
    // The marker goes in by name rather than by number, so reordering the enumeration does not
    // change what a stored tree means; renaming a member does.
    Keeper->Add(kTitleSortMarkerKey, rtl::EnumInfoOf<TSortMarkerVd>()->NameOf(Column->Title()->SortMarker()));
    Keeper->Add(kTitleSortIndexKey, Column->Title()->SortIndex());
  }
  if (ColumnOptions.Contains(cskoColVisibleVd)) Keeper->Add(kVisibleKey, BooleanName(Column->Visible()));
  // The reader takes this value back as a signed integer. A count too large for one, such as
  // 3000000000, turns into -1294967296 here and is then skipped as negative when read.
  if (ColumnOptions.Contains(cskoDropDownRowsVd))
    Keeper->Add(kDropDownRowsKey, static_cast<rtl::Integer>(Column->DropDownRows()));
  if (ColumnOptions.Contains(cskoDropDownWidthVd)) Keeper->Add(kDropDownWidthKey, Column->DropDownWidth());
  if (ColumnOptions.Contains(cskoRowPanelColPlacementVd)) {
    Keeper->Add(kInRowLinePosKey, Column->InRowLinePos());
    Keeper->Add(kInRowLineHeightKey, Column->InRowLineHeight());
  }
  if (ColumnOptions.Contains(cskoColSTFilterVd))
    Keeper->Add(kSTFilterExpressionStrKey, Column->STFilter()->ExpressionStr());
  return Keeper;
}

// --- Reading.

void TCustomDBGridVd::ReadSettings(TSettingsKeeperVd* Keeper) {
  // All options are on because the tree itself limits what comes back: a value left out when
  // saving has no key and is skipped.
  ReadSettings(Keeper, kAllGridKeeperOptions, kAllColumnKeeperOptions);
}

void TCustomDBGridVd::ReadSettings(TSettingsKeeperVd* Keeper, TDBGridVdSettingsKeeperOptions GridOptions,
                                   TColumnVdSettingsKeeperOptions ColumnOptions) {
  if (Keeper == nullptr) return;
  ReadGridSettings(Keeper, GridOptions);
  TSettingsKeeperVd* columns = nullptr;
  if (Keeper->TryGetSubsettingsValue(kColumnsKey, columns)) ReadColumnsSettings(columns, ColumnOptions);
}

void TCustomDBGridVd::ReadGridSettings(TSettingsKeeperVd* Keeper, TDBGridVdSettingsKeeperOptions GridOptions) {
  if (GridOptions.Contains(gskoRowHeightVd)) {
    rtl::Integer value = 0;
    // Both reads share one variable, so each setter must stay behind the success of its own read.
    // Otherwise a missing line count would be set to the row height.
    if (Keeper->TryGetIntegerValue(kRowHeightKey, value)) SetRowHeight(value);
    if (Keeper->TryGetIntegerValue(kRowLinesKey, value)) SetRowLines(value);
  }
  TSettingsKeeperVd* searchPanel = nullptr;
  if (Keeper->TryGetSubsettingsValue(kSearchPanelKey, searchPanel)) ReadSearchPanelSettings(searchPanel, GridOptions);
}

void TCustomDBGridVd::ReadSearchPanelSettings(TSettingsKeeperVd* Keeper, TDBGridVdSettingsKeeperOptions GridOptions) {
  TDBGridSearchPanelVd* searchPanel = SearchPanel();
  if (searchPanel == nullptr) return;
  if (GridOptions.Contains(gskoSearchPanelScopesVd)) {
    // The cast is sound because ReadEnumName gives only values that a name of this same
    // enumeration stands for.
    if (const auto scope = ReadEnumName(Keeper, kSearchScopeKey, rtl::EnumInfoOf<TDBGridSearchPanelScopeVd>()))
      searchPanel->SetSearchScope(static_cast<TDBGridSearchPanelScopeVd>(*scope));
  }
  if (GridOptions.Contains(gskoSearchPanelCaseSensitiveVd)) {
    if (const auto value = ReadBoolean(Keeper, kCaseSensitiveKey)) searchPanel->SetCaseSensitive(*value);
  }
  if (GridOptions.Contains(gskoSearchPanelWholeWordsVd)) {
    if (const auto value = ReadBoolean(Keeper, kWholeWordsKey)) searchPanel->SetWholeWords(*value);
  }
  if (GridOptions.Contains(gskoSearchPanelBeginsWithVd)) {
    if (const auto value = ReadBoolean(Keeper, kCellBeginsWithModeKey)) searchPanel->SetCellBeginsWithMode(*value);
  }
}

void TCustomDBGridVd::ReadColumnsSettings(TSettingsKeeperVd* Keeper, TColumnVdSettingsKeeperOptions ColumnOptions) {
  // Declared outside the inner block because it is needed after the block has closed the restore
  // bracket.
  bool expressionChanged = false;
  {
    // The guard needs a name: an unnamed one would be destroyed at once and end the bracket before
    // any column is read.
    auto restoring = BeginLayoutRestoreVd(*this);

    // Only nodes take part: the comparer cannot order anything else, and an entry of the
    // wrong kind is skipped like any other.
    std::vector<TSettingsKeeperPairVd> pairs = Keeper->ToArray();
    // The static_cast in the loop below relies on this filter, which also drops null values.
    std::erase_if(pairs,
                  [](const TSettingsKeeperPairVd& Pair) { return dynamic_cast<TSettingsKeeperVd*>(Pair.Value) == nullptr; });
    const rtl::RefPtr<TSettingsKeeperVdCollectionByIndexComparer> comparer =
        TSettingsKeeperVdCollectionByIndexComparer::Ordinal();
    // The order matters because setting an index moves a column and shifts those between its old
    // and new place. Take columns A, B, C with stored indexes C 0, A 1, B 2: going up from 0, C
    // moves first and gives C, A, B, and the later moves change nothing. Pairs that compare equal
    // keep the order ToArray gave them.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [&comparer](const TSettingsKeeperPairVd& Left, const TSettingsKeeperPairVd& Right) {
                       return comparer->Compare(Left, Right) < 0;
                     });

    for (const TSettingsKeeperPairVd& pair : pairs) {
      // Looked up by name each time, since the columns restored before may have changed positions.
      // A stored field the grid has no column for is skipped.
      TColumnVd* column = FindFieldColumn(pair.Key);
      if (column == nullptr) continue;
      // A copy of the text from before the read, so that a restore bringing back the same
      // expression does not filter the data again.
      const rtl::String expression = column->STFilter()->ExpressionStr();
      ReadColumnSettings(column, static_cast<TSettingsKeeperVd*>(pair.Value), ColumnOptions);
      if (column->STFilter()->ExpressionStr() != expression) expressionChanged = true;
    }
  }
  // Runs once for all columns, and only after the bracket has put updating and column fitting
  // back. Without active data the expressions stay set in the columns but are not applied here.
  if (expressionChanged && DataLink() != nullptr && DataLink()->Active()) ApplyFilter();
}

void TCustomDBGridVd::ReadColumnSettings(TColumnVd* Column, TSettingsKeeperVd* Keeper,
                                         TColumnVdSettingsKeeperOptions ColumnOptions) {
  rtl::Integer number = 0;
  // The range is checked against the grid as it is now. With 5 columns, 0 to 4 are accepted; an
  // index of 7 saved from a wider grid is ignored and the column stays where it is, while its
  // other values are still read.
  if (ColumnOptions.Contains(cskoColIndexVd) && Keeper->TryGetIntegerValue(kColIndexKey, number) && number >= 0 &&
      number < Columns()->Count())
    Column->SetIndex(number);
  if (ColumnOptions.Contains(cskoColWidthsVd) && Keeper->TryGetIntegerValue(kColWidthKey, number))
    Column->SetWidth(number);
  if (ColumnOptions.Contains(cskoSortMarkerVd)) {
    if (const auto marker = ReadEnumName(Keeper, kTitleSortMarkerKey, rtl::EnumInfoOf<TSortMarkerVd>()))
      Column->Title()->SetSortMarker(static_cast<TSortMarkerVd>(*marker));
    // Read independently of the marker, so an unknown marker name does not cost the column its
    // sort index.
    if (Keeper->TryGetIntegerValue(kTitleSortIndexKey, number)) Column->Title()->SetSortIndex(number);
  }
  if (ColumnOptions.Contains(cskoColVisibleVd)) {
    if (const auto visible = ReadBoolean(Keeper, kVisibleKey)) Column->SetVisible(*visible);
  }
  // A negative row count is no count: it is skipped as a value of the wrong kind.
  if (ColumnOptions.Contains(cskoDropDownRowsVd) && Keeper->TryGetIntegerValue(kDropDownRowsKey, number) &&
      number >= 0)
    Column->SetDropDownRows(static_cast<rtl::Cardinal>(number));
  if (ColumnOptions.Contains(cskoDropDownWidthVd) && Keeper->TryGetIntegerValue(kDropDownWidthKey, number))
    Column->SetDropDownWidth(number);
  if (ColumnOptions.Contains(cskoRowPanelColPlacementVd)) {
    if (Keeper->TryGetIntegerValue(kInRowLinePosKey, number)) Column->SetInRowLinePos(number);
    if (Keeper->TryGetIntegerValue(kInRowLineHeightKey, number)) Column->SetInRowLineHeight(number);
  }
  rtl::String text;
  // Only the expression's text is set here. ReadColumnsSettings compares it with the earlier one
  // and does the filtering, so a caller using this method alone has to apply the filter itself.
  if (ColumnOptions.Contains(cskoColSTFilterVd) && Keeper->TryGetStringValue(kSTFilterExpressionStrKey, text))
    Column->STFilter()->SetExpressionStr(text);
}

}  // namespace vd
