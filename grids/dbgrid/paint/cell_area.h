#pragma once
// Which area of the data grid a cell lies in, across and down.

namespace vd {

enum THorzCellAreaTypeVd { hctIndicatorVd, hctDataVd };
enum TVertCellAreaTypeVd { vctTitleVd, vctSubTitleVd, vctDataVd, vctAboveFooterVd, vctFooterVd };

struct TCellAreaTypeVd {
  THorzCellAreaTypeVd HorzType = hctIndicatorVd;
  TVertCellAreaTypeVd VertType = vctTitleVd;
};

}  // namespace vd
