#pragma once
// Qt's QTableView as the frame benchmark's peer: the offscreen platform, the Fusion style,
// "Sans Serif" 9, a 1280 x 1024 view over a model that computes the frame table's values
// from the row number (bench/axis/frame_rows.h). The header holds no Qt type, so the
// benchmark's own sources need not include Qt's headers beside ours.
//
// Every paint goes the way a shown window's does: the view (or the key handler) marks
// what changed, and the platform's backing store repaints that region when the posted
// update is handled. A full paint marks the whole view; a key paints what the view
// invalidated for it and nothing more.
//
// The data grid's benchmarks shape the view to their grid (so many whole rows of their row
// height), move it through its vertical scroll bar, and change a row through the model.

#include <memory>
#include <string>

#include "bench/axis/frame_rows.h"

namespace bench::qt_peer {

// The QApplication, made once before anything else of Qt (QT_QPA_PLATFORM set to
// offscreen first); Program is the program's name. StopQt destroys it.
void StartQt(char* Program);
void StopQt();

enum class TKey { Down, PageDown };

// The rows the view shows: every row of the model, or the scattered half that
// bench/varied_data.h's KeptByHalfFilter keeps, through a QSortFilterProxyModel between the
// model and the view whose test reads each row's Id as our filter handler reads the field.
enum class TRowFilter { None, KeptByHalf };

class TQtTableFrame {
 public:
  // A model of Rows rows with the frame table's texts of that kind, seen through Filter; no
  // view yet. Row numbers below are the view's, among the rows the filter keeps.
  explicit TQtTableFrame(int Rows, frame::TTexts Texts = frame::TTexts::Repeating,
                         TRowFilter Filter = TRowFilter::None);
  ~TQtTableFrame();
  TQtTableFrame(const TQtTableFrame&) = delete;
  TQtTableFrame& operator=(const TQtTableFrame&) = delete;

  // The shape of the view the next Show makes: VisibleRows whole rows of RowHeight pixels
  // under a title row as tall, in the frame's width. Without it, the frame's 1280 x 1024
  // with its rows.
  void SetShape(int VisibleRows, int RowHeight);
  // Creates the view over the model, shows it and waits until its first paint is done.
  void Show();
  // Destroys the view.
  void Hide();
  bool Shown() const;

  // The whole view repainted into the backing store.
  void FullPaint();
  // The cursor on the visible row CursorRow of the page at the top, or of the last page,
  // and everything painted.
  void GoTop(int CursorRow);
  void GoLastPage();
  // The cursor on row Top + CursorRow with row Top at the top of the page, and
  // everything painted.
  void Place(int Top, int CursorRow);
  // A key pressed on the view, then the repaint of what it invalidated.
  void Press(TKey Key);
  // A key stroke as the window system delivers it: the press and the release posted to the
  // view and handled from the queue, then the repaint of what they invalidated.
  void PostKey(TKey Key);
  // The vertical scroll bar moved by Rows (a row a step): the viewport scrolls its pixels
  // and repaints what that uncovered.
  void ScrollBy(int Rows);
  // Row at the top, and everything painted.
  void ScrollTo(int Row);
  // One cell's value set through the model, which reports its whole row changed, then the
  // repaint of what the view invalidated for it.
  void SetCellValue(int Row, int Column, double Value);

  // Rows shown whole, the first row shown and the current row.
  int PageRows() const;
  int TopRow() const;
  int CurrentRow() const;
  // The texts of a row's cells as the model gives them, for the benchmark's check that
  // both sides show the same; the check column gives "1" or "0".
  std::string CellText(int Row, int Column) const;
  // The viewport's paint events so far, the area of the last one's region and of all of
  // them in pixels.
  long Paints() const;
  long LastPaintArea() const;
  long PaintedArea() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace bench::qt_peer
