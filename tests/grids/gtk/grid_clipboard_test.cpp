// The grid's copy and paste over the X clipboard: another program (xclip) sees every format
// of a copy under its target, reads the text, RTF and CSV as the exports wrote them, and
// lines it put there paste as rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_clipboard.h"
#include "grids/addons/dbgrid_imp_exp.h"
#include "grids/addons/dbgrid_rtf_export.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/components/gtk/desktop_fixture.h"
#include "tests/peers/net/peer_daemon.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;

// Sets up a grid over an in-memory table of two string columns and trades clipboard data with a
// separate xclip process. In the copy test, XclipOut reads a target back from the X server while
// Export writes the same grid straight to a stream, and the two byte strings are compared. In the
// paste test xclip becomes the clipboard's owner first, then the grid pastes and the table's
// records are read back.
class GridClipboardTest : public TDesktopTest {
 protected:
  void SetUp() override {
    TDesktopTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure is
    // checked before its objects are used.
    if (HasFatalFailure()) return;
    ASSERT_EQ(peers::MissingBinary("/usr/bin/xclip", "xclip"), "");
    DataSet->FieldDefs()->Add(u"n", db::ftString, 10);
    DataSet->FieldDefs()->Add(u"s", db::ftString, 40);
    // Braces and the backslash are control characters in RTF, and the Cyrillic word takes more
    // than one byte per letter in UTF-8, so the two rows exercise escaping and conversion.
    DataSet->AddRecordData({Variant(String(u"1")), Variant(rtl::U("Приём {x}"))});
    DataSet->AddRecordData({Variant(String(u"22")), Variant(String(u"a\\b"))});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid = rtl::Create<TCustomDBGridVd>(Owner);
    Grid->SetParent(Form);
    Grid->SetBounds(10, 10, 300, 200);
    Grid->Columns()->Add()->SetFieldName(u"n");
    Grid->Columns()->Add()->SetFieldName(u"s");
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
    // The paste test counts on starting from the first record.
    DataSet->First();
  }
  void TearDown() override {
    // The grid lets go of its data before the table goes.
    if (Grid != nullptr) rtl::Free(Grid);
    Grid = nullptr;
    TDesktopTest::TearDown();
  }

  std::string Export(const rtl::TClass* Class) {
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    ExportGridToStream(Class, Grid, stream.get(), true);
    std::string bytes(static_cast<std::size_t>(stream->Size()), '\0');
    // Writing left the position at the end, so reading without this would find nothing.
    stream->SetPosition(0);
    if (!bytes.empty()) stream->ReadBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
    return bytes;
  }
  std::string XclipOut(const std::string& Target) {
    std::string out;
    EXPECT_EQ(Serve({"xclip", "-o", "-selection", "clipboard", "-t", Target}, &out), 0) << Target;
    return out;
  }
  // Drops a carriage return only when a line feed follows: "a\r\nb\rc" becomes "a\nb\rc".
  static std::string WithoutCr(std::string Text) {
    std::string out;
    for (std::size_t i = 0; i < Text.size(); ++i)
      if (!(Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')) out += Text[i];
    return out;
  }
  // A final line feed adds no empty entry: "a\nb\n" gives two lines.
  static std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  // Stays null when SetUp stops early, which TearDown checks for.
  TCustomDBGridVd* Grid = nullptr;
};

TEST_F(GridClipboardTest, AnotherProgramSeesEveryFormatOfACopyAsTheExportsWroteIt) {
  CopyGridSelectionToClipboard(Grid, true);
  const std::vector<std::string> targets = Lines(XclipOut("TARGETS"));
  for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8", "text/rtf", "application/x-vd-format;name=Csv",
                             "application/x-vd-format;name=VCLDBIF", "application/x-vd-format;name=XML Spreadsheet"})
    EXPECT_NE(std::find(targets.begin(), targets.end(), target), targets.end()) << target;

  // Text: the Unicode export in UTF-8 with X's line ends, without the terminator.
  const std::string unicode = Export(TDBGridVdExportAsUnicodeText::StaticClass());
  std::u16string units;
  // Joins byte pairs, low byte first: 1F 04 gives 0x041F, "П". The unsigned casts keep bytes of
  // 0x80 and up from sign-extending into the other half.
  for (std::size_t i = 0; i + 1 < unicode.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(unicode[i]) |
                                   (static_cast<unsigned char>(unicode[i + 1]) << 8));
  const std::string text = WithoutCr(rtl::StringToUtf8(units));
  EXPECT_NE(text.find("Приём {x}"), std::string::npos);
  EXPECT_EQ(XclipOut("UTF8_STRING"), text);
  EXPECT_EQ(XclipOut("text/rtf"), Export(TDBGridVdExportAsRTF::StaticClass()));
  // A format of the program's own goes out whole, its terminator included.
  EXPECT_EQ(XclipOut("application/x-vd-format;name=Csv"),
            Export(TDBGridVdExportAsCSV::StaticClass()) + std::string(1, '\0'));
}

TEST_F(GridClipboardTest, LinesAnotherProgramPutThereArePastedAsRows) {
  // As a user's shell puts it there: xclip's own choice of targets.
  const unsigned long before = ClipboardOwner();
  ASSERT_EQ(X().Run({"/bin/sh", "-c", "printf 'a\\tb\\nc\\td\\n' | xclip -selection clipboard -i"}), 0);
  // The paste must not read the earlier contents, so it waits for a new, nonzero owner.
  ASSERT_TRUE(ServerUntil([before] { return ClipboardOwner() != before && ClipboardOwner() != 0; }));
  Grid->SetSelectedIndex(0);
  PasteGridFromClipboard(Grid, true);
  // A row still being edited is stored before the loop below moves through the records.
  if (DataSet->State() == db::dsEdit) DataSet->Post();
  std::vector<String> rows;
  for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
    rows.push_back(DataSet->FieldByName(u"n")->AsString() + u"|" + DataSet->FieldByName(u"s")->AsString());
  // Exactly two rows means both old records were overwritten and the text's closing line feed
  // added no third.
  EXPECT_EQ(rows, (std::vector<String>{u"a|b", u"c|d"}));
}

}  // namespace
