/*
 * Decides how cells stand out and paints several of the marks that show it. HighlightDataCellColor
 * and HighlightNonDataCellColor answer the painters with a colour, a font colour and whether the
 * cell is highlighted, and leave the decision to the grid's style where there is one. The
 * duplicate check reads a neighbouring row by moving the reading position there and back, so it
 * has to be called while the painted row's record is current. The functions that draw the required
 * mark, the searched prefix and the registered texts change the canvas for their own use and put
 * it back through scope exits.
 */
#include <algorithm>

#include "components/tools/painting/cell_text.h"
#include "components/tools/painting/color_math.h"
#include "components/tools/text/text_search.h"
#include "components/tools/data/variant_helpers.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/highlight.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/dataset.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/gfx/text.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// The header cells' selected colour without a style: dark grey toward the highlight.
constexpr gfx::TColor kHeaderSelectedBase = 0x404040;
constexpr rtl::Integer kHeaderSelectedMix = 63;

// The link is asked first, so that the dataset's state is read only while the link is active.
bool DataSetEditing(TCustomDBGridVd* Grid) {
  if (!Grid->DataLink()->Active()) return false;
  const db::TDataSetState state = Grid->DataLink()->DataSet()->State();
  return state == db::dsEdit || state == db::dsInsert;
}

rtl::TAlignment ExchangedAlignment(rtl::TAlignment Alignment) {
  if (Alignment == rtl::taLeftJustify) return rtl::taRightJustify;
  if (Alignment == rtl::taRightJustify) return rtl::taLeftJustify;
  return Alignment;
}

// Anything but right and centre counts as left.
unsigned AlignmentFlags(rtl::TAlignment Alignment) {
  if (Alignment == rtl::taRightJustify) return gfx::DT_RIGHT;
  if (Alignment == rtl::taCenter) return gfx::DT_CENTER;
  return gfx::DT_LEFT;
}

// The column wraps its text, and Text takes more than one line in R.
bool WrapsInto(gfx::TCanvas* Canvas, TColumnVd* Column, const gfx::TRect& R, const rtl::String& Text) {
  // The column may wrap only in rows of a suitable height, so R must be the rectangle the text is
  // really laid out in.
  if (!Column->CurLineWordWrap(R.Height())) return false;
  // DT_CALCRECT draws nothing and changes the rectangle to the text's size, hence the copy.
  gfx::TRect calc = R;
  gfx::DrawText(Canvas->Handle(), Text, calc, gfx::DT_CALCRECT | gfx::DT_WORDBREAK | gfx::DT_NOPREFIX);
  // With a line height of 16, a text wrapped to two lines measures 32 and counts as wrapped, while
  // one line of 16 does not.
  return calc.Height() > Canvas->TextHeight(u"Wg");
}

}  // namespace

// --- Selected cells.

bool TCustomDBGridVd::DataCellSelected(rtl::Integer DataCol, const db::TBookmark& Bookmark) {
  TDBGridVdSelection* selection = SelectionVd();
  return selection != nullptr && selection->DataCellSelected(DataCol, Bookmark);
}

// Works in three steps: is the cell in the grid's selection, does a style take over with that
// answer, and, without a style, do the focus and the options make it look selected. Without a
// style, False leaves AColor and AFont as they came in.
bool TCustomDBGridVd::HighlightDataCellColor(rtl::Integer DataCol, rtl::Integer DataRow, const rtl::String& Value,
                                             TGridDrawState AState, gfx::TColor& AColor, gfx::TFont* AFont) {
  bool selected = false;
  TDBGridVdSelection* selection = SelectionVd();
  // The bookmark is asked only when some record may be selected: most grids select none.
  const bool anySelected = selection != nullptr && selection->SelectionType() != gstNon &&
                           !(selection->SelectionType() == gstRecordBookmarks && selection->Rows()->Count() == 0);
  if (DataLink()->Active() && anySelected) {
    const TDBGridVdSelectionType kind = selection->SelectionType();
    // Group rows are not records: a group's own row is selected only when everything is, and its
    // footer only by a column selection or by everything. For a plain record, or without grouping,
    // the node plays no part and the bookmark decides.
    TGroupDataTreeNodeVd* node = GroupRowsShowing(DataGrouping()) ? InstantReadCurDataNode() : nullptr;
    if (node != nullptr && node->NodeType() == dntDataGroupVd)
      selected = kind == gstAll;
    else if (node != nullptr && node->NodeType() == dntDataGroupFooterVd)
      selected =
          (kind == gstColumns || kind == gstAll) && DataCellSelected(DataCol, DataLink()->DataSet()->GetBookmark());
    else
      selected = DataCellSelected(DataCol, DataLink()->DataSet()->GetBookmark());
  }
  // The style receives the cell in grid and in data coordinates, and its answer is final: none of
  // the rules below apply then.
  if (TDBGridVdStyle* style = Style()) {
    return style->HighlightDataCellColor(this, DataColToGridCol(DataCol), DataRow + TopDataOffset(), DataCol, DataRow,
                                         Value, AState, selected, AColor, AFont);
  }

  const TDBGridOptions options = Options();
  const bool rowSelect = options.Contains(dgRowSelect);
  // Data rows count from 0 below the titles: data row 3 with an offset of 1 is grid row 4.
  const bool currentRow = DataRow + TopDataOffset() == Row();
  bool focusHighlight = Focused() && OptionsVd().Contains(dghHighlightFocus);
  if (!selected) {
    // The current row shows its other cells as selected, the current one as the cell.
    if (OptionsVd().Contains(dghRowHighlight) && currentRow && selection != nullptr &&
        selection->SelectionType() == gstNon && DataCol != SelectedIndex()) {
      // Set along with gdSelected, so that the test below passes even without focus or
      // dgAlwaysShowSelection.
      focusHighlight = true;
      AState.Include(gdSelected);
    }
    // While updates are locked a single cell is not shown as selected; a row selection still is.
    selected = (AState.Contains(gdSelected) || (currentRow && rowSelect)) &&
               (options.Contains(dgAlwaysShowSelection) || focusHighlight) && (UpdateLock() == 0 || rowSelect);
  }
  if (!selected) return false;
  if (IsSelectionActive()) {
    AColor = gfx::clHighlight;
    if (IsCustomStyleActive())
      gfx::StyleServices()->GetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tgCellSelected),
                                            gfx::ecFillColor, AColor);
    AFont->SetColor(gfx::clHighlightText);
  } else if (currentRow && (rowSelect || DataCol == SelectedIndex()) &&
             (options.Contains(dgAlwaysShowSelection) || focusHighlight)) {
    AColor = gfx::clBtnShadow;
    AFont->SetColor(gfx::clHighlightText);
  } else {
    AColor = gfx::clBtnFace;
  }
  return true;
}

// Serves indicator, title and footer cells. The caller has already worked out Selected; this only
// turns it into colours.
bool TCustomDBGridVd::HighlightNonDataCellColor(rtl::Integer ACol, rtl::Integer ARow, gfx::TFont* AFont,
                                                gfx::TColor& AColor, bool Selected, TGridDrawState State,
                                                const TCellAreaTypeVd& AreaType, rtl::Integer AreaCol,
                                                rtl::Integer AreaRow) {
  if (TDBGridVdStyle* style = Style())
    return style->HighlightNonDataCellColor(this, ACol, ARow, AFont, AColor, Selected, State, AreaType, AreaCol,
                                            AreaRow);
  // The painters keep the answer as the cell's highlight: a cell that is not selected must
  // not paint as highlighted.
  if (!Selected) return false;
  // Header cells keep one selected colour whether or not the selection is active; the remaining
  // cells change with it.
  const bool indicator = AreaType.HorzType == hctIndicatorVd && AreaType.VertType != vctAboveFooterVd;
  const bool title =
      AreaType.HorzType == hctDataVd && (AreaType.VertType == vctTitleVd || AreaType.VertType == vctSubTitleVd);
  if (indicator || title) {
    AColor = MixColorsVd(kHeaderSelectedBase, gfx::clHighlight, kHeaderSelectedMix);
    AFont->SetColor(gfx::clWhite);
  } else if (IsSelectionActive()) {
    AColor = gfx::clHighlight;
    AFont->SetColor(gfx::clHighlightText);
  } else {
    AColor = gfx::clBtnFace;
  }
  return true;
}

// --- Duplicate hiding.

void ResetHideDuplicatesFlags(TCustomDBGridVd& Grid) {
  // The flags exist for columns that hide repeats, so a grid without such columns has nothing to
  // clear.
  if (!Grid.HasHideDuplicatesColumns()) return;
  // CheckCellDuplicates also reads the flag one past the row it is painting, so there must be more
  // flags than visible rows. Ten visible rows give 12 flags, and a negative count is taken as 0
  // and gives 2.
  const rtl::Integer count = std::max<rtl::Integer>(Grid.VisibleRowCount(), 0) + 2;
  TDBGridColumnsVd* columns = Grid.Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) columns->Columns(i)->ResetHideDuplicatesFlags(count);
}

// The shared record, not the painting's: the painting's still holds the cell the check is
// made for.
const rtl::String& TCustomDBGridVd::THighlightStateVd::NeighbourCellText(TCustomDBGridVd& Grid, TColumnVd* Column) {
  // Made on first use and kept. Each call overwrites it, so the returned text holds only until the
  // next call.
  if (NeighbourCellParams == nullptr) NeighbourCellParams.reset(Grid.CreateColCellParams());
  TAxisColCellParamsVd* params = NeighbourCellParams.get();
  // The column's own font copy, so that a handler changing the font leaves the canvas alone.
  Column->FillColCellParams(params);
  // GetCellParams changes the colour by reference, so it goes through a local variable and is put
  // back before the column's turn.
  gfx::TColor background = params->Background();
  Grid.GetCellParams(Column, params->Font(), background, params->State());
  params->SetBackground(background);
  Column->GetColCellParams(false, params);
  return params->Text();
}

// Tells whether the row above, or with CheckPrevRow off the row below, shows the same value as s.
// Whenever there is no such row to compare with, the answer is False and the value stays visible.
bool TCustomDBGridVd::CheckColumnDuplicateValues(TColumnVd* Column, rtl::Integer DataRow, rtl::String& s,
                                                 bool CheckPrevRow) {
  if (!DataLink()->Active()) return false;
  const bool grouping = GroupRowsShowing(DataGrouping());
  if (grouping) {
    // Group rows and group footers have no cell value to compare, so they neither hide nor repeat
    // one.
    TGroupDataTreeNodeVd* node = InstantReadCurDataNode();
    if (node == nullptr || node->NodeType() != dntDataSetRecordVd) return false;
  }
  const TDBGridVdColumnGroupGetKeyValueEvent& keyEvent = Column->OnGetHideDuplicatesValue();
  rtl::Variant key;
  // The handler may turn the text into a key, and then keys are compared instead of texts. If it
  // gives "A" for both "A1" and "A2", the two count as repeats although they read differently.
  if (keyEvent) {
    key = s;
    CallHandler(keyEvent, this, Column, key);
  }
  const rtl::Integer step = CheckPrevRow ? -1 : 1;
  // Has to be called while the neighbour is the record being read; both branches below see to that
  // first.
  auto repeats = [&] {
    const rtl::String& text = FHighlight->NeighbourCellText(*this, Column);
    if (!keyEvent) return text == s;
    rtl::Variant other = text;
    CallHandler(keyEvent, this, Column, other);
    return VarEqualsVd(key, other);
  };

  if (grouping) {
    TGridGroupDataTreeVd* tree = DataGrouping()->GroupDataTree();
    const rtl::Integer neighbour = DataRow + step;
    // The tree's flat list holds the visible rows of every kind, so the neighbour must be in range
    // here and turn out to be a record below.
    if (neighbour < 0 || neighbour >= tree->FlatVisibleCount()) return false;
    // The first row shown shows its value even when the row above it repeats it.
    if (CheckPrevRow && DataRow + TopDataOffset() <= TopRow()) return false;
    TGroupDataTreeNodeVd* node = tree->FlatVisibleItem(neighbour);
    if (node->NodeType() != dntDataSetRecordVd) return false;
    IMemTableVd* table = IntMemTable();
    table->BeginRecordReading(node->DataSetRecordViewNo());
    // The comparison in the return statement is finished before this runs, so the neighbour is
    // still being read while it is needed.
    rtl::ScopeExit endReading([table] { table->EndRecordReading(); });
    return repeats();
  }

  // The buffer's first row has no row above it on the screen, and its last none below.
  const rtl::Integer active = DataLink()->ActiveRecord();
  const rtl::Integer neighbour = active + step;
  // With the active record at 0 the row above would be -1, and False is returned before the link
  // is moved.
  if (neighbour < 0 || neighbour >= DataLink()->RecordCount()) return false;
  DataLink()->SetActiveRecord(neighbour);
  // The painting goes on with the record it started with, so the active record has to be put back
  // on every way out.
  rtl::ScopeExit back([this, active] { DataLink()->SetActiveRecord(active); });
  return repeats();
}

// Empties the text and image of a cell that repeats the row above. NextRowRepeats tells the
// painter whether the row below repeats this one, and is set before the text is emptied.
void CheckCellDuplicates(TCustomDBGridVd& Grid, TColumnVd* Column, rtl::Integer DataRow, const gfx::TRect& CellRect,
                         TColCellParamsVd* Params, bool& NextRowRepeats) {
  NextRowRepeats = false;
  if (Params->BlankCell() || !Column->HideDuplicates()) return;
  // The flags are kept by place on the screen: data row 12 with an offset of 1 and top row 5 has
  // flag 12 + 1 - 5 = 8.
  const rtl::Integer visibleRow = DataRow + Grid.TopDataOffset() - Grid.TopRow();
  // A copy, because both comparisons need the value that SetText removes below.
  rtl::String text = Params->Text();
  // The row below is compared only if it exists and its flag is not set yet.
  if (DataRow + 1 < Grid.InstantReadRecordCount() && !Column->HideDuplicatesFlag(visibleRow + 1))
    NextRowRepeats = Grid.CheckColumnDuplicateValues(Column, DataRow, text, false);
  if (!Grid.CheckColumnDuplicateValues(Column, DataRow, text, true)) return;
  Params->SetText(rtl::String());
  Params->SetImageIndex(-1);
  // A cell that starts above the fixed boundary is not flagged, though its value is hidden all the
  // same.
  if (!Column->HideDuplicatesFlag(visibleRow) && CellRect.Top >= Grid.VertAxis()->FixedBoundary())
    Column->SetHideDuplicatesFlag(visibleRow, true);
}

// --- The required mark.

void DrawRequiredMark(TCustomDBGridVd& Grid, TColumnVd* Column, const gfx::TRect& FillRect, TColCellParamsVd* Params) {
  // The mark belongs to the current row during an edit or insert; other rows never show it.
  if (Params->BlankCell() || !Column->HighlightRequired() || Params->Row() != Grid.Row() || !DataSetEditing(&Grid))
    return;
  db::TField* field = Column->Field();
  // Only a proposal: the column's handler gets it by reference and can turn the mark on or off,
  // even for a column without a field.
  bool drawState = field != nullptr && field->Required() && field->IsNull();
  Grid.CallHandler(Column->OnCheckDrawRequiredState(), Column, Params->Text(), drawState);
  if (!drawState) return;
  gfx::TCanvas* canvas = Grid.Canvas();
  gfx::TPen* pen = canvas->Pen();
  const gfx::TColor color = pen->Color();
  const gfx::TPenStyle style = pen->Style();
  rtl::ScopeExit restore([pen, color, style] {
    pen->SetColor(color);
    pen->SetStyle(style);
  });
  pen->SetColor(gfx::clRed);
  pen->SetStyle(gfx::psDot);
  // The line lies on the bottom row of pixels, a little in from both sides: a cell from 0 to 100
  // with Bottom 20 gets it at y 19 from x 2 to 97.
  canvas->MoveTo(FillRect.Left + 2, FillRect.Bottom - 1);
  canvas->LineTo(FillRect.Right - 3, FillRect.Bottom - 1);
}

// --- The incremental search.

void DrawIncSearchHighlight(TCustomDBGridVd& Grid, TColumnVd* Column, const gfx::TRect& FillRect,
                            TColCellParamsVd* Params) {
  // The cell text is already on the canvas; this writes the typed prefix over it once more in the
  // search colours.
  const rtl::String& search = Grid.InplaceSearch().Text;
  if (search.empty()) return;
  const rtl::String& text = Params->Text();
  gfx::TCanvas* canvas = Grid.Canvas();
  gfx::TBrush* brush = canvas->Brush();
  gfx::TFont* font = canvas->Font();
  const gfx::TColor brushColor = brush->Color();
  const gfx::TBrushStyle brushStyle = brush->Style();
  const gfx::TColor fontColor = font->Color();
  rtl::ScopeExit restoreColors([=] {
    brush->SetColor(brushColor);
    brush->SetStyle(brushStyle);
    font->SetColor(fontColor);
  });
  brush->SetColor(IncSearchColor);
  brush->SetStyle(gfx::bsSolid);
  font->SetColor(IncSearchFontColor);

  gfx::TRect r = FillRect;
  // Brings the rectangle in to where the cell's text lies. With offsets of 2, a cell from 0 to 20
  // high becomes 2 to 18, and the line below gives one pixel back at the bottom.
  gfx::InflateRect(r, -Params->XFrameOffs(), -Params->YFrameOffs());
  if (Params->XFrameOffs() > 0) ++r.Bottom;
  const bool wrap = WrapsInto(canvas, Column, r, text);
  // The cell text is written on the unmirrored canvas in the mirrored rectangle, with left
  // and right exchanged: the prefix goes where that text shows it.
  rtl::TAlignment alignment = Column->Alignment();
  const bool rightToLeft = Column->UseRightToLeftAlignment();
  // Reports whether the canvas really was turned, so that the scope exit reflects it back only in
  // that case.
  const bool reflected = Grid.RestoreCanvasOrientationForRect(r);
  rtl::ScopeExit remirror([&Grid, reflected] {
    if (reflected) Grid.ReflectCanvas();
  });
  if (rightToLeft) alignment = ExchangedAlignment(alignment);

  gfx::DRAWTEXTPARAMS margins;
  // Right of the prefix stands the rest of the text, which the prefix must end short of.
  if (alignment != rtl::taLeftJustify && search.size() < text.size())
    margins.iRightMargin = canvas->TextWidth(text.substr(search.size()));
  // The cell's one-line text writer ends right-aligned text a pixel short of its inset.
  if (alignment == rtl::taRightJustify && !wrap && !Column->EndEllipsis()) ++margins.iRightMargin;
  unsigned flags = gfx::DT_NOPREFIX | gfx::DT_EXPANDTABS | (wrap ? gfx::DT_WORDBREAK : gfx::DT_SINGLELINE);
  if (rightToLeft) flags |= gfx::DT_RTLREADING;
  // DrawTextEx works on the bare handle, so the font and brush set above must be selected into it
  // first.
  canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid, gfx::csBrushValid});
  gfx::HDC dc = canvas->Handle();
  if (TextStartsRightToLeftVd(search, false)) {
    gfx::TRect calc = r;
    gfx::DrawTextEx(dc, text.data(), static_cast<int>(text.size()), calc,
                    flags | AlignmentFlags(alignment) | gfx::DT_CALCRECT, &margins);
    alignment = ExchangedAlignment(alignment);
  }
  gfx::DrawTextEx(dc, search.data(), static_cast<int>(search.size()), r, flags | AlignmentFlags(alignment), &margins);
}

// --- The edit button in a cell.

bool TCustomDBGridVd::IsDrawEditButton(TColumnVd* AColumn, rtl::Integer ARow) {
  // The column must ask for a permanent button; each option of the grid can then only take it
  // away. With several options set, their conditions must hold together.
  bool shown = AColumn->AlwaysShowEditButton();
  const TEditButtonsShowOptionsVd options = EditButtonsShowOptions();
  const bool currentRow = ARow == Row();
  if (shown && options.Contains(sebShowOnlyForCurCellVd)) shown = currentRow && AColumn->Index() == SelectedIndex();
  if (shown && options.Contains(sebShowOnlyForCurRowVd)) shown = currentRow;
  if (shown && options.Contains(sebShowOnlyWhenGridActiveVd)) shown = IsSelectionActive();
  if (shown && options.Contains(sebShowOnlyWhenDataEditingVd)) shown = DataSetEditing(this);
  return shown;
}

// --- Highlight requests.

void TCustomDBGridVd::AddHighlightTextParams(TGridHighlightTextParamsVd* Item) {
  TObjectListVd* list = FCreate->HighlightTextParamsList.get();
  // The same item is listed once; adding it again changes nothing and causes no repaint.
  if (Item == nullptr || list->IndexOf(Item) >= 0) return;
  list->Add(Item);
  Invalidate();
}

void TCustomDBGridVd::RemoveHighlightTextParams(TGridHighlightTextParamsVd* Item) {
  TObjectListVd* list = FCreate->HighlightTextParamsList.get();
  // Repaints only if the item was really in the list.
  if (list == nullptr || list->Remove(Item) < 0) return;
  Invalidate();
}

rtl::Integer TCustomDBGridVd::HighlightTextParamsCount() const {
  return FCreate->HighlightTextParamsList != nullptr ? FCreate->HighlightTextParamsList->Count() : 0;
}

// Marks the texts registered with AddHighlightTextParams, each in its own colour and only in the
// columns it names. Unlike DrawSearchHighlights it neither counts the hits nor shows a badge.
void TCustomDBGridVd::PaintHighlightTexts(TColumnVd* Column, gfx::TCanvas* ACanvas,
                                          const TSearchHighlightLayoutVd& Layout, const gfx::TRect& Rect) {
  TObjectListVd* list = FCreate->HighlightTextParamsList.get();
  if (list == nullptr || Column == nullptr) return;
  gfx::TRect r = Rect;
  rtl::TAlignment alignment = Layout.Alignment;
  const bool rightToLeft = UseRightToLeftAlignment();
  if (rightToLeft) {
    // The text layer lays out right-to-left text by itself: it must see device coordinates.
    gfx::TPoint corners[2] = {{r.Left, r.Top}, {r.Right, r.Bottom}};
    gfx::LPtoDP(ACanvas->Handle(), corners, 2);
    // The mirrored mapping may exchange the corners, so Left is again the smaller x.
    r = gfx::TRect{std::min(corners[0].X, corners[1].X), corners[0].Y, std::max(corners[0].X, corners[1].X),
                   corners[1].Y};
    SetCanvasMirrored(false);
    if (Column->UseRightToLeftAlignment()) alignment = ExchangedAlignment(alignment);
  }
  rtl::ScopeExit mirrorBack([&] {
    if (rightToLeft) SetCanvasMirrored(true);
  });
  TDBGridSearchPanelVd* panel = SearchPanel();
  // The search panel's settings hold for these texts too. Without a panel, parts of words match,
  // anywhere in the cell, and case is ignored.
  const bool wholeWords = panel != nullptr && panel->WholeWords();
  const bool beginsWith = panel != nullptr && panel->CellBeginsWithMode();
  const bool ignoreCase = panel == nullptr || !panel->CaseSensitive();
  for (rtl::Integer i = 0; i < list->Count(); ++i) {
    auto* item = static_cast<TGridHighlightTextParamsVd*>(list->Items(i));
    // An item without text or without this column in its list is passed over, so an empty column
    // list shows nowhere.
    if (item->Text.empty() || item->ColumnsList()->IndexOf(Column) < 0) continue;
    HighlightTextMatchesVd(ACanvas, r, Layout.DX, Layout.DY, Layout.VerticalCenter, Layout.Text, item->Text, wholeWords,
                           beginsWith, ignoreCase, item->Color, alignment, Layout.WordWrap);
  }
}

}  // namespace vd
