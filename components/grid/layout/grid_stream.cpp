// The cell sizes through component streaming, as "ColWidths" and "RowHeights".

#include "components/grid/grid.h"
#include "platform/rtl/filer.h"

namespace vd {

namespace {

// Stored when they differ from the ancestor's, or, without one, whenever there are cells.
bool StreamAxisStored(TGridAxisDataVd* Axis, TGridAxisDataVd* AncestorAxis) {
  // With an ancestor, only a difference in lengths causes storing, so an inherited form keeps
  // following its ancestor's sizes until its own are changed.
  if (AncestorAxis != nullptr) return !AxesCelLensEqual(AncestorAxis, Axis);
  return Axis->FullCelCount() > 0;
}

// Writes a bare list of integers in cell order, without a count; the list end marker tells the
// reader where to stop.
void StreamWriteLens(rtl::TWriter* Writer, TGridAxisDataVd* Axis) {
  Writer->WriteListBegin();
  for (rtl::Integer i = 0; i < Axis->CelCount(); ++i) Writer->WriteInteger(Axis->GetCelLens(i));
  Writer->WriteListEnd();
}

// Values beyond the cells the grid has are read and dropped.
template <class SetLen>
void StreamReadLens(rtl::TReader* Reader, rtl::Integer Count, SetLen Set) {
  Reader->ReadListBegin();
  // The loop runs to the end marker, not to Count, because ReadListEnd must find the marker next.
  // With 3 cells and 5 stored values, the last two are still consumed. With fewer values than
  // cells, the remaining cells keep their lengths.
  for (rtl::Integer i = 0; !Reader->EndOfList(); ++i) {
    const rtl::Integer len = Reader->ReadInteger();
    if (i < Count) Set(i, len);
  }
  Reader->ReadListEnd();
}

}  // namespace

void TCustomGridVd::DefineProperties(rtl::TFiler* Filer) {
  TCustomControlVd::DefineProperties(Filer);
  // With saving off, the properties are not defined at all, so neither reading nor writing handles
  // them here.
  if (!FSaveCellExtents) return;
  // The cast gives null when there is no ancestor or it is not a grid, and the storing test then
  // goes by the cell count.
  auto* ancestor = dynamic_cast<TCustomGridVd*>(Filer->Ancestor());
  Filer->DefineProperty(u"ColWidths", rtl::TReaderProc(this, &TCustomGridVd::ReadColWidths),
                        rtl::TWriterProc(this, &TCustomGridVd::WriteColWidths),
                        StreamAxisStored(FHorzAxis.get(), ancestor != nullptr ? ancestor->FHorzAxis.get() : nullptr));
  Filer->DefineProperty(u"RowHeights", rtl::TReaderProc(this, &TCustomGridVd::ReadRowHeights),
                        rtl::TWriterProc(this, &TCustomGridVd::WriteRowHeights),
                        StreamAxisStored(FVertAxis.get(), ancestor != nullptr ? ancestor->FVertAxis.get() : nullptr));
}

void TCustomGridVd::ReadColWidths(rtl::TReader* Reader) {
  // Each width goes through SetColWidths, the ordinary setter, and the count is taken once before
  // reading starts.
  StreamReadLens(Reader, ColCount(), [this](rtl::Integer i, rtl::Integer len) { SetColWidths(i, len); });
}

void TCustomGridVd::WriteColWidths(rtl::TWriter* Writer) { StreamWriteLens(Writer, FHorzAxis.get()); }

void TCustomGridVd::ReadRowHeights(rtl::TReader* Reader) {
  StreamReadLens(Reader, RowCount(), [this](rtl::Integer i, rtl::Integer len) { SetRowHeights(i, len); });
}

void TCustomGridVd::WriteRowHeights(rtl::TWriter* Writer) { StreamWriteLens(Writer, FVertAxis.get()); }

}  // namespace vd
