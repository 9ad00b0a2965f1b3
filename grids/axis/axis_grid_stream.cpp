/*
 * Streams the axis grid's bars and keeps bar fonts in step with scaling and font changes.
 * DefineProperties ties the stored property to ReadBars and WriteBars, while ReadState wraps the
 * whole read so that a failure can be undone. FBarsBeforeRead holds the earlier bars during a
 * read, and FBarsParked tells whether they were really moved there. Changes to many bars run
 * between begin and end calls, closed by a scope guard even when something throws.
 */
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_title.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace vd {

// With no ancestor grid to compare with, the bars are stored only once customized. With one, they
// are stored when either the state or the contents differ from it.
bool TCustomDBAxisGridVd::BarsStored(rtl::TFiler* Filer) {
  auto* ancestor = dynamic_cast<TCustomDBAxisGridVd*>(Filer->Ancestor());
  if (ancestor == nullptr) return FAxisBars->State() == csCustomized;
  if (FAxisBars->State() != ancestor->AxisBars()->State()) return true;
  return !rtl::CollectionsEqual(FAxisBars.get(), ancestor->AxisBars());
}

void TCustomDBAxisGridVd::ReadState(rtl::TReader* Reader) {
  // A grid read again from inside its own read keeps the bars of the outer one.
  if (FBarsBeforeRead) {
    TCustomGridVd::ReadState(Reader);
    return;
  }
  // The holder also marks that a read is under way, which is what the nested case above tests.
  FBarsBeforeRead.reset(CreateAxisBars());
  FBarsParked = false;
  try {
    TCustomGridVd::ReadState(Reader);
  } catch (const rtl::EReadError& e) {
    PutBackBarsBeforeRead();
    throw rtl::EReadError(e.Message() + u" (the stream broke at byte " + rtl::IntToStr(Reader->Stream()->Position()) +
                          u")");
  } catch (...) {
    PutBackBarsBeforeRead();
    throw;
  }
  // The read succeeded, so the holder goes and the earlier bars are not put back.
  FBarsBeforeRead.reset();
}

void TCustomDBAxisGridVd::PutBackBarsBeforeRead() {
  // Taking the holder out of the member ends the read state at once and frees the holder on either
  // way out.
  rtl::Owned<TGridAxisBarsVd> kept(FBarsBeforeRead.release());
  // If the read failed before reaching the bars, they never left the grid, and the Clear below
  // would destroy them.
  if (!FBarsParked) return;
  FBarsParked = false;
  FAxisBars->BeginUpdate();
  rtl::ScopeExit endUpdate([this] { FAxisBars->EndUpdate(); });
  // Drops the bars the broken read had made. Each SetCollection then takes the first bar out of
  // the holder, so the loop ends and the order is kept.
  FAxisBars->Clear();
  while (kept->Count() > 0) kept->Items(0)->SetCollection(FAxisBars.get());
}

void TCustomDBAxisGridVd::ReadBars(rtl::TReader* Reader) {
  // The bars the grid had step aside rather than go: they come back if the read fails.
  if (FBarsBeforeRead && !FBarsParked) {
    // Parking happens once per read: should the bars come a second time, the holder still has the
    // original ones and not those just read.
    FBarsParked = true;
    FAxisBars->BeginUpdate();
    rtl::ScopeExit endUpdate([this] { FAxisBars->EndUpdate(); });
    while (FAxisBars->Count() > 0) FAxisBars->Items(0)->SetCollection(FBarsBeforeRead.get());
  }
  FAxisBars->Clear();
  // ReadCollection expects the collection's leading value marker to be consumed already.
  Reader->ReadValue();
  Reader->ReadCollection(FAxisBars.get());
}

void TCustomDBAxisGridVd::WriteBars(rtl::TWriter* Writer) { Writer->WriteCollection(FAxisBars.get()); }

void TCustomDBAxisGridVd::SkipDesignInfo(rtl::TReader* Reader) { Reader->SkipValue(); }

// Only the bars and the design information are stored here; the base grid's cell sizes
// follow the bars.
void TCustomDBAxisGridVd::DefineProperties(rtl::TFiler* Filer) {
  Filer->DefineProperty(GetBarsPropertyName(), rtl::TReaderProc([this](rtl::TReader* Reader) { ReadBars(Reader); }),
                        rtl::TWriterProc([this](rtl::TWriter* Writer) { WriteBars(Writer); }), BarsStored(Filer));
  Filer->DefineProperty(
      u"DesignInfoCollection", rtl::TReaderProc([this](rtl::TReader* Reader) { SkipDesignInfo(Reader); }),
      rtl::TWriterProc([](rtl::TWriter*) {}), FDesign.InfoCollection != nullptr && FDesign.InfoCollection->Count() > 0);
}

void TCustomDBAxisGridVd::ChangeScale(int M, int D) {
  // Sizes scale by M / D: a size of 8 with M 144 and D 96 becomes 12. Only bars with a font of
  // their own are scaled here.
  if (M != D) {
    if (!ParentFont()) TitleFont()->SetSize(rtl::MulDiv(TitleFont()->Size(), M, D));
    FAxisBars->BeginUpdate();
    rtl::ScopeExit endUpdate([this] { FAxisBars->EndUpdate(); });
    for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i) {
      TAxisBarVd* bar = FAxisBars->AxisBar(i);
      if (bar->AssignedValues().Contains(cvFont)) bar->Font()->SetSize(rtl::MulDiv(bar->Font()->Size(), M, D));
      if (bar->AssignedValues().Contains(cvTitleFont))
        bar->Title()->Font()->SetSize(rtl::MulDiv(bar->Title()->Font()->Size(), M, D));
    }
  }
  TCustomGridVd::ChangeScale(M, D);
}

// The bars that take the grid's font measure with the new one.
void TCustomDBAxisGridVd::FontChanged() {
  // The base class handles the change first, then each bar and its title refresh their default
  // fonts within one layout bracket.
  TCustomGridVd::FontChanged();
  BeginLayout();
  rtl::ScopeExit endLayout([this] { EndLayout(); });
  for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i) {
    FAxisBars->AxisBar(i)->RefreshDefaultFont();
    FAxisBars->AxisBar(i)->Title()->RefreshDefaultFont();
  }
}

}  // namespace vd
