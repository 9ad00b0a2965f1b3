#pragma once
// The data grid's footer sums: the sum producer as the grid owns it. It starts inactive, so
// a grid scans its dataset only once the user asks for sums, and it leaves the dataset's
// handlers alone while its grid is being designed.

#include "grids/axis/grouping/footer_sums.h"

namespace vd {

// The grid's sum list (SumList()): once active, it keeps the sums and counts its footers show
// and follows the dataset's changes.
class TDBGridVdSumList : public TDBSumListProducer {
  RTL_CLASS(TDBGridVdSumList, TDBSumListProducer)
  // The three notifications are the grid's, wired when it makes the list.
  RTL_PUBLISHED(TDBGridVdSumList, TDBSumListProducer, RTL_PROP(Active).Default(false),
                RTL_PROP(ExternalRecalc).Default(false), RTL_PROP(VirtualRecords).Default(false))
 public:
  explicit TDBGridVdSumList(rtl::TComponent* AOwner) : TDBSumListProducer(AOwner) {}
  void Construct() override;

  void SetDataSetEvents() override;
  void RestoreDataSetEvents() override;
  void RecalcAll() override;

 private:
  [[nodiscard]] bool OwnerDesigning() const;
};

}  // namespace vd
