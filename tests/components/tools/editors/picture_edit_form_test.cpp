// The picture editor: its layout, the buttons each set of allowed operations enables, the
// picture-edit hook's answers, loading, saving, clearing, zoom, the clipboard, captions,
// and the image control's ellipsis button that opens it.

#include "components/tools/editors/picture_edit_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "components/base/language_consts.h"
#include "platform/gfx/graphic_errors.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/messages.h"
#include "tests/components/edit/image/db_image_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vd;
using rtl::String;
using vd::testing::DBImageTest;
using vd::testing::SolidBitmap;
using vd::testing::TProbeImage;

// Adds picture helpers to the database image fixture, from which H, Owner and DataSet come.
class PictureEditorTest : public DBImageTest {
 protected:
  // Makes a dialog apart from the one the hook keeps. Owner frees it, so the tests never do.
  TPictureEditorDialog* MakeDialog() { return rtl::Create<TPictureEditorDialog>(Owner); }
  // A TButton has a window of its own, so its handle is enough and no point has to be worked out.
  void ClickButton(ui::TButton* Button) { H.Click(Button->Handle()); }
  static rtl::Owned<gfx::TPicture> PictureOf(int Width, int Height) {
    rtl::Owned<gfx::TPicture> picture(rtl::Create<gfx::TPicture>());
    // The bitmap is destroyed at the end of this statement, so the helper relies on SetGraphic
    // taking a copy.
    picture->SetGraphic(SolidBitmap(Width, Height).get());
    return picture;
  }
};

TEST_F(PictureEditorTest, TheImageTakesTheShapesPlaceAndTheResourceItsLayout) {
  TPictureEditorDialog* dialog = MakeDialog();
  EXPECT_EQ(dialog->ClientWidth(), 392);
  EXPECT_EQ(dialog->ClientHeight(), 321);
  ASSERT_NE(dialog->Image, nullptr);
  EXPECT_EQ(dialog->Image->Parent(), dialog->GroupBox1);
  // The shape only marks the place in the form's layout; the image control is created at run time
  // and must cover exactly the same rectangle.
  EXPECT_EQ(dialog->Image->BoundsRect(), dialog->ImageShape->BoundsRect());
  // The rectangle is given by its edges, so the right one is 8 + 274 = 282 and the bottom one 8 +
  // 254 = 262.
  EXPECT_EQ(dialog->Image->BoundsRect(), (gfx::TRect{8, 8, 8 + 274, 8 + 254}));
  EXPECT_EQ(dialog->Image->Anchors(), (ui::TAnchors{ui::akLeft, ui::akTop, ui::akRight, ui::akBottom}));
  EXPECT_EQ(dialog->Image->Color(), gfx::clMoneyGreen);
  // No picture has been loaded yet, so there is nothing to save.
  EXPECT_FALSE(dialog->Save->Enabled());
  EXPECT_EQ(dialog->bReset->BoundsRect(), (gfx::TRect{308, 236, 308 + 75, 236 + 23}));
  EXPECT_TRUE(dialog->OKButton->Default());
  EXPECT_TRUE(dialog->CancelButton->Cancel());
  EXPECT_TRUE(dialog->SaveDialog->Options().Contains(ui::ofOverwritePrompt));
  EXPECT_EQ(dialog->SaveDialog->Filter(),
            u"All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
            u"Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
}

TEST_F(PictureEditorTest, EditEnablesExactlyTheAllowedButtons) {
  // One dialog serves all the rows, so each call of Edit must also switch off what the row before
  // had enabled, such as the zoom buttons between the third and fourth rows.
  TPictureEditorDialog* dialog = MakeDialog();
  using S = TDialogAllowedEditOperationsVd;
  // Reset belongs to no operation of its own: it is enabled when either shifting or zooming is
  // allowed. The other buttons each follow a single operation, with zooming covering both zoom
  // buttons.
  struct TCase {
    S Allowed;
    // Cut, Copy, Paste, Load, Save, Clear, ZoomIn, ZoomOut, Reset.
    std::vector<bool> Enabled;
  } const cases[] = {
      {S{}, {false, false, false, false, false, false, false, false, false}},
      {S{dealopShiftVd}, {false, false, false, false, false, false, false, false, true}},
      {S{dealopZoomingVd}, {false, false, false, false, false, false, true, true, true}},
      {S{dealopCutVd, dealopPasteVd, dealopSaveVd}, {true, false, true, false, true, false, false, false, false}},
      {S{dealopCopyVd, dealopLoadVd, dealopClearVd}, {false, true, false, true, false, true, false, false, false}},
  };
  for (const TCase& c : cases) {
    std::vector<bool> enabled;
    // The states are read while the dialog is open, and the buttons are listed in the column order
    // of the table so that the two vectors can be compared whole.
    H.OnIdle([&] {
      for (ui::TButton* b : {dialog->bCut, dialog->bCopy, dialog->bPaste, dialog->Load, dialog->Save, dialog->Clear,
                             dialog->bZoomIn, dialog->bZoomOut, dialog->bReset})
        enabled.push_back(b->Enabled());
      ClickButton(dialog->CancelButton);
    });
    // The picture is not empty because Save and Clear also depend on there being one, whatever the
    // allowed operations say.
    auto picture = PictureOf(4, 4);
    EXPECT_FALSE(dialog->Edit(picture.get(), c.Allowed));
    EXPECT_EQ(enabled, c.Enabled);
  }
}

TEST_F(PictureEditorTest, TheHookMakesOneDialogAndAnswersWhetherThePictureWasAccepted) {
  ASSERT_NE(EditPictureHookVd, nullptr);
  ASSERT_EQ(PictureEditorDialogClassVd, TPictureEditorDialog::StaticClass());
  auto picture = PictureOf(20, 10);
  TPictureEditorDialog* shown = nullptr;
  H.OnIdle([&] {
    // The hook creates the dialog itself and does not hand it out, so the test finds it as the
    // active form.
    shown = dynamic_cast<TPictureEditorDialog*>(ui::Screen()->ActiveForm());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Image->Picture()->Width(), 20);
    // Changing the dialog's picture before cancelling shows that the editor works on its own copy:
    // the caller's width stays 20 although the dialog's is 7.
    shown->Image->Picture()->SetGraphic(SolidBitmap(7, 3).get());
    ClickButton(shown->CancelButton);
  });
  EXPECT_FALSE(EditPictureHookVd(picture.get()));
  EXPECT_EQ(picture->Width(), 20) << "cancel leaves the caller's picture alone";
  ASSERT_NE(shown, nullptr);
  // The application owns the dialog, so it stays alive between calls and is not freed here.
  EXPECT_EQ(shown->Owner(), ui::Application());

  H.OnIdle([&] {
    EXPECT_EQ(ui::Screen()->ActiveForm(), shown) << "the same dialog serves every call";
    shown->Image->Picture()->SetGraphic(SolidBitmap(7, 3).get());
    ClickButton(shown->OKButton);
  });
  EXPECT_TRUE(EditPictureHookVd(picture.get()));
  EXPECT_EQ(picture->Width(), 7);
  // Two different graphic objects, so a later change in the reused dialog cannot reach a picture
  // that was already handed back.
  EXPECT_NE(picture->Graphic(), shown->Image->Picture()->Graphic()) << "the caller gets a copy";
}

TEST_F(PictureEditorTest, LoadingEnablesSaveAndClearAndAFileThatIsNoPictureKeepsThePrevious) {
  TempDir dir;
  SolidBitmap(30, 15)->SaveToFile(dir.File("in.bmp"));
  // The names carry picture extensions but the contents do not match, so the failure has to come
  // from reading the data and not from the choice of a graphic class.
  dir.Write("text.bmp", "not a picture");
  dir.Write("drawing.emf", "not one either");
  TPictureEditorDialog* dialog = MakeDialog();
  // Brings the dialog into the state without a picture, from which the enabling of both buttons
  // can be observed.
  dialog->ClearClick(nullptr);
  EXPECT_FALSE(dialog->Save->Enabled());
  EXPECT_FALSE(dialog->Clear->Enabled());
  // Answers are queued before the click that opens the file dialog. A code of 0 stands for a
  // cancelled dialog, 1 for an accepted one with the given file name.
  H.AnswerNext({0, {}});
  dialog->LoadClick(nullptr);
  EXPECT_FALSE(dialog->Save->Enabled()) << "still nothing to save";

  H.AnswerNext({1, dir.File("in.bmp")});
  dialog->LoadClick(nullptr);
  EXPECT_EQ(dialog->Image->Picture()->Width(), 30);
  EXPECT_TRUE(dialog->Save->Enabled());
  EXPECT_TRUE(dialog->Clear->Enabled());

  for (const char* name : {"text.bmp", "drawing.emf"}) {
    H.AnswerNext({1, dir.File(name)});
    EXPECT_THROW(dialog->LoadClick(nullptr), gfx::EInvalidGraphic) << name;
    // The old picture is given up only after a successful load, so a failed one leaves the width
    // at 30.
    EXPECT_EQ(dialog->Image->Picture()->Width(), 30) << name;
  }
}

TEST_F(PictureEditorTest, SaveOffersTheGraphicsOwnKindAndWritesAFileThatLoadsBack) {
  TempDir dir;
  TPictureEditorDialog* dialog = MakeDialog();
  // With no graphic the handler returns before it opens the file dialog, so the list of shown
  // dialogs stays empty.
  dialog->SaveClick(nullptr);
  EXPECT_EQ(H.Dialogs().size(), 0u) << "nothing to save asks nothing";

  dialog->Image->Picture()->SetGraphic(SolidBitmap(12, 8).get());
  // The name has no extension. The default extension set from the graphic's class completes it,
  // which is why the picture is read back from out.bmp.
  H.AnswerNext({1, dir.File("out")});
  dialog->SaveClick(nullptr);
  EXPECT_EQ(dialog->SaveDialog->DefaultExt(), gfx::GraphicExtension(gfx::TBitmap::StaticClass()));
  EXPECT_EQ(dialog->SaveDialog->Filter(), gfx::GraphicFilter(gfx::TBitmap::StaticClass()));
  // Checks the filter the dialog was really shown with, which requires it to be set before the
  // dialog opens.
  EXPECT_EQ(H.Dialogs().back().Filter, gfx::GraphicFilter(gfx::TBitmap::StaticClass()));
  auto saved = rtl::Owned<gfx::TPicture>(rtl::Create<gfx::TPicture>());
  saved->LoadFromFile(dir.File("out.bmp"));
  EXPECT_EQ(saved->Width(), 12);
  EXPECT_EQ(saved->Height(), 8);
}

TEST_F(PictureEditorTest, ZoomStepsByTenStopsAtZeroAndResetReturnsToTheStart) {
  TPictureEditorDialog* dialog = MakeDialog();
  TDBImageVd* image = dialog->Image;
  dialog->bZoomInClick(nullptr);
  // The zoom starts at 100 percent, so one step gives 110.
  EXPECT_EQ(image->Zoom(), 110);
  EXPECT_TRUE(image->ZoomIsTemporary());
  // From 5 a full step down would give -5; the result is held at 0.
  image->SetZoom(5);
  dialog->bZoomOutClick(nullptr);
  EXPECT_EQ(image->Zoom(), 0);
  // Moves the image so that Reset has a position to undo as well as a zoom.
  image->TemporaryMoveImageTo({4, 9});
  dialog->bResetClick(nullptr);
  EXPECT_EQ(image->Zoom(), 100);
  EXPECT_EQ(image->ImagePos(), (ui::TPoint{0, 0}));
}

TEST_F(PictureEditorTest, CutCopyAndPasteGoThroughTheClipboard) {
  TPictureEditorDialog* dialog = MakeDialog();
  TDBImageVd* image = dialog->Image;
  image->Picture()->SetGraphic(SolidBitmap(9, 4).get());
  // Emptied first, so that the bitmap format found next can only come from Copy.
  ui::Clipboard()->Clear();
  dialog->bCopyClick(nullptr);
  EXPECT_TRUE(ui::Clipboard()->HasFormat(win::CF_BITMAP));
  dialog->bCutClick(nullptr);
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
  // Cut has emptied the image, so the 9 by 4 picture can only return from the clipboard.
  dialog->bPasteClick(nullptr);
  EXPECT_EQ(image->Picture()->Width(), 9);
  EXPECT_EQ(image->Picture()->Height(), 4);
}

TEST_F(PictureEditorTest, CaptionsComeFromTheTextsAgainAfterASettingChange) {
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  TPictureEditorDialog* dialog = MakeDialog();
  EXPECT_EQ(dialog->Caption(), texts->PictureEditorDialog_Caption());
  EXPECT_EQ(dialog->Load->Caption(), texts->PictureEditorDialog_Load());
  EXPECT_EQ(dialog->bZoomOut->Caption(), texts->PictureEditorDialog_ZoomOut());
  EXPECT_EQ(dialog->bReset->Caption(), texts->PictureEditorDialog_Reset());

  // The texts object is shared by the whole program, so both values are kept and written back at
  // the end of the test.
  const String load = texts->PictureEditorDialog_Load();
  const String reset = texts->PictureEditorDialog_Reset();
  texts->SetPictureEditorDialog_Load(u"Laden...");
  texts->SetPictureEditorDialog_Reset(u"Zurück");
  // The dialog reads its captions again when this message arrives, so the new texts must be set
  // before it is sent.
  dialog->Perform(win::WM_SETTINGCHANGE, 0, 0);
  EXPECT_EQ(dialog->Load->Caption(), u"Laden...");
  EXPECT_EQ(dialog->bReset->Caption(), u"Zurück");
  EXPECT_EQ(dialog->OKButton->Caption(), u"OK");
  EXPECT_EQ(dialog->CancelButton->Caption(), u"Cancel");
  texts->SetPictureEditorDialog_Load(load);
  texts->SetPictureEditorDialog_Reset(reset);
}

TEST_F(PictureEditorTest, TheImagesEllipsisButtonOpensTheEditorAndStoresTheAcceptedPicture) {
  TProbeImage* image = MakeBound();
  image->EditButton()->SetVisible(true);
  image->EditButton()->SetStyle(ebsEllipsisVd);
  image->EditButton()->SetWidth(15);
  H.OnIdle([&] {
    auto* dialog = dynamic_cast<TPictureEditorDialog*>(ui::Screen()->ActiveForm());
    ASSERT_NE(dialog, nullptr);
    // The editor opens on the picture of the current record, which is 20 wide.
    EXPECT_EQ(dialog->Image->Picture()->Width(), 20);
    dialog->Image->Picture()->SetGraphic(SolidBitmap(6, 5, gfx::clGreen).get());
    ClickButton(dialog->OKButton);
  });
  H.Click(At(image->EditButtonControl(), 3, 3));
  EXPECT_EQ(image->Picture()->Width(), 6);
  // Accepting the dialog only puts the data set into edit mode; the new picture reaches the stored
  // field with Post.
  EXPECT_EQ(DataSet->State(), db::dsEdit);
  DataSet->Post();
  ASSERT_NE(StoredBitmap(), nullptr);
  EXPECT_EQ(StoredBitmap()->Width(), 6);
  EXPECT_EQ(StoredBitmap()->Height(), 5);

  // Without the hook the click does nothing.
  const TEditPictureHookVd hook = EditPictureHookVd;
  EditPictureHookVd = nullptr;
  H.Click(At(image->EditButtonControl(), 3, 3));
  // The hook is a global that other tests call, so it is put back right after the click.
  EditPictureHookVd = hook;
  EXPECT_EQ(image->Picture()->Width(), 6);
}

}  // namespace
