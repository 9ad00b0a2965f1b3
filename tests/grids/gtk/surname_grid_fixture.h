#pragma once
// The fixture of the data grid's real-window tests: a grid of class TGrid on the desktop
// fixture's shown form over a table of three surnames, the real pointer moved over it by
// xdotool, and the colours the X server shows of it.

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/color.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/position.h"
#include "tests/components/gtk/desktop_fixture.h"
#include "tests/components/gtk/screen_image.h"

template <class TGrid>
class TSurnameGridTest : public TDesktopTest {
 protected:
  void SetUp() override {
    TDesktopTest::SetUp();
    if (HasFatalFailure()) return;
    Data = rtl::Create<db::TMemoryDataSet>(Owner);
    Data->FieldDefs()->Add(u"surname", db::ftString, 40);
    for (const char16_t* name : {u"Ivanova", u"Petrov", u"Sidorova"}) Data->AddRecordData({rtl::Variant(name)});
    Source = rtl::Create<db::TDataSource>(Owner);
    Source->SetDataSet(Data);
    Data->Open();
    Grid = rtl::Create<TGrid>(Owner);
    Grid->SetParent(Form);
    Grid->SetBounds(10, 10, 380, 240);
    Surname = Grid->Columns()->Add();
    Surname->SetFieldName(u"surname");
    Grid->SetDataSource(Source);
  }

  // Waits until the grid's window shows.
  bool GridShown() {
    return Until([this] { return Grid->HandleAllocated() && win::IsWindowVisible(Grid->Handle()); });
  }

  // Moves the real pointer to a client point of the grid until Seen holds (the grid has
  // taken the move). The grid's window may reach the server after the program shows it:
  // until it does, a motion goes to no window of ours, so the pointer is nudged and
  // brought back.
  template <class F>
  ::testing::AssertionResult PointUntil(const gfx::TPoint& Client, F&& Seen) {
    const gfx::TPoint at = Grid->ClientToScreen(Client);
    const std::string x = std::to_string(at.X);
    bool ran = true;
    const bool seen = Until([&] {
      if (Seen()) return true;
      ran = X().Run({"xdotool", "mousemove", x, std::to_string(at.Y + 1), "mousemove", x, std::to_string(at.Y)}) == 0;
      return !ran;
    });
    if (!ran) return ::testing::AssertionFailure() << "xdotool failed (install the xdotool package: scripts/deps.sh)";
    if (!seen) return ::testing::AssertionFailure() << "the grid did not take the pointer at " << x << "," << at.Y;
    return ::testing::AssertionSuccess();
  }

  // What the X server shows of a client rectangle of the grid.
  TScreenImage Shows(const gfx::TRect& Client) const {
    const gfx::TPoint topLeft = Grid->ClientToScreen(Client.TopLeft());
    return TScreenImage(gfx::TRect{topLeft.X, topLeft.Y, topLeft.X + Client.Width(), topLeft.Y + Client.Height()});
  }
  // The colour the X server shows at a client point of the grid.
  gfx::COLORREF ShowsAt(const gfx::TPoint& Client) const {
    return Shows({Client.X, Client.Y, Client.X + 1, Client.Y + 1}).At(Grid->ClientToScreen(Client));
  }
  // A colour for the failure messages, as the framework holds it: BBGGRR.
  static std::string Hex(gfx::COLORREF Color) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", Color);
    return text;
  }

  db::TMemoryDataSet* Data = nullptr;
  db::TDataSource* Source = nullptr;
  TGrid* Grid = nullptr;
  vd::TColumnVd* Surname = nullptr;
};
