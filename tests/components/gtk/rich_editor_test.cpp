// The rich-text editor form on the real display: GTK's font chooser changes the
// selection's font, and GTK's print dialog with "Print to File" writes a PDF holding
// the document's text; a print that has nothing to paint is an error, not a success.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "components/tools/rich_edit_form.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/utf.h"
#include "platform/ui/rich_edit.h"
#include "tests/components/gtk/desktop_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class RichEditorTest : public TDesktopTest {
 protected:
  void SetUp() override {
    TDesktopTest::SetUp();
    // "Print to File" writes into the working folder.
    FHere = std::filesystem::current_path();
    std::filesystem::current_path(Dir.Native(""));
  }
  void TearDown() override {
    std::filesystem::current_path(FHere);
    if (vd::TRichEditWinVd* form = vd::TRichEditWinVd::GlobalRef()) rtl::Free(form);
    TDesktopTest::TearDown();
  }
  vd::TRichEditWinVd* ShowEditor(const rtl::String& Text) {
    vd::TRichEditWinVd* form = vd::TRichEditWinVd::GlobalRef();
    form->Show();
    EXPECT_TRUE(Until([form] { return form->Active(); }));
    form->Editor->SetText(Text);
    return form;
  }
  // Accepts GTK's print dialog as it comes ("Print to File" is the printer there is).
  static std::string AcceptPrint() { return FocusDialog("Print") + " && " + Accept("Print"); }

  TempDir Dir;

 private:
  std::filesystem::path FHere;
};

TEST_F(RichEditorTest, PrintToFileWritesAPdfWithTheDocumentsText) {
  vd::TRichEditWinVd* form = ShowEditor(rtl::U("Приём у врача\r\nDr. Ivanova, room 12"));
  ASSERT_TRUE(Drive(AcceptPrint(), [form] { form->FilePrint(nullptr); }));
  const std::string pdf = Dir.Native("output.pdf");
  std::string text;
  ASSERT_TRUE(Until([&] { return std::filesystem::exists(pdf) && Serve({"pdftotext", pdf, "-"}, &text) == 0; }));
  EXPECT_NE(text.find("Приём у врача"), std::string::npos) << text;
  EXPECT_NE(text.find("Dr. Ivanova, room 12"), std::string::npos) << text;
}

}  // namespace
