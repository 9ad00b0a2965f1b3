#pragma once
// A data grid on a shown form over a memory dataset of its own, as the peer tests export it:
// the caller defines the fields and adds the records, then Show opens the dataset and puts
// the grid, not yet bound, on the form; the caller adds its columns and binds it. Headless
// unless a window system is installed already.

#include <optional>

#include "components/grid/lists/popup_list_box.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/component.h"
#include "platform/ui/forms.h"
#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"

namespace vd_test {

class TShownDataGrid {
 public:
  TShownDataGrid() {
    if (!win::WindowSystemInstalled()) FHeadless.emplace();
  }
  // The grid and its form let go of the data before the table goes.
  ~TShownDataGrid() { FOwner.reset(); }
  TShownDataGrid(const TShownDataGrid&) = delete;
  TShownDataGrid& operator=(const TShownDataGrid&) = delete;

  [[nodiscard]] db::TMemoryDataSet* DataSet() const { return FDataSet.get(); }
  [[nodiscard]] db::TDataSource* Source() const { return FSource.get(); }

  // Opens the dataset and shows a form holding the grid, Width by Height.
  vd::TCustomDBGridVd* Show(int Width, int Height) {
    FSource->SetDataSet(FDataSet.get());
    FDataSet->Open();
    FForm = rtl::Create<ui::TForm>(FOwner.get());
    FForm->SetBounds(100, 100, Width + 20, Height + 20);
    FForm->Show();
    Grid = rtl::Create<vd::TCustomDBGridVd>(FOwner.get());
    Grid->SetParent(FForm);
    Grid->SetBounds(0, 0, Width, Height);
    return Grid;
  }

  vd::TCustomDBGridVd* Grid = nullptr;

 private:
  std::optional<win::headless::THeadless> FHeadless;
  rtl::Owned<db::TMemoryDataSet> FDataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> FSource{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<rtl::TComponent> FOwner{rtl::Create<rtl::TComponent>(nullptr)};
  ui::TForm* FForm = nullptr;
};

}  // namespace vd_test
