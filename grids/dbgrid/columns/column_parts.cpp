#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"

namespace vd {

// Out of line, as the members that own the parts need the parts' classes to free them.
TColumnVd::TColumnVd(rtl::TCollection* Collection) : TBaseColumnVd(Collection) {}

TColumnVd::~TColumnVd() = default;

// The footers and the title filter are made before the base's construction, whose layout
// of the grid may already read them.
void TColumnVd::Construct() {
  FFooter.reset(CreateFooter());
  FFooters.reset(CreateFooters());
  FSTFilter.reset(CreateSTFilter());
  TBaseColumnVd::Construct();
  FAutoFitColWidth = true;
  FInitWidth = Width();
}

TAxisBarTitleVd* TColumnVd::CreateTitle() { return rtl::Create<TColumnTitleVd>(this); }

TColumnFooterVd* TColumnVd::CreateFooter() { return TColumnFooterVd::CreateApart(this); }

TColumnFootersVd* TColumnVd::CreateFooters() {
  return rtl::Create<TColumnFootersVd>(this, TColumnFooterVd::StaticClass());
}

TSTColumnFilterVd* TColumnVd::CreateSTFilter() { return rtl::Create<TSTColumnFilterVd>(this); }

TColumnTitleVd* TColumnVd::Title() const { return static_cast<TColumnTitleVd*>(TAxisBarVd::Title()); }

void TColumnVd::SetFooter(TColumnFooterVd* Value) { FFooter->Assign(Value); }

void TColumnVd::SetFooters(TColumnFootersVd* Value) { FFooters->Assign(Value); }

void TColumnVd::SetSTFilter(TSTColumnFilterVd* Value) { FSTFilter->Assign(Value); }

rtl::String TColumnVd::STFilterKeyField() const {
  return FSTFilter != nullptr ? FSTFilter->KeyField() : rtl::String();
}

void TColumnVd::FootersEnsureSumValue() {
  if (FFooter != nullptr) FFooter->EnsureSumValue();
  if (FFooters == nullptr) return;
  for (rtl::Integer i = 0; i < FFooters->Count(); ++i) FFooters->GetFooter(i)->EnsureSumValue();
}

TColumnFooterVd* TColumnVd::UsedFooter(rtl::Integer Index) const {
  if (Index >= 0 && Index < FFooters->Count()) return FFooters->GetFooter(Index);
  return FFooter.get();
}

}  // namespace vd
