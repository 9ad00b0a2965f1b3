#pragma once
// The filter row: the row of filter cells under the titles, each showing its column's filter
// text beside a drop-down button, and the one filter editor moved from cell to cell. The part
// paints the cells, keeps the editor, the column it stands on and whether the keyboard is in
// the row, places the editor and walks it along the row by the keys.

#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/parts/grid_part.h"
#include "platform/win/types.h"

namespace vd {

class TInplaceFilterEditVd;
class TSTDBGridVdFilter;

// Where the filter cell of a column lies, as the grid's layout gives it.
struct TDBGridFilterEditorPlaceVd {
  // In row panel mode the column's in-row placement counts from the master cell's origin,
  // already scrolled; otherwise EditRect is the filter cell's edit rectangle.
  bool RowPanel = false;
  gfx::TPoint PanelOrigin{};
  gfx::TRect EditRect{};
  // The column is the first visible one: the grouping's indent and the detail panel's expand
  // button stand left of it, and the editor covers them.
  bool FirstVisible = false;
  rtl::Integer GroupingIndent = 0;
  bool DetailPanelActive = false;
};

// The editor's text as the keys find it.
struct TDBGridFilterEditorTextVd {
  int Length = 0;
  int SelStart = 0;
  int SelLength = 0;
  // The editor's list is down: it keeps every key.
  bool ListVisible = false;
};

// One filter cell as the grid's filters give it.
struct TDBGridFilterCellLookVd {
  // The column the button is drawn for.
  TColumnVd* Column = nullptr;
  // The column filter's expression as the cell shows it, in the column's alignment and
  // layout.
  rtl::String Text;
  rtl::TAlignment Alignment = rtl::taLeftJustify;
  ui::TTextLayout Layout = ui::tlCenter;
  bool HasButton = false;
  // The grid filter's font and colour; FontColor replaces the font's colour where not clNone.
  gfx::TFont* Font = nullptr;
  gfx::TColor FontColor = gfx::clNone;
  gfx::TColor Color = gfx::clWindow;
  rtl::Integer ButtonHeight = 0;
  TEditButtonDrawBackTimeVd BackTime = edbtAlwaysVd;
  // The grid's data link is active: the button reads as enabled.
  bool DataActive = false;
};

// What the filter row asks of the grid beyond what every part does.
class TDBGridFilterRowHostVd : public virtual TDBGridPartHostVd {
 public:
  [[nodiscard]] virtual TDBGridFilterCellLookVd FilterCellLook(const TDBGridPartCellVd& Cell) = 0;
  // The title draw state the cell's own hooks see: its 3D look, its themed look and whether
  // it is selected; answers the last.
  virtual bool MarkSubTitleCell(const TDBGridPartCellVd& Cell, bool Is3D, bool Themed) = 0;
  // The grid's title-area background of the cell over FillRect, which for a column's filter
  // cell comes back to DrawFilterCell.
  virtual void DrawTitleAreaCellBackground(const TDBGridPartCellVd& Cell, const gfx::TRect& FillRect) = 0;
  virtual void DrawCellFrame3D(const gfx::TRect& Rect) = 0;
  // The mouse is over Button, in the hot-tracked cell.
  [[nodiscard]] virtual bool MouseOverFilterButton(const TDBGridPartCellVd& Cell, const gfx::TRect& Button) = 0;
  // How transparent (percent) the button paints.
  [[nodiscard]] virtual rtl::Integer FilterButtonTransparency(TGridDrawState State, bool MouseOver) = 0;
  // The grid's edit button of Look's column in the canvas brush, clipped to Clip.
  virtual void DrawFilterButton(const TDBGridFilterCellLookVd& Look, TEditButtonStyleVd Style, const gfx::TRect& Button,
                                const gfx::TRect& Clip, rtl::Integer Transparency, bool DrawBack) = 0;

  // The grid's filter settings; nil before they are made.
  [[nodiscard]] virtual TSTDBGridVdFilter* GridFilter() = 0;
  [[nodiscard]] virtual rtl::Integer FilterColumnCount() = 0;
  // Nil for an index out of range.
  [[nodiscard]] virtual TColumnVd* FilterColumn(rtl::Integer DataCol) = 0;
  [[nodiscard]] virtual bool ColumnHasFilterCell(rtl::Integer DataCol) = 0;
  [[nodiscard]] virtual bool HandleAllocated() = 0;
  [[nodiscard]] virtual bool Destroying() = 0;
  // The grid's editor, then wired to the grid and hidden.
  virtual TInplaceFilterEditVd* CreateFilterEditor() = 0;
  virtual void SetUpFilterEditor(TInplaceFilterEditVd* Editor) = 0;
  // The dataset posts or cancels a pending edit.
  virtual void CheckBrowseMode() = 0;
  virtual void HideCellEditor() = 0;
  // The cell editor after the filter editing ended: shown where the grid always shows it and
  // the keyboard left the row, else hidden.
  virtual void RestoreCellEditor(bool InRow) = 0;
  virtual void BeginPaintLock() = 0;
  virtual void EndPaintLock() = 0;
  // The column scrolled into view, or made the current one.
  virtual void BringColumnIntoView(rtl::Integer DataCol) = 0;
  virtual void InvalidateFilterCell(rtl::Integer DataCol) = 0;
  virtual void InvalidateFilterAndCurrentRows() = 0;
  // The grid takes the focus back when the editor has it.
  virtual void FocusGridFromEditor(TInplaceFilterEditVd* Editor) = 0;
  // The grid's own decisions and steps, which its descendants may change.
  [[nodiscard]] virtual bool CanShowFilterEditor() = 0;
  virtual void UpdateFilterFromEditor(rtl::Integer DataCol) = 0;
  virtual void InitFilterEditor(rtl::Integer DataCol) = 0;
  // The focus is on the grid or its cell editor, and the search editor does not hold it.
  [[nodiscard]] virtual bool FilterEditorMayTakeFocus() = 0;
  [[nodiscard]] virtual TDBGridFilterEditorPlaceVd FilterEditorPlace(rtl::Integer DataCol) = 0;

  // The keys.
  [[nodiscard]] virtual bool RightToLeft() = 0;
  // Tab moves between cells.
  [[nodiscard]] virtual bool TabsMove() = 0;
  [[nodiscard]] virtual bool DataLinkActive() = 0;
  // Leaving the row down: DataCol becomes the current column, and with ToFirstInView the
  // dataset goes back to the first record in view.
  virtual void ReturnToData(rtl::Integer DataCol, bool ToFirstInView) = 0;
};

class TDBGridFilterRowVd : public TDBGridPartVd {
  RTL_CLASS(TDBGridFilterRowVd, TDBGridPartVd)
 public:
  explicit TDBGridFilterRowVd(TDBGridFilterRowHostVd* Host) : FHost(Host) {}

  // A cell of the row: its frame and the grid's title-area background.
  void DrawCell(const TDBGridPartCellVd& Cell) override;
  // A column's filter cell over FillRect: its text, then its drop-down button.
  void DrawFilterCell(const TDBGridPartCellVd& Cell, const gfx::TRect& FillRect);

  // The editor, made at the first editing; nil before.
  [[nodiscard]] TInplaceFilterEditVd* Editor() const { return FEditor; }
  // The data column the editor stands on, -1 when none.
  [[nodiscard]] rtl::Integer FilterCol() const { return FFilterCol; }
  void SetFilterCol(rtl::Integer Value) { FFilterCol = Value; }
  // The keyboard is in the row.
  [[nodiscard]] bool EditMode() const { return FEditMode; }
  // The editor went with the grid's components: no row is left to edit.
  void ForgetEditor();

  void StartEdit(rtl::Integer DataCol);
  void StopEdit();
  // The editor hidden; its text goes to its column's filter after the hiding.
  void HideEditor();
  void CommitEdit();
  void ColumnRemoved(TColumnVd* Column);
  // The editor placed on its cell, and with RefreshText loaded with the cell's filter.
  void UpdateEdit(bool RefreshText);
  // Where the editor stands over the cell of Column.
  [[nodiscard]] gfx::TRect EditorRect(const TDBGridFilterEditorPlaceVd& Place, TColumnVd* Column) const;

  // The keys the editor's holder sees before the editor: those that walk the row or leave
  // it are used up (Key 0).
  void EditorKeyDown(win::WORD& Key, ui::TShiftState Shift, const TDBGridFilterEditorTextVd& Text);
  // Direction -1 or 1; ToEnd walks from beyond the far end back in (first/last column).
  void MoveToColumn(rtl::Integer Direction, bool ToEnd, rtl::Word& Key);
  // Where such a move lands: one step wraps round the row's ends, the walk on to a column with
  // a filter cell does not; -1 where it finds none or comes back to its start.
  [[nodiscard]] rtl::Integer NextFilterColumn(rtl::Integer Direction, bool ToEnd);

 private:
  // The width the button takes off the text; 0 without a button.
  [[nodiscard]] rtl::Integer ButtonWidth(const TDBGridFilterCellLookVd& Look);
  void DrawButton(const TDBGridPartCellVd& Cell, const TDBGridFilterCellLookVd& Look, const gfx::TRect& FillRect,
                  rtl::Integer Left);

  [[nodiscard]] bool RowShownUnderTitles();

  TDBGridFilterRowHostVd* FHost;
  rtl::Integer FFilterCol = -1;
  // A child control of the grid, which frees it.
  TInplaceFilterEditVd* FEditor = nullptr;
  bool FEditMode = false;
};

}  // namespace vd
