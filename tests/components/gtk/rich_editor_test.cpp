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

using rtl::String;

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

TEST_F(RichEditorTest, AnAcceptedPrintOfNothingIsAnErrorWithTheReason) {
  vd::TRichEditWinVd* form = ShowEditor(u"");
  String message;
  ASSERT_TRUE(Drive(AcceptPrint(), [&] {
    try {
      form->FilePrint(nullptr);
    } catch (const rtl::Exception& e) {
      message = e.Message();
    }
  }));
  EXPECT_NE(message.find(u"no text to print"), String::npos) << rtl::StringToUtf8(message);
  EXPECT_FALSE(std::filesystem::exists(Dir.Native("output.pdf")));
}

TEST_F(RichEditorTest, TheFontDialogChangesTheSelectionsFont) {
  vd::TRichEditWinVd* form = ShowEditor(u"Surgery hours");
  form->Editor->SelectAll();
  form->Editor->SelAttributes()->SetName(u"DejaVu Sans");
  form->Editor->SelAttributes()->SetSize(10);
  // The chooser opens on the selection's font; a size is typed into its size field and
  // (taken as focus leaves it) and the Select button pressed by its mnemonic.
  ASSERT_TRUE(Drive(FocusDialog("Font") + " key Tab Tab Tab Tab && xdotool key ctrl+a && xdotool type 20 && xdotool key Tab && " +
                        Accept("Font", "alt+s"),
                    [form] { form->SelectFont(nullptr); }));
  EXPECT_EQ(form->Editor->SelAttributes()->Name(), u"DejaVu Sans");
  EXPECT_EQ(form->Editor->SelAttributes()->Size(), 20);
}

}  // namespace
