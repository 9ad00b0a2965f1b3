/*
 * Keeps a column title's sort marker and sort index in step with the other titles and with the
 * grid's list of sort-marked columns, and works out the widths the title reserves. A title click
 * goes through SetNextSortMarkerValue, which picks the next marker and leaves the numbering to
 * SetSortMarker; SetSortIndex then only swaps places between marked columns. During an update of
 * the column collection both setters just store their value, so neither the list nor the other
 * titles follow.
 */
#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column_title.h"

#include "components/tools/buttons/button_painting.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/numbers.h"

namespace vd {

namespace {

constexpr rtl::Integer kTitleMargins = 4;

rtl::Integer SortIndexTextWidth(TCustomDBGridVd* Grid, rtl::Integer SortIndex) {
  gfx::TFont* font = SortIndexFont();
  return font != nullptr ? TextWidthInFontVd(Grid, font, rtl::IntToStr(SortIndex)) : 0;
}

}  // namespace

TColumnTitleVd::TColumnTitleVd(TColumnVd* Column) : TAxisBarTitleVd(Column) {}

void TColumnTitleVd::Construct() {
  TAxisBarTitleVd::Construct();
  FSortMarker = smNoneVd;
}

// The constructor takes only a TColumnVd, which is what makes this downcast hold.
TColumnVd* TColumnTitleVd::Column() const { return static_cast<TColumnVd*>(AxisBar()); }

TCustomDBGridVd* TColumnTitleVd::DBGrid() const { return Column()->Grid(); }

void TColumnTitleVd::Assign(rtl::TPersistent* Source) {
  TAxisBarTitleVd::Assign(Source);
  if (auto* src = dynamic_cast<TColumnTitleVd*>(Source)) {
    // Outside a collection update an unmarked title ignores the index, and the marker set next
    // gives it the next free place. Inside an update both values are stored as they come.
    SetSortIndex(src->SortIndex());
    SetSortMarker(src->SortMarker());
  }
}

bool TColumnTitleVd::InCollectionUpdate() const {
  rtl::TCollection* columns = Column()->Collection();
  return columns != nullptr && columns->UpdateCount() > 0;
}

template <class F>
void TColumnTitleVd::ForEachOtherTitle(F&& Visit) const {
  rtl::TCollection* columns = Column()->Collection();
  if (columns == nullptr) return;
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    auto* other = dynamic_cast<TColumnVd*>(columns->Items(i));
    if (other != nullptr && other != Column()) Visit(other->Title());
  }
}

// --- The marker and the index.

void TColumnTitleVd::SetSortMarker(TSortMarkerVd Value) {
  // Setting the same marker again must not renumber the titles or touch the list.
  if (Value == FSortMarker) return;
  FSortMarker = Value;
  if (InCollectionUpdate()) return;
  TCustomDBGridVd* grid = DBGrid();
  TColumnsVdList* marked = grid != nullptr ? grid->SortMarkedColumns() : nullptr;
  if (marked != nullptr) {
    if (grid->OptionsVd().Contains(dghMultiSortMarking)) {
      // Only an unnumbered title takes a new place, so a change from down to up keeps its index.
      // With two other titles numbered, this one becomes 3.
      if (Value != smNoneVd && FSortIndex == 0) {
        rtl::Integer indexed = 0;
        ForEachOtherTitle([&indexed](TColumnTitleVd* Other) {
          if (Other->FSortIndex != 0) ++indexed;
        });
        FSortIndex = indexed + 1;
        marked->Add(Column());
      } else if (Value == smNoneVd && FSortIndex != 0) {
        // Closes the gap left behind: when 2 of 1, 2, 3 is cleared, the title with 3 becomes 2.
        const rtl::Integer cleared = FSortIndex;
        ForEachOtherTitle([cleared](TColumnTitleVd* Other) {
          if (Other->FSortIndex > cleared) --Other->FSortIndex;
        });
        marked->Remove(Column());
        FSortIndex = 0;
      }
    } else if (Value != smNoneVd) {
      // Each nested call ends in the branch below and empties the marked list, so this title may
      // add itself only after the loop.
      ForEachOtherTitle([](TColumnTitleVd* Other) {
        if (Other->FSortMarker != smNoneVd) Other->SetSortMarker(smNoneVd);
      });
      FSortIndex = 1;
      marked->Clear();
      marked->Add(Column());
    } else {
      FSortIndex = 0;
      marked->Clear();
    }
  }
  Column()->Changed(false);
}

void TColumnTitleVd::SetSortIndex(rtl::Integer Value) {
  if (Value < 0) Value = 0;
  if (Value == FSortIndex) return;
  TCustomDBGridVd* grid = DBGrid();
  // Here the value is stored unchecked, apart from the cut at 0, and no other title is renumbered.
  if (InCollectionUpdate() || grid == nullptr) {
    FSortIndex = Value;
    return;
  }
  // Outside updates indexes are only ever permuted, so the 1..N order holds.
  if (FSortMarker == smNoneVd || Value == 0) return;
  TColumnTitleVd* holder = nullptr;
  ForEachOtherTitle([&holder, Value](TColumnTitleVd* Other) {
    if (holder == nullptr && Other->FSortIndex == Value) holder = Other;
  });
  // No other title holds the value, so there is nothing to swap with: with three marked columns,
  // asking for 5 changes nothing.
  if (holder == nullptr) return;
  // The two titles trade places: moving 3 to 1 gives the former first column 3, and the one with 2
  // stays.
  holder->FSortIndex = FSortIndex;
  FSortIndex = Value;
  // The list order has to follow the indexes, so the two entries are exchanged as well.
  if (TColumnsVdList* marked = grid->SortMarkedColumns()) {
    const rtl::Integer mine = marked->IndexOf(Column());
    const rtl::Integer theirs = marked->IndexOf(holder->Column());
    if (mine >= 0 && theirs >= 0) marked->Exchange(mine, theirs);
  }
  Column()->Changed(false);
}

// The centre decides, so an application can change it for every grid at once; with no
// centre left (at shut-down) a click marks nothing.
TSortMarkerVd TColumnTitleVd::FirstSortMarkerState() const {
  TCustomDBGridVd* grid = Column()->Grid();
  TDBGridVdCenter* center = grid != nullptr ? grid->CenterOrDefault() : DefaultDBGridVdCenter();
  return center != nullptr ? center->GetFirstSortMarkerState(grid, Column()) : smNoneVd;
}

// With KeepMulti the cycle has three steps and ends unmarked: if the first state is down, it runs
// none, down, up, none. Without it the marker only alternates between down and up once it is set.
void TColumnTitleVd::SetNextSortMarkerValue(bool KeepMulti) {
  // The other markers go first, so that under multi-sort marking this title's index has dropped to
  // 1, or is still 0 and becomes 1, when its own marker is set.
  if (!KeepMulti) {
    ForEachOtherTitle([](TColumnTitleVd* Other) {
      if (Other->FSortMarker != smNoneVd) Other->SetSortMarker(smNoneVd);
    });
  }
  const TSortMarkerVd first = FirstSortMarkerState();
  TSortMarkerVd next = first;
  if (FSortMarker == smDownVd)
    next = KeepMulti && first == smUpVd ? smNoneVd : smUpVd;
  else if (FSortMarker == smUpVd)
    next = KeepMulti && first == smDownVd ? smNoneVd : smDownVd;
  SetSortMarker(next);
}

// --- Image and text.

bool TColumnTitleVd::ShowImageAndText() const {
  if (FShowImageAndTextStored) return FShowImageAndText;
  TCustomDBGridVd* grid = DBGrid();
  return grid != nullptr && grid->ColumnDefValues()->Title()->ShowImageAndText();
}

void TColumnTitleVd::SetShowImageAndText(bool Value) {
  // A value equal to the grid's default is still recorded the first time; from then on the title
  // no longer follows that default.
  if (FShowImageAndTextStored && FShowImageAndText == Value) return;
  FShowImageAndText = Value;
  FShowImageAndTextStored = true;
  if (DBGrid() != nullptr) DBGrid()->Invalidate();
}

// --- What the title's painting reserves.

rtl::Integer TColumnTitleVd::GetSortMarkingWidth() {
  // Goes by the index, not the marker, so a marker stored during an update without an index
  // reserves nothing.
  if (FSortIndex == 0) return 0;
  rtl::Integer w = kSortMarkerAreaWidth;
  TCustomDBGridVd* grid = DBGrid();
  // The number needs room only when at least two columns are marked.
  if (SortMarkedColumnCountVd(grid) >= 2) w += SortIndexTextWidth(grid, FSortIndex);
  // Falls back in steps: marker and number if they fit, then the width less the glyph, then
  // nothing. A column 20 wide has room for 16.
  const rtl::Integer room = Column()->Width() - kTitleMargins;
  if (room >= w) return w;
  const rtl::Integer numberOnly = w - kSortMarkerGlyphWidth;
  return numberOnly > room ? 0 : numberOnly;
}

rtl::Integer TColumnTitleVd::GetFilterButtonAreaWidth() {
  TCustomDBGridVd* grid = DBGrid();
  // The button needs the grid's filter and the column's filter both visible, and the filter placed
  // inside the title.
  if (grid == nullptr || !grid->STFilter()->Visible() || !Column()->STFilter()->Visible() ||
      grid->STFilter()->Location() != stflInTitleFilterVd)
    return 0;
  if (!grid->Flat()) return gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  return DefaultEditButtonWidthVd() + (StyleServicesEnabledVd() ? 0 : 1);
}

rtl::Integer TColumnTitleVd::ImageAreaWidth() {
  TCustomDBGridVd* grid = DBGrid();
  // An image index of -1 means the title has no image.
  if (grid == nullptr || grid->TitleParams()->Images() == nullptr || ImageIndex() == -1) return 0;
  return grid->TitleParams()->Images()->Width() + 2;
}

}  // namespace vd
