#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "components/base/platform_helpers.h"
#include "components/edit/combo_box/combo_box.h"
#include "components/grid/inplace/inplace_edit.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/cell_text.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/columns_list.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/data/selection.h"
#include "platform/db/dataset_watch.h"
#include "platform/db/fields.h"
#include "platform/gfx/text.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/variant.h"

namespace vd {

namespace column_fit_impl {

// Room left of and right of the text: one pixel more when the text is not at the left.
rtl::Integer CellTextMargins(TColumnVd* Column) { return Column->Alignment() == rtl::taLeftJustify ? 5 : 6; }

// The sign that opens a row's detail panel, beside the first visible column's data.
constexpr rtl::Integer kDetailPanelSignWidth = 18;
constexpr rtl::Integer kCellImageGap = 4;

// A width past the column's limit is the limit.
rtl::Integer CapToMaxWidth(TColumnVd* Column, rtl::Integer Width) {
  const rtl::Integer limit = Column->MaxWidth();
  return limit > 0 && Width > limit ? limit : Width;
}

bool ReachedMaxWidth(TColumnVd* Column, rtl::Integer Width) {
  const rtl::Integer limit = Column->MaxWidth();
  return limit > 0 && Width >= limit;
}

bool IsFirstVisibleColumn(TCustomDBGridVd* Grid, TColumnVd* Column) {
  TColumnsVdList* visible = Grid->VisibleColumns();
  return visible != nullptr && visible->Count() > 0 && visible->Column(0) == Column;
}

// Measuring changes the canvas font; painting that follows must find it as it was.
class TCanvasFontKeeper {
 public:
  explicit TCanvasFontKeeper(gfx::TCanvas* Canvas) : FCanvas(Canvas), FSaved(rtl::Create<gfx::TFont>()) {
    FSaved->Assign(Canvas->Font());
  }
  ~TCanvasFontKeeper() { FCanvas->Font()->Assign(FSaved.get()); }
  TCanvasFontKeeper(const TCanvasFontKeeper&) = delete;
  TCanvasFontKeeper& operator=(const TCanvasFontKeeper&) = delete;

 private:
  gfx::TCanvas* FCanvas;
  rtl::Owned<gfx::TFont> FSaved;
};

// The widths of the texts one fitting pass measured, by font and text. A column of a
// million records holds far fewer distinct texts than records, and measuring a text is
// what the pass costs; the answers hold only while the pass runs, so nothing outlives a
// change of the text engine or of the fonts.
class TTextWidths {
 public:
  rtl::Integer Width(gfx::HFONT Font, std::u16string_view Text) {
    const TKey key{Font, rtl::String(Text)};
    if (const auto found = FWidths.find(key); found != FWidths.end()) return found->second;
    // The pass keeps the answer itself: the engine need not keep what it shaped.
    const rtl::Integer width = gfx::CurrentTextEngine().MeasureOnce(*Font, Text);
    // Texts that never repeat (numbers, names) would only fill memory: past the limit the
    // new ones are measured and not kept.
    if (FWidths.size() < kLimit) FWidths.emplace(key, width);
    return width;
  }

 private:
  static constexpr std::size_t kLimit = 1 << 16;
  using TKey = std::pair<gfx::HFONT, rtl::String>;
  struct THash {
    std::size_t operator()(const TKey& Key) const noexcept {
      return std::hash<std::u16string_view>{}(Key.second) ^ (std::hash<gfx::HFONT>{}(Key.first) * 31);
    }
  };
  std::unordered_map<TKey, rtl::Integer, THash> FWidths;
};

// One column's texts in its own font, the font nearly every record of a column is
// measured in: a look-up by text alone, in one table rather than a node and a string per
// text. A short text of Latin-1 characters (a date, a code, a sum) is kept in its slot of
// sixteen bytes, so finding it reads one place in memory and the table of a column stays
// small enough for the cache; a longer one is kept in one block of characters beside it.
// A text of characters that measure by adding up in the font (numbers, sums, dates) is
// added up and neither looked up nor kept.
class TColumnTextWidths {
 public:
  rtl::Integer Width(gfx::HFONT Font, std::u16string_view Text) {
    if (!FAskedSummed) {
      FAskedSummed = true;
      gfx::TTextEngine& engine = gfx::CurrentTextEngine();
      FHaveSummed = engine.SummedWidths(*Font, FSummed);
      FMeasurer = engine.Measurer(Font);
    }
    if (FHaveSummed) {
      if (const rtl::Integer width = FSummed.Width(Text); width >= 0) return width;
    }
    // A column whose texts seldom came back (numbers, names) is measured text by text:
    // looking each up would only add a miss to each. The column keeps what it measures,
    // or will not meet the text again: either way the engine need not keep what it shaped.
    if (FRare) return Measure(Text);
    const std::size_t hash = std::hash<std::u16string_view>{}(Text);
    ++FLookups;
    if (!FSlots.empty()) {
      for (std::size_t i = hash & FMask; FSlots[i].Width >= 0; i = (i + 1) & FMask) {
        if (Holds(FSlots[i], hash, Text)) {
          ++FHits;
          return FSlots[i].Width;
        }
      }
    }
    const rtl::Integer width = Measure(Text);
    // Past the first texts, few of which can have come back yet, the hits say whether the
    // texts repeat; a full table says so too.
    const bool fewHits = FHits < FLookups / 8;
    if ((!Keep(hash, Text, width) || FLookups >= kTextsToJudge) && fewHits) FRare = true;
    return width;
  }

  // Names and words the engine adds up from the advances it keeps cost about what a look-up
  // costs, so they are looked up only in a column whose texts repeat.
  rtl::Integer Measure(std::u16string_view Text) {
    const rtl::Integer added = FMeasurer->AddedWidth(Text);
    return added >= 0 ? added : FMeasurer->MeasureOnce(Text);
  }

 private:
  // Texts that never repeat (numbers, names) would only fill memory: past either limit
  // the new ones are measured and not kept.
  static constexpr std::size_t kMaxTexts = 1 << 16;
  static constexpr std::size_t kMaxUnits = 1 << 21;
  static constexpr std::size_t kTextsToJudge = 4096;
  static constexpr std::size_t kInline = 11;
  static constexpr std::uint8_t kAside = 0xFF;
  struct TSlot {
    rtl::Integer Width = -1;  // -1: empty
    // The text's length with its characters as bytes; kAside for a text in FTexts, whose
    // place, low half of its hash and length then take the bytes.
    std::uint8_t Length = 0;
    std::uint8_t Bytes[kInline] = {};
  };
  static_assert(sizeof(TSlot) == 16);
  // Where a text kept aside is: bytes 0-3 its place in FTexts, 4-7 the low half of its
  // hash, 8-10 its length.
  struct TAside {
    std::uint32_t Offset = 0;
    std::uint32_t Hash = 0;
    std::size_t Length = 0;
  };
  static TAside AsideOf(const TSlot& Slot) {
    TAside aside;
    std::memcpy(&aside.Offset, Slot.Bytes, 4);
    std::memcpy(&aside.Hash, Slot.Bytes + 4, 4);
    aside.Length = Slot.Bytes[8] | (std::size_t{Slot.Bytes[9]} << 8) | (std::size_t{Slot.Bytes[10]} << 16);
    return aside;
  }
  static void SetAside(TSlot& Slot, const TAside& Aside) {
    Slot.Length = kAside;
    std::memcpy(Slot.Bytes, &Aside.Offset, 4);
    std::memcpy(Slot.Bytes + 4, &Aside.Hash, 4);
    Slot.Bytes[8] = static_cast<std::uint8_t>(Aside.Length);
    Slot.Bytes[9] = static_cast<std::uint8_t>(Aside.Length >> 8);
    Slot.Bytes[10] = static_cast<std::uint8_t>(Aside.Length >> 16);
  }

  bool Holds(const TSlot& Slot, std::size_t Hash, std::u16string_view Text) const {
    if (Slot.Length != kAside) {
      if (Slot.Length != Text.size()) return false;
      for (std::size_t i = 0; i < Text.size(); ++i)
        if (Slot.Bytes[i] != Text[i]) return false;
      return true;
    }
    const TAside aside = AsideOf(Slot);
    return aside.Hash == static_cast<std::uint32_t>(Hash) && aside.Length == Text.size() &&
           std::u16string_view(FTexts).substr(aside.Offset, Text.size()) == Text;
  }

  static bool FitsInline(std::u16string_view Text) {
    return Text.size() <= kInline && std::all_of(Text.begin(), Text.end(), [](char16_t C) { return C < 0x100; });
  }

  // False when the table is full.
  bool Keep(std::size_t Hash, std::u16string_view Text, rtl::Integer Width) {
    if (FCount >= kMaxTexts) return false;
    const bool inLine = FitsInline(Text);
    if (!inLine && FTexts.size() + Text.size() > kMaxUnits) return false;
    if (2 * (FCount + 1) > FSlots.size()) Grow();
    TSlot slot;
    slot.Width = Width;
    if (inLine) {
      slot.Length = static_cast<std::uint8_t>(Text.size());
      std::copy(Text.begin(), Text.end(), slot.Bytes);
    } else {
      SetAside(slot, {static_cast<std::uint32_t>(FTexts.size()), static_cast<std::uint32_t>(Hash), Text.size()});
      FTexts += Text;
    }
    Place(Hash, slot);
    ++FCount;
    return true;
  }
  void Place(std::size_t Hash, const TSlot& Slot) {
    std::size_t i = Hash & FMask;
    while (FSlots[i].Width >= 0) i = (i + 1) & FMask;
    FSlots[i] = Slot;
  }
  // The low half of the hash a slot's text was placed by, which is all the place needs:
  // the table never grows past that many slots.
  static std::uint32_t PlacingHash(const TSlot& Slot) {
    if (Slot.Length == kAside) return AsideOf(Slot).Hash;
    char16_t units[kInline];
    std::copy(Slot.Bytes, Slot.Bytes + Slot.Length, units);
    return static_cast<std::uint32_t>(std::hash<std::u16string_view>{}(std::u16string_view(units, Slot.Length)));
  }
  void Grow() {
    std::vector<TSlot> old(FSlots.empty() ? 1024 : 2 * FSlots.size());
    old.swap(FSlots);
    FMask = FSlots.size() - 1;
    for (const TSlot& slot : old)
      if (slot.Width >= 0) Place(PlacingHash(slot), slot);
  }

  std::vector<TSlot> FSlots;
  std::size_t FMask = 0;
  std::size_t FCount = 0;
  std::u16string FTexts;
  std::size_t FLookups = 0;
  std::size_t FHits = 0;
  bool FRare = false;
  bool FAskedSummed = false;
  bool FHaveSummed = false;
  gfx::TSummedWidths FSummed;
  // The column's font, found by the engine once for the pass.
  std::unique_ptr<gfx::TFontMeasurer> FMeasurer;
};

// What a pass finds out once about a column whose cells show their display text as it
// is: no cell-parameter handler of the grid, the column or a centre of its own may change
// the text or the font, and no link is under the mouse to underline one. Such a column's
// text is its display text, measured in its font as the grid's GetCellParams leaves it,
// and what stands beside the text is the same for every record but the tree's area.
struct TColumnFitPlan {
  TColumnVd* Column = nullptr;
  bool Plain = false;
  bool FirstVisible = false;
  // Margins, edit buttons, the detail sign and the cell image.
  rtl::Integer Beside = 0;
  // The width of a check box or key image drawn in place of the text; -1 for text.
  rtl::Integer Drawn = -1;
  gfx::HFONT Font = nullptr;
  TColumnTextWidths Widths;
  // Where a record's text is made when it is not read where the record keeps it: one
  // string for the pass rather than one a record.
  rtl::String Text;
};

// What one fitting pass keeps: the widths of texts in any font, and a plan per column.
struct TFitPass {
  TTextWidths Widths;
  std::vector<std::unique_ptr<TColumnFitPlan>> Plans;
  // The grid leaves cells alone: it has no cell-parameter handler and no link under the
  // mouse; and neither does its centre.
  bool GridPlain = false;
  bool CentrePlain = false;
  // The columns come in the same order for every record: where the next one is looked
  // for first.
  std::size_t Next = 0;

  TColumnFitPlan* Find(TColumnVd* Column) {
    const std::size_t count = Plans.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = (Next + i) % count;
      if (Plans[at]->Column == Column) {
        Next = at + 1;
        return Plans[at].get();
      }
    }
    return nullptr;
  }
};
// The pass running on this thread, if any.
thread_local TFitPass* tFitPass = nullptr;

bool CentreLeavesCellsAlone(TDBGridVdCenter* Centre) {
  return Centre == nullptr || typeid(*Centre) == typeid(TDBGridVdCenter);
}

// The column classes whose cells are their display texts: a class of its own may make
// them otherwise, and is asked record by record.
bool ColumnClassLeavesCellsAlone(TColumnVd* Column) {
  return typeid(*Column) == typeid(TDBGridColumnVd) || typeid(*Column) == typeid(TColumnVd);
}

}  // namespace column_fit_impl

void TCustomDBGridVd::OptimizeColsWidth(TColumnsVdList* ColumnsList, rtl::Integer CheckRowCount,
                                        rtl::Integer MaxWaitingTime) {
  if (ColumnsList == nullptr) return;
  const rtl::Integer count = ColumnsList->Count();
  std::vector<rtl::Integer> widths(static_cast<size_t>(count));
  for (rtl::Integer i = 0; i < count; ++i) {
    TColumnVd* column = ColumnsList->Column(i);
    widths[static_cast<size_t>(i)] = column_fit_impl::CapToMaxWidth(column, CalcTitleFitWidth(column));
  }
  // Without data the titles alone would shrink columns the data needs: nothing is applied.
  if (!DataLink()->Active()) return;
  column_fit_impl::TFitPass fitPass;
  fitPass.GridPlain = !OnGetCellParams() && !IsMouseOverLink();
  fitPass.CentrePlain = column_fit_impl::CentreLeavesCellsAlone(CenterOrDefault());
  rtl::TemporaryChange<column_fit_impl::TFitPass*> pass(column_fit_impl::tFitPass, &fitPass);
  // Plain columns leave the canvas in their fonts between records.
  column_fit_impl::TCanvasFontKeeper keepFont(Canvas());
  db::TDataSet* data = DataLink()->DataSet();
  // The walk is the program's call, not a message to the grid, and the cell handlers it
  // calls for every record may take the data away: a step of the grid's, which then leaves
  // the widths as they were.
  const bool walked = DataSteps().Run([&] {
    db::TControlsDisabled disabled(data);
    SaveBookmark();
    // A handler that took the data away leaves no record to come back to.
    rtl::ScopeExit restore([this] {
      if (!DataSteps().Lost()) RestoreBookmark();
    });
    data->First();
    const rtl::Integer recordCount = data->RecordCount();
    const rtl::Cardinal start = MaxWaitingTime >= 1 ? GetTickCountVd() : 0;
    // Visited records, not record numbers: a dataset that does not number its records
    // answers the same number for every one and would be walked to its end.
    rtl::Integer visited = 0;
    while (!data->Eof()) {
      ++visited;
      bool allLimited = true;
      for (rtl::Integer i = 0; i < count; ++i) {
        TColumnVd* column = ColumnsList->Column(i);
        rtl::Integer& width = widths[static_cast<size_t>(i)];
        if (!column_fit_impl::ReachedMaxWidth(column, width))
          width = column_fit_impl::CapToMaxWidth(column, std::max(width, CalcDataFitWidth(column)));
        if (!column_fit_impl::ReachedMaxWidth(column, width)) allLimited = false;
      }
      if (allLimited) break;
      if (CheckRowCount >= 0 && visited >= CheckRowCount) break;
      if (data->IsSequenced() && visited >= recordCount) break;
      if (MaxWaitingTime > 0 && static_cast<rtl::Integer>(GetTickCountVd() - start) > MaxWaitingTime) break;
      data->Next();
    }
  });
  if (!walked) return;
  // A grid that fits its columns to its own width lays them out on every change anyway.
  const bool bracket = !AutoFitColWidths();
  if (bracket) BeginLayout();
  rtl::ScopeExit endLayout([this, bracket] {
    if (bracket) EndLayout();
  });
  for (rtl::Integer i = 0; i < count; ++i) {
    TColumnVd* column = ColumnsList->Column(i);
    rtl::Integer& width = widths[static_cast<size_t>(i)];
    width = std::max(width, CalcFooterFitWidth(column));
    column->SetWidth(width);
  }
}

void TCustomDBGridVd::OptimizeAllColsWidth(rtl::Integer CheckRowCount, rtl::Integer MaxWaitingTime) {
  rtl::Owned<TColumnsVdList> all(rtl::Create<TColumnsVdList>());
  for (rtl::Integer i = 0; i < Columns()->Count(); ++i) all->Add(Columns()->Columns(i));
  OptimizeColsWidth(all.get(), CheckRowCount, MaxWaitingTime);
}

void TCustomDBGridVd::OptimizeSelectedColsWidth(TColumnVd* Column, rtl::Integer MaxWaitingTime) {
  rtl::Owned<TColumnsVdList> list(rtl::Create<TColumnsVdList>());
  TDBGridVdSelection* selection = SelectionVd();
  if (selection->SelectionType() == gstColumns) {
    for (rtl::Integer i = 0; i < selection->Columns()->Count(); ++i) list->Add(selection->Columns()->Column(i));
  } else if (selection->SelectionType() == gstAll) {
    for (rtl::Integer i = 0; i < Columns()->Count(); ++i) list->Add(Columns()->Columns(i));
  }
  if (Column != nullptr && list->IndexOf(Column) < 0) list->Add(Column);
  OptimizeColsWidth(list.get(), -1, MaxWaitingTime);
}

rtl::Integer TCustomDBGridVd::CalcTitleFitWidth(TColumnVd* Column) {
  if (!Options().Contains(dgTitles)) return 0;
  TColumnTitleVd* title = Column->Title();
  const rtl::Integer sortMarking = title->GetSortMarkingWidth();
  rtl::Integer markerRoom = sortMarking >= 3 ? sortMarking + 3 : 5;
  markerRoom += title->GetFilterButtonAreaWidth();

  rtl::Integer width = 0;
  gfx::TCustomImageList* images = TitleParams()->Images();
  if (images != nullptr && title->ImageIndex() != -1) {
    width = markerRoom + images->Width();
    if (!title->ShowImageAndText()) return width;
  }

  gfx::TRect rect{0, 0, Column->Width() - markerRoom, TitleRowHeight()};
  rtl::String caption = title->Caption();
  const bool multiTitle = IsUseMultiTitle();
  if (multiTitle) {
    for (const TLeafFieldVd& leaf : LeafFieldArr()) {
      if (leaf.Column != Column || leaf.Leaf == nullptr) continue;
      caption = leaf.Leaf->Text();
      rect.Top = rect.Bottom - leaf.Leaf->Height + 1;
      break;
    }
  }
  bool wrap = multiTitle || TitleHeight() != 0 || TitleLines() != 0;
  gfx::TCanvas* canvas = Canvas();
  column_fit_impl::TCanvasFontKeeper keepFont(canvas);
  canvas->Font()->Assign(title->Font());
  const bool vertical = title->Orientation() == tohVertical;
  if (vertical) {
    rect = gfx::TRect{rect.Left, rect.Top, rect.Left + rect.Height(), rect.Top + rect.Width()};
    wrap = false;
  }
  gfx::TRect measured{0, 0, rect.Width() - (wrap ? 2 : 0) - 4, rect.Height()};
  // The context measures in the font it holds: the title's, not the last one drawn with.
  canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
  gfx::DrawText(canvas->Handle(), caption, measured,
                gfx::DT_CALCRECT | gfx::DT_NOPREFIX | (wrap ? gfx::DT_WORDBREAK : gfx::DT_SINGLELINE));
  return width + markerRoom + (vertical ? measured.Height() : measured.Width());
}

class TCustomDBGridVd::TColumnFitStepsVd {
 public:
  explicit TColumnFitStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}
  // What the pass keeps of Column: whether its cells are plain, and what stands beside
  // the text of each.
  column_fit_impl::TColumnFitPlan* Plan(TColumnVd* Column, column_fit_impl::TFitPass& Pass);
  // A plain column's width for the current record.
  rtl::Integer PlainCellWidth(column_fit_impl::TColumnFitPlan& Kept);
  // Any column's width for the current record, its cell's parameters asked as a paint
  // asks them.
  rtl::Integer CellWidth(TColumnVd* Column);

 private:
  TCustomDBGridVd& G;
};

rtl::Integer TCustomDBGridVd::CalcDataFitWidth(TColumnVd* Column) {
  column_fit_impl::TFitPass* pass = column_fit_impl::tFitPass;
  if (pass != nullptr) {
    column_fit_impl::TColumnFitPlan* plan = pass->Find(Column);
    if (plan == nullptr) plan = TColumnFitStepsVd(*this).Plan(Column, *pass);
    if (plan->Plain) return TColumnFitStepsVd(*this).PlainCellWidth(*plan);
  }
  return TColumnFitStepsVd(*this).CellWidth(Column);
}

column_fit_impl::TColumnFitPlan* TCustomDBGridVd::TColumnFitStepsVd::Plan(TColumnVd* Column,
                                                                         column_fit_impl::TFitPass& Pass) {
  auto& plan = *Pass.Plans.emplace_back(std::make_unique<column_fit_impl::TColumnFitPlan>());
  plan.Column = Column;
  plan.Plain = Pass.GridPlain && Pass.CentrePlain && column_fit_impl::ColumnClassLeavesCellsAlone(Column) &&
               !Column->OnGetCellParams();
  if (!plan.Plain) return &plan;
  plan.FirstVisible = column_fit_impl::IsFirstVisibleColumn(&G, Column);
  rtl::Integer beside = column_fit_impl::CellTextMargins(Column);
  if (Column->AlwaysShowEditButton()) beside += Column->EditButtonsWidth();
  if (plan.FirstVisible && G.RowDetailPanel() != nullptr && G.RowDetailPanel()->Active())
    beside += column_fit_impl::kDetailPanelSignWidth;
  if (Column->ShowImageAndText() && Column->ImageList() != nullptr)
    beside += Column->ImageList()->Width() + column_fit_impl::kCellImageGap;
  plan.Beside = beside;
  switch (BarKindOfVd(Column).Drawing) {
    case TBarKindDrawingVd::KeyImage:
      plan.Drawn = Column->ImageList() != nullptr ? Column->ImageList()->Width() : 0;
      break;
    case TBarKindDrawingVd::Checkbox:
      plan.Drawn = CheckBoxCellSizeVd().cx;
      break;
    case TBarKindDrawingVd::Text:
    case TBarKindDrawingVd::Picture:
      break;
  }
  gfx::TFont* font = G.Canvas()->Font();
  font->Assign(Column->Font());
  plan.Font = font->Handle();
  return &plan;
}

rtl::Integer TCustomDBGridVd::TColumnFitStepsVd::PlainCellWidth(column_fit_impl::TColumnFitPlan& Kept) {
  TColumnVd* column = Kept.Column;
  rtl::Integer width = Kept.Beside;
  if (Kept.FirstVisible) width += G.GetCellTreeElmentsAreaWidth();
  if (Kept.Drawn >= 0) return width + Kept.Drawn;
  // The grid's GetCellParams may still choose another font for a record.
  gfx::TCanvas* canvas = G.Canvas();
  gfx::TFont* font = canvas->Font();
  // Equal descriptions share one handle: a canvas font of the column's handle, colour and
  // resolution is the column's font already, and assigning it again would change nothing.
  gfx::TFont* own = column->Font();
  if (font->Handle() != own->Handle() || font->Color() != own->Color() ||
      font->PixelsPerInch() != own->PixelsPerInch())
    font->Assign(own);
  gfx::TColor background = canvas->Brush()->Color();
  G.GetCellParams(column, font, background, {});
  const gfx::HFONT handle = font->Handle();
  // The display text, read where the record or the field keeps it when the field's class
  // makes it; read after the parameters, so nothing runs between reading and measuring.
  std::u16string_view text;
  db::TField* field = column->PlainTextField();
  if (field == nullptr || !field->HeldDisplayText(Kept.Text, text)) {
    Kept.Text = column->DisplayText();
    text = Kept.Text;
  }
  if (handle == Kept.Font) return width + Kept.Widths.Width(handle, text);
  return width + column_fit_impl::tFitPass->Widths.Width(handle, text);
}

rtl::Integer TCustomDBGridVd::TColumnFitStepsVd::CellWidth(TColumnVd* Column) {
  rtl::Integer width = column_fit_impl::CellTextMargins(Column);
  if (Column->AlwaysShowEditButton()) width += Column->EditButtonsWidth();
  if (column_fit_impl::IsFirstVisibleColumn(&G, Column)) {
    width += G.GetCellTreeElmentsAreaWidth();
    if (G.RowDetailPanel() != nullptr && G.RowDetailPanel()->Active()) width += column_fit_impl::kDetailPanelSignWidth;
  }
  if (Column->ShowImageAndText() && Column->ImageList() != nullptr)
    width += Column->ImageList()->Width() + column_fit_impl::kCellImageGap;
  switch (BarKindOfVd(Column).Drawing) {
    case TBarKindDrawingVd::KeyImage:
      return width + (Column->ImageList() != nullptr ? Column->ImageList()->Width() : 0);
    case TBarKindDrawingVd::Checkbox:
      return width + CheckBoxCellSizeVd().cx;
    case TBarKindDrawingVd::Text:
    case TBarKindDrawingVd::Picture:
      break;
  }
  gfx::TCanvas* canvas = G.Canvas();
  column_fit_impl::TCanvasFontKeeper keepFont(canvas);
  canvas->Font()->Assign(Column->Font());
  TAxisColCellParamsVd* params = G.GetColCellParamsVd();
  Column->FillColCellParams(params);
  params->SetBackground(canvas->Brush()->Color());
  params->SetFont(canvas->Font());
  // The shared record must not keep a font that goes with this measurement.
  rtl::ScopeExit forget([params] { params->SetFont(nullptr); });
  params->SetState({});
  params->SetAlignment(Column->Alignment());
  params->SetCol(G.DataColToGridCol(Column->Index()));
  params->SetRow(0);
  gfx::TColor background = params->Background();
  G.GetCellParams(Column, params->Font(), background, params->State());
  params->SetBackground(background);
  Column->GetColCellParams(false, params);
  if (column_fit_impl::TFitPass* pass = column_fit_impl::tFitPass)
    return width + pass->Widths.Width(canvas->Font()->Handle(), params->Text());
  gfx::TSize size;
  GetWrappedTextExtentVd(canvas, 0, params->Text(), size, false);
  return width + size.cx;
}

rtl::Integer TCustomDBGridVd::CalcFooterFitWidth(TColumnVd* Column) {
  rtl::Integer result = 0;
  gfx::TCanvas* canvas = Canvas();
  column_fit_impl::TCanvasFontKeeper keepFont(canvas);
  const gfx::TColor savedBrush = canvas->Brush()->Color();
  rtl::ScopeExit restoreBrush([canvas, savedBrush] { canvas->Brush()->SetColor(savedBrush); });
  for (rtl::Integer row = 0; row < FooterRowCount(); ++row) {
    TColumnFooterVd* footer = Column->UsedFooter(row);
    canvas->Font()->Assign(footer->Font());
    gfx::TColor background = footer->Color();
    canvas->Brush()->SetColor(background);
    rtl::TAlignment alignment = footer->Alignment();
    rtl::String text = GetFooterValue(row, Column);
    GetFooterParams(Column->Index(), row, Column, canvas->Font(), background, alignment, {}, text);
    const bool wrap = footer->WordWrap() && AllowWordWrap();
    gfx::TRect measured{0, 0, 0, StdDefaultRowHeight()};
    canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
    gfx::DrawText(canvas->Handle(), text, measured,
                  gfx::DT_CALCRECT | gfx::DT_NOPREFIX | (wrap ? gfx::DT_WORDBREAK : gfx::DT_SINGLELINE));
    result = std::max(result, measured.Width() + column_fit_impl::CellTextMargins(Column));
  }
  return result;
}

void TCustomDBGridVd::SetValueFromPrevRecord() {
  if (!DataLink()->Active()) return;
  // The record's place among the records: the table's view record while the grid scrolls
  // its view, else the buffer slot. Grouped rows interleave group rows with the records, so
  // the record before is the view's, read on the table itself.
  TGroupDataTreeNodeVd* node = nullptr;
  rtl::Integer position = DataLink()->ActiveRecord();
  if (ViewScrolling()) {
    node = GroupedInstantReading(DataGrouping()) ? DataGrouping()->CurDataNode() : nullptr;
    position = node != nullptr ? node->DataSetRecordViewNo() : IntMemTable()->GetCurrentViewRecNo();
  }
  if (position <= 0) return;
  const rtl::Integer index = SelectedIndex();
  if (index < 0 || index >= Columns()->Count()) return;
  TColumnVd* column = Columns()->Columns(index);
  // Read before the column's check, which may start editing the current record: a table
  // whose record is being edited reads no other.
  rtl::Variant value = rtl::Variant::Null();
  rtl::String text;
  {
    IMemTableVd* table = IntMemTable();
    if (node != nullptr)
      table->BeginRecordReading(position - 1);
    else
      InstantReadEnter(position - 1);
    rtl::ScopeExit leave([this, table, node] {
      if (node != nullptr)
        table->EndRecordReading();
      else
        InstantReadLeave();
    });
    if (db::TField* field = column->Field()) {
      // A lookup copies the key that finds the text, not the text.
      value = field->FieldKind() == db::fkLookup ? DataLink()->DataSet()->FieldValues(field->KeyFields())
                                                 : field->AsVariant();
      text = rtl::VarToStr(field->AsVariant());
    }
  }
  if (!column->CanModify(true)) return;
  SelectionVd()->Clear();
  column->UpdateDataValues(text, value, false);
  ShowEditor();
  if (InplaceEditor() != nullptr && InplaceEditor()->Visible()) InplaceEditor()->SelectAll();
}

}  // namespace vd
