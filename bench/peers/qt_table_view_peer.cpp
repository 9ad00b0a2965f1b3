// QTableView over a computed model, shown on Qt's offscreen platform; see the header.

#include "bench/peers/qt_table_view_peer.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyleFactory>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "bench/axis/frame_rows.h"

namespace bench::qt_peer {

namespace {

namespace fr = bench::frame;

QApplication* gApp = nullptr;

// "$1,234.56", as our currency fields show an amount with the default format settings.
QString CurrencyText(std::int64_t Cents) {
  QString digits = QString::number(Cents / 100);
  for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
  return QStringLiteral("$") + digits + QString::asprintf(".%02d", static_cast<int>(Cents % 100));
}

class TFrameModel : public QAbstractTableModel {
 public:
  TFrameModel(int Rows, fr::TTexts Texts) : FRows(Rows), FTexts(Texts) {}

  int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : fr::kColumns; }

  QVariant data(const QModelIndex& Index, int Role) const override {
    const int row = Index.row();
    const int column = Index.column();
    switch (Role) {
      case Qt::DisplayRole:
        if (!FEdits.isEmpty()) {
          auto edited = FEdits.constFind(Key(row, column));
          if (edited != FEdits.constEnd()) return *edited;
        }
        return Text(row, column, FTexts);
      case Qt::CheckStateRole:
        if (column == fr::colPaid) return fr::Paid(row) ? Qt::Checked : Qt::Unchecked;
        return {};
      case Qt::TextAlignmentRole:
        // Numbers on the right, as our numeric fields align them.
        if (column == fr::colId || column == fr::colWeight || column == fr::colAmount)
          return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
      default:
        return {};
    }
  }

  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Role != Qt::DisplayRole || Orientation != Qt::Horizontal || Section < 0 || Section >= fr::kColumns) return {};
    return QString::fromLatin1(fr::kTitles[Section]);
  }

  // A value kept beside the computed ones; the whole row is reported changed, as a record's
  // post changes it.
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override {
    if (Role != Qt::EditRole || !Index.isValid()) return false;
    FEdits.insert(Key(Index.row(), Index.column()), Value);
    emit dataChanged(index(Index.row(), 0), index(Index.row(), fr::kColumns - 1), {Qt::DisplayRole});
    return true;
  }

  fr::TTexts Texts() const { return FTexts; }

  Qt::ItemFlags flags(const QModelIndex& Index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Index.column() == fr::colPaid) f |= Qt::ItemIsUserCheckable;
    return f;
  }

  static QVariant Text(int Row, int Column, fr::TTexts Texts) {
    switch (Column) {
      case fr::colId:
        return QString::number(fr::Id(Row));
      case fr::colCode:
        return QString::fromStdString(fr::Code(Row, Texts));
      case fr::colCity:
        return QString::fromStdString(fr::City(Row, Texts));
      case fr::colDate: {
        const fr::TCivilDate d = fr::Date(Row, Texts);
        return QString::asprintf("%02d/%02d/%04d", d.Month, d.Day, d.Year);
      }
      case fr::colWeight:
        return QString::number(fr::Weight(Row, Texts), 'f', 2);
      case fr::colPatient:
        return QString::fromStdString(fr::Patient(Row, Texts));
      case fr::colDoctor:
        return QString::fromStdString(fr::Doctor(Row, Texts));
      case fr::colNote:
        return QString::fromStdString(fr::Note(Row, Texts));
      case fr::colAmount:
        return CurrencyText(fr::AmountCents(Row));
      default:
        return {};
    }
  }

 private:
  static qint64 Key(int Row, int Column) { return static_cast<qint64>(Row) * fr::kColumns + Column; }

  int FRows;
  fr::TTexts FTexts;
  QHash<qint64, QVariant> FEdits;
};

// Counts the viewport's paint events and keeps the last one's area.
class TPaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) {
      ++Paints;
      LastArea = 0;
      for (const QRect& r : static_cast<QPaintEvent*>(Event)->region())
        LastArea += static_cast<long>(r.width()) * r.height();
      Area += LastArea;
    }
    return false;
  }
  long Paints = 0;
  long LastArea = 0;
  long Area = 0;
};

// Keeps the rows whose Id, read from the model as the view would read it, belongs to the
// scattered half; the source model's rows are asked once, when the view is given the proxy.
class THalfProxy : public QSortFilterProxyModel {
 protected:
  bool filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const override {
    const qlonglong id = sourceModel()->data(sourceModel()->index(SourceRow, fr::colId, SourceParent)).toLongLong();
    return varied::KeptByHalfFilter(static_cast<std::uint64_t>(id - fr::Id(0)));
  }
};

int QtKey(TKey Key) { return Key == TKey::Down ? Qt::Key_Down : Qt::Key_PageDown; }

}  // namespace

void StartQt(char* Program) {
  if (gApp != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt keeps the argument count and vector for its whole life, and none of the
  // benchmark's arguments are for it.
  static int argc = 1;
  static char* argv[] = {Program, nullptr};
  gApp = new QApplication(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
}

void StopQt() {
  delete gApp;
  gApp = nullptr;
}

struct TQtTableFrame::TImpl {
  TImpl(int Rows, fr::TTexts Texts, TRowFilter Filter) : Model(Rows, Texts) {
    if (Filter == TRowFilter::KeptByHalf) {
      Proxy = std::make_unique<THalfProxy>();
      Proxy->setSourceModel(&Model);
    }
  }
  // The view goes first, before its model and its filter.
  TFrameModel Model;
  std::unique_ptr<QSortFilterProxyModel> Proxy;
  TPaintCounter Counter;
  std::unique_ptr<QTableView> View;
  // The view and every widget in it, marked dirty for a full paint.
  std::vector<QWidget*> Widgets;
  // Whole rows to show (0: the frame's height) and the row height.
  int VisibleRows = 0;
  int RowHeight = fr::kRowHeight;

  // What the view shows: the filter over the model, or the model itself.
  QAbstractItemModel& ViewModel() {
    if (Proxy) return *Proxy;
    return Model;
  }
  // The model's row behind the view's Row.
  int SourceRow(int Row) const { return Proxy ? Proxy->mapToSource(Proxy->index(Row, 0)).row() : Row; }

  // Handles what is posted: the view's delayed layout, and the update requests whose
  // handling repaints the dirty region into the backing store.
  static void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
};

TQtTableFrame::TQtTableFrame(int Rows, frame::TTexts Texts, TRowFilter Filter)
    : FImpl(std::make_unique<TImpl>(Rows, Texts, Filter)) {}
TQtTableFrame::~TQtTableFrame() = default;

void TQtTableFrame::SetShape(int VisibleRows, int RowHeight) {
  FImpl->VisibleRows = VisibleRows;
  FImpl->RowHeight = RowHeight;
}

void TQtTableFrame::Show() {
  const int rowHeight = FImpl->RowHeight;
  auto view = std::make_unique<QTableView>();
  view->setModel(&FImpl->ViewModel());
  QHeaderView* rows = view->verticalHeader();
  rows->hide();
  rows->setMinimumSectionSize(rowHeight);
  rows->setDefaultSectionSize(rowHeight);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  view->horizontalHeader()->setFixedHeight(rowHeight);
  for (int c = 0; c < fr::kColumns; ++c) view->setColumnWidth(c, fr::kColumnWidths[c]);
  view->viewport()->installEventFilter(&FImpl->Counter);
  const int rowsHeight = FImpl->VisibleRows * rowHeight;
  view->resize(fr::kWidth, FImpl->VisibleRows > 0 ? rowHeight + rowsHeight + 2 * view->frameWidth() : fr::kHeight);
  view->setCurrentIndex(FImpl->ViewModel().index(0, 0));
  const long before = FImpl->Counter.Paints;
  view->show();
  // The first paint follows the expose the platform sends for the shown window.
  for (int i = 0; i < 1000 && FImpl->Counter.Paints == before; ++i) TImpl::Pump();
  if (FImpl->Counter.Paints == before) throw std::runtime_error("the Qt view was never painted");
  // The viewport is what the style leaves inside the frame once shown: made exactly as
  // tall as the rows asked for.
  if (FImpl->VisibleRows > 0 && view->viewport()->height() != rowsHeight) {
    view->resize(fr::kWidth, view->height() + rowsHeight - view->viewport()->height());
    TImpl::Pump();
    if (view->viewport()->height() != rowsHeight) throw std::runtime_error("the Qt view's rows do not fit its shape");
  }
  const QList<QWidget*> children = view->findChildren<QWidget*>();
  FImpl->Widgets.assign(children.begin(), children.end());
  FImpl->Widgets.push_back(view.get());
  FImpl->View = std::move(view);
}

void TQtTableFrame::Hide() {
  FImpl->Widgets.clear();
  FImpl->View.reset();
}
bool TQtTableFrame::Shown() const { return FImpl->View != nullptr; }

void TQtTableFrame::FullPaint() {
  // Every widget of the window marked dirty (a widget's update does not reach its
  // children: the header, the viewport, the scroll bar), then repainted together.
  for (QWidget* w : FImpl->Widgets) w->update();
  TImpl::Pump();
}

void TQtTableFrame::GoTop(int CursorRow) {
  FImpl->View->scrollToTop();
  FImpl->View->setCurrentIndex(FImpl->ViewModel().index(CursorRow, 0));
  TImpl::Pump();
  FullPaint();
}

void TQtTableFrame::GoLastPage() {
  FImpl->View->setCurrentIndex(FImpl->ViewModel().index(FImpl->ViewModel().rowCount({}) - 1, 0));
  FImpl->View->scrollToBottom();
  TImpl::Pump();
  FullPaint();
}

void TQtTableFrame::Place(int Top, int CursorRow) {
  // The current row first: making it current scrolls it into view, and the page is then put
  // where it was asked for, with the current row on it.
  FImpl->View->setCurrentIndex(FImpl->ViewModel().index(Top + CursorRow, 0));
  FImpl->View->verticalScrollBar()->setValue(Top);
  TImpl::Pump();
  FullPaint();
}

void TQtTableFrame::Press(TKey Key) {
  QKeyEvent press(QEvent::KeyPress, QtKey(Key), Qt::NoModifier);
  QCoreApplication::sendEvent(FImpl->View.get(), &press);
  TImpl::Pump();
}

void TQtTableFrame::PostKey(TKey Key) {
  QCoreApplication::postEvent(FImpl->View.get(), new QKeyEvent(QEvent::KeyPress, QtKey(Key), Qt::NoModifier));
  QCoreApplication::postEvent(FImpl->View.get(), new QKeyEvent(QEvent::KeyRelease, QtKey(Key), Qt::NoModifier));
  // A pass of the queue handles what was posted before it began: the key events in the
  // first, the update request their handling posted in the second.
  TImpl::Pump();
  TImpl::Pump();
}

void TQtTableFrame::ScrollBy(int Rows) {
  QScrollBar* bar = FImpl->View->verticalScrollBar();
  bar->setValue(bar->value() + Rows);
  TImpl::Pump();
}

void TQtTableFrame::ScrollTo(int Row) {
  FImpl->View->verticalScrollBar()->setValue(Row);
  TImpl::Pump();
  FullPaint();
}

void TQtTableFrame::SetCellValue(int Row, int Column, double Value) {
  FImpl->Model.setData(FImpl->Model.index(FImpl->SourceRow(Row), Column), QString::number(Value, 'f', 2), Qt::EditRole);
  TImpl::Pump();
}

int TQtTableFrame::PageRows() const { return FImpl->View->viewport()->height() / FImpl->RowHeight; }
int TQtTableFrame::TopRow() const { return FImpl->View->rowAt(0); }
int TQtTableFrame::CurrentRow() const { return FImpl->View->currentIndex().row(); }

std::string TQtTableFrame::CellText(int Row, int Column) const {
  const int row = FImpl->SourceRow(Row);
  if (Column == fr::colPaid) return fr::Paid(row) ? "1" : "0";
  return TFrameModel::Text(row, Column, FImpl->Model.Texts()).toString().toStdString();
}

long TQtTableFrame::Paints() const { return FImpl->Counter.Paints; }
long TQtTableFrame::LastPaintArea() const { return FImpl->Counter.LastArea; }
long TQtTableFrame::PaintedArea() const { return FImpl->Counter.Area; }

}  // namespace bench::qt_peer
