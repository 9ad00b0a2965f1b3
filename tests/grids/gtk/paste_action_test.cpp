// The data grid's paste check over the X clipboard: what another program (xclip) offers
// decides whether a paste is possible into an editable dataset.

#include <gtest/gtest.h>

#include <string>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/png_writer.h"
#include "platform/gfx/surface.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/clipboard.h"
#include "tests/components/gtk/desktop_fixture.h"

namespace {

using namespace vd;

// A grid on the shown form over an open, editable table of one integer field.
class PasteActionTest : public TDesktopTest {
 protected:
  void SetUp() override {
    TDesktopTest::SetUp();
    if (HasFatalFailure()) return;
    Data = rtl::Create<db::TMemoryDataSet>(Owner);
    Data->FieldDefs()->Add(u"n", db::ftInteger);
    Data->AddRecordData({rtl::Variant(1)});
    Data->AddRecordData({rtl::Variant(2)});
    Data->Open();
    Source = rtl::Create<db::TDataSource>(Owner);
    Source->SetDataSet(Data);
    Grid = rtl::Create<TCustomDBGridVd>(Owner);
    Grid->SetParent(Form);
    Grid->SetBounds(10, 10, 300, 200);
    Grid->Columns()->Add()->SetFieldName(u"n");
    Grid->SetDataSource(Source);
  }

  static std::string Png() {
    gfx::TSurface image(6, 4);
    std::string bytes;
    std::string error;
    EXPECT_TRUE(gfx::WritePng(
        image,
        [&bytes](const std::uint8_t* Data, std::size_t Length) {
          bytes.append(reinterpret_cast<const char*>(Data), Length);
          return true;
        },
        error))
        << error;
    return bytes;
  }

  db::TMemoryDataSet* Data = nullptr;
  db::TDataSource* Source = nullptr;
  TCustomDBGridVd* Grid = nullptr;
};

TEST_F(PasteActionTest, TextAnotherProgramOffersCanBePasted) {
  OfferFromXclip("12\t3", "UTF8_STRING");
  EXPECT_TRUE(Until([this] { return Grid->CheckPasteAction(); }));
  // The same text, with the dataset closed to changes.
  Data->SetReadOnly(true);
  EXPECT_FALSE(Grid->CheckPasteAction());
}

TEST_F(PasteActionTest, TheGridsOwnFormatFromAnotherGridCanBePasted) {
  OfferFromXclip("VCLDBIF", "application/x-vd-format;name=VCLDBIF");
  EXPECT_TRUE(Until([this] { return Grid->CheckPasteAction(); }));
  EXPECT_FALSE(ui::Clipboard()->HasFormat(win::CF_TEXT)) << "no text came with it";
}

TEST_F(PasteActionTest, OnlyAnImageCannotBePasted) {
  OfferFromXclip(Png(), "image/png");
  ASSERT_TRUE(Until([] { return ui::Clipboard()->HasFormat(win::CF_BITMAP); })) << "the image arrived";
  EXPECT_FALSE(Grid->CheckPasteAction());
}

}  // namespace
