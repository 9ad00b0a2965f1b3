#pragma once
// The data grid: the axis grid with columns of its own, a shared style and a shared centre,
// titles that sort, footers, selection of records, filters, search and row panels. One class
// over several files, each section below named by the file that implements it.

#include "grids/axis/axis_grid.h"
#include "grids/dbgrid/dbgrid_options.h"
#include "grids/dbgrid/locate_text.h"

namespace vd {

class TDBGridVdStyle;
class TDBGridVdCenter;

class TCustomDBGridVd : public TCustomDBAxisGridVd {
  RTL_CLASS(TCustomDBGridVd, TCustomDBAxisGridVd)
 public:
  // --- dbgrid_create.cpp: creation and destruction.
  explicit TCustomDBGridVd(rtl::TComponent* AOwner) : TCustomDBAxisGridVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  // --- style_link.cpp: the shared style the grid registers with; a nil style attaches the
  // default one.
  [[nodiscard]] TDBGridVdStyle* Style() const { return FStyle; }
  void SetStyle(TDBGridVdStyle* Value);
  // Made at creation and let go at destruction.
  void AttachStyle();
  void DetachStyle();
  // Told by a style that is being freed: the grid is left without style, not given the
  // default one, since the freed style may be the default itself.
  void StyleDestroyed(TDBGridVdStyle* AStyle);

  // --- centre_link.cpp: the shared centre the grid registers with. A nil centre stays nil,
  // and the grid then asks the default centre (CenterOrDefault).
  [[nodiscard]] TDBGridVdCenter* Center() const { return FCenter; }
  void SetCenter(TDBGridVdCenter* Value);
  // The centre the grid calls: its own, else the default one; nil only when both are gone.
  [[nodiscard]] TDBGridVdCenter* CenterOrDefault() const;
  void AttachCenter();
  void DetachCenter();

  // --- dbgrid_options.h: the option sets, stored only until their setters land.
  [[nodiscard]] TDBGridOptions Options() const { return FOptions.Options; }
  void SetOptions(TDBGridOptions Value) { FOptions.Options = Value; }
  [[nodiscard]] TDBGridVdOptions OptionsVd() const { return FOptions.OptionsVd; }
  void SetOptionsVd(TDBGridVdOptions Value) { FOptions.OptionsVd = Value; }
  [[nodiscard]] TDBGridVdIndicatorOptions IndicatorOptions() const { return FOptions.IndicatorOptions; }
  void SetIndicatorOptions(TDBGridVdIndicatorOptions Value) { FOptions.IndicatorOptions = Value; }
  [[nodiscard]] bool RowSizingAllowed() const { return FOptions.RowSizingAllowed; }
  void SetRowSizingAllowed(bool Value) { FOptions.RowSizingAllowed = Value; }

  // --- search.cpp: the grid's own text search, which the centre uses when no dataset
  // features object searches for it. Moves to the hit and answers True when found.
  bool LocateTextInGrid(const rtl::String& FieldName, const rtl::String& Text, TLocateTextOptionsVd Options,
                        TLocateTextDirectionVd Direction, TLocateTextMatchingVd Matching,
                        TLocateTextTreeFindRangeVd TreeFindRange);

 private:
  // The option sets and the values kept beside them.
  struct TOptionsStateVd {
    TDBGridOptions Options = DefaultDBGridOptions;
    TDBGridVdOptions OptionsVd = DefaultDBGridVdOptions;
    TDBGridVdIndicatorOptions IndicatorOptions = DefaultDBGridVdIndicatorOptions;
    bool RowSizingAllowed = false;
  };

  TOptionsStateVd FOptions;
  TDBGridVdStyle* FStyle = nullptr;
  TDBGridVdCenter* FCenter = nullptr;
};

}  // namespace vd
