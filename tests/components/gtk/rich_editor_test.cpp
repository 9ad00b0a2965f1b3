// The rich-text editor form on the real display: GTK's font chooser changes the
// selection's font, GTK's print dialog with "Print to File" writes a PDF holding the
// document's text (a print that has nothing to paint is an error, not a success), and a
// file another program drags onto the form is loaded.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "components/tools/editors/rich_edit_form.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/utf.h"
#include "platform/ui/rich_edit.h"
#include "platform/win/position.h"
#include "tests/components/gtk/desktop_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using rtl::String;

// What the font test learns of GTK's font chooser from inside while it runs: the size
// field is given the keyboard (the way to it by Tab changes with what the chooser has
// loaded), and flag files tell the driver when the field can be typed into and when the
// chooser holds the typed size, so that nothing is pressed before GTK has taken it.
struct TFontChooserWatch {
  std::string Ready;
  std::string Typed;
  int Size = 0;
  bool SaidReady = false;
  bool SaidTyped = false;

  static void FindSpin(GtkWidget* Widget, gpointer Found) {
    auto** spin = static_cast<GtkWidget**>(Found);
    if (*spin != nullptr) return;
    if (GTK_IS_SPIN_BUTTON(Widget) && gtk_widget_is_visible(Widget))
      *spin = Widget;
    else if (GTK_IS_CONTAINER(Widget))
      gtk_container_forall(GTK_CONTAINER(Widget), FindSpin, Found);
  }
  static void Touch(const std::string& Path) { std::ofstream(Path) << "1"; }

  static gboolean Poll(gpointer Data) {
    auto* watch = static_cast<TFontChooserWatch*>(Data);
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next) {
      if (!GTK_IS_FONT_CHOOSER_DIALOG(w->data) || !gtk_widget_get_mapped(GTK_WIDGET(w->data))) continue;
      GtkWidget* spin = nullptr;
      FindSpin(GTK_WIDGET(w->data), &spin);
      if (spin == nullptr) continue;
      if (!watch->SaidReady) {
        if (gtk_window_get_focus(GTK_WINDOW(w->data)) != spin) gtk_widget_grab_focus(spin);
        if (gtk_window_get_focus(GTK_WINDOW(w->data)) == spin) {
          Touch(watch->Ready);
          watch->SaidReady = true;
        }
      } else if (!watch->SaidTyped &&
                 gtk_font_chooser_get_font_size(GTK_FONT_CHOOSER(w->data)) == watch->Size * PANGO_SCALE) {
        Touch(watch->Typed);
        watch->SaidTyped = true;
      }
    }
    g_list_free(windows);
    return G_SOURCE_CONTINUE;
  }
};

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
  TFontChooserWatch watch{Dir.Native("ready"), Dir.Native("typed"), 20};
  const guint poll = g_timeout_add(50, TFontChooserWatch::Poll, &watch);
  // The size is typed into the chooser's size field and taken as focus leaves it; the
  // Select button is pressed by its mnemonic once the chooser holds the size.
  const std::string ready = "until [ -e '" + watch.Ready + "' ]; do sleep 0.1; done";
  const std::string typed = "until [ -e '" + watch.Typed + "' ]; do sleep 0.1; done";
  const auto driven = Drive(FocusDialog("Font") + " && " + ready + " && xdotool key ctrl+a && xdotool type 20 && xdotool key Tab && " +
                                typed + " && " + Accept("Font", "alt+s"),
                            [form] { form->SelectFont(nullptr); });
  g_source_remove(poll);
  ASSERT_TRUE(driven);
  EXPECT_EQ(form->Editor->SelAttributes()->Name(), u"DejaVu Sans");
  EXPECT_EQ(form->Editor->SelAttributes()->Size(), 20);
}

TEST_F(RichEditorTest, AFileDraggedFromAnotherProgramOntoTheFormIsLoaded) {
  vd::TRichEditWinVd* form = ShowEditor(u"");
  const std::string file = Dir.Native("Приём list.txt");
  std::ofstream(file) << "Dr. Ivanova, room 12\n";
  gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
  ASSERT_NE(uri, nullptr);
  const std::string escaped = uri;
  g_free(uri);
  win::TPoint at{40, 20};
  ASSERT_TRUE(win::ClientToScreen(form->Editor->Handle(), at));
  const std::string said = Drag({escaped}, {{at, "accept"}});
  EXPECT_TRUE(Until([form] { return form->Editor->Text().find(u"Dr. Ivanova, room 12") != String::npos; }))
      << said << rtl::StringToUtf8(form->Editor->Text());
}

}  // namespace
