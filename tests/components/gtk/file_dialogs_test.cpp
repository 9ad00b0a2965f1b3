// GTK's file chooser answers the picture editor's Load and Save: a path typed into the
// dialog loads the picture, Save writes a PNG the image library reads back, and Cancel
// leaves everything as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/tools/editors/picture_edit_form.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/png_writer.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/files.h"
#include "platform/ui/buttons.h"
#include "tests/components/gtk/desktop_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class FileDialogsTest : public TDesktopTest {
 protected:
  vd::TPictureEditorDialog* ShowEditor() {
    auto* editor = rtl::Create<vd::TPictureEditorDialog>(Owner);
    editor->Show();
    EXPECT_TRUE(Until([editor] { return editor->Active(); }));
    return editor;
  }
  void WritePng(const std::string& Path, int Width, int Height) {
    gfx::TSurface image(Width, Height);
    image.Clear(0xFF2040C0);
    std::string error;
    ASSERT_TRUE(gfx::SavePngFile(image, Path, error)) << error;
  }
  TempDir Dir;
};

TEST_F(FileDialogsTest, ThePictureEditorLoadsWhatIsTypedIntoTheDialogAndSavesAPng) {
  const std::string picture = Dir.Native("clinic.png");
  WritePng(picture, 24, 16);
  vd::TPictureEditorDialog* editor = ShowEditor();

  ASSERT_TRUE(Drive(FocusDialog("Load Picture") + " && xdotool key ctrl+l && " + TypeAndAccept("Load Picture", picture),
                    [editor] { editor->Load->Click(); }));
  ASSERT_NE(editor->Image->Picture()->Graphic(), nullptr);
  EXPECT_EQ(editor->Image->Picture()->Width(), 24);
  EXPECT_EQ(editor->Image->Picture()->Height(), 16);
  EXPECT_TRUE(editor->Save->Enabled());

  // Save: the name typed without its extension gets the picture's own.
  const std::string saved = Dir.Native("copy");
  ASSERT_TRUE(
      Drive(FocusDialog("Save Picture As") + " && xdotool key ctrl+a && " + TypeAndAccept("Save Picture As", saved),
            [editor] { editor->Save->Click(); }));
  ASSERT_TRUE(rtl::FileExists(Dir.File("copy.png")));
  rtl::Owned<gfx::TPngImage> read(rtl::Create<gfx::TPngImage>());
  read->LoadFromFile(Dir.File("copy.png"));
  EXPECT_EQ(read->Width(), 24);
  EXPECT_EQ(read->Height(), 16);
}

TEST_F(FileDialogsTest, CancelLeavesThePictureAndTheFilesAsTheyWere) {
  vd::TPictureEditorDialog* editor = ShowEditor();
  ASSERT_TRUE(Drive(FocusDialog("Load Picture") + " && xdotool key Escape", [editor] { editor->Load->Click(); }));
  EXPECT_EQ(editor->Image->Picture()->Graphic(), nullptr);
  EXPECT_FALSE(editor->Save->Enabled());
}

}  // namespace
