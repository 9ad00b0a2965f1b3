// The image control: loading from its field, zoom and dragging, where the picture lands,
// the placeholder text, the clipboard, the context menu, files, its edit button, the
// selection's look, the empty-data box and an accepted drop-down form.

#include "components/edit/image/db_image.h"

#include <gtest/gtest.h>

#include <memory>

#include "components/base/language_consts.h"
#include "components/edit/edit_services.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "components/tools/dropdown/drop_down_form_intf.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/class_registry.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/keys.h"
#include "tests/components/edit/image/db_image_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vd;
using rtl::String;
using vd::testing::DBImageTest;
using vd::testing::SolidBitmap;
using vd::testing::TProbeImage;

// The fixture has already posted the 20 × 10 bitmap, so binding alone must bring it in here:
// nothing in the first block asks for a load.
TEST_F(DBImageTest, ABlobFieldLoadsItsPictureAndAnotherFieldNever) {
  TProbeImage* image = MakeBound();
  ASSERT_NE(image->Picture()->Graphic(), nullptr);
  EXPECT_EQ(image->Picture()->Width(), 20);
  EXPECT_EQ(image->Picture()->Height(), 10);
  EXPECT_TRUE(image->PictureLoaded());
  EXPECT_FALSE(image->IsEmpty());

  // Without AutoDisplay the picture waits for Enter, a double click or the switch.
  TProbeImage* waiting = MakeImage();
  // AutoDisplay goes off before the control is bound. Binding loads the picture at once when it is
  // on, as the first control shows, and the wait could then not be seen.
  waiting->SetAutoDisplay(false);
  waiting->SetDataSource(Source.get());
  waiting->SetDataField(u"Pic");
  EXPECT_FALSE(waiting->PictureLoaded());
  waiting->SetFocus();
  H.Press(win::VK_RETURN);
  EXPECT_EQ(waiting->Picture()->Width(), 20);
  // A refresh puts the control back to waiting, so each of the three roads (Enter, double click,
  // switching AutoDisplay on) starts from a picture that is not loaded.
  DataSet->Refresh();
  EXPECT_FALSE(waiting->PictureLoaded());
  H.DoubleClick(waiting->Handle());
  EXPECT_TRUE(waiting->PictureLoaded());
  DataSet->Refresh();
  waiting->SetAutoDisplay(true);
  EXPECT_TRUE(waiting->PictureLoaded());

  // "Name" is a string field. LoadPicture is called outright so that the missing graphic comes
  // from the kind of field and not from a load that was never tried.
  TProbeImage* byName = MakeBound(u"Name");
  byName->LoadPicture();
  EXPECT_EQ(byName->Picture()->Graphic(), nullptr);
  EXPECT_FALSE(byName->PictureLoaded());
}

// Each notch of 120 adds 10 to the zoom, so three notches take 100 to 130. The click comes first
// because it gives the control the focus, which the Escape key further down relies on.
TEST_F(DBImageTest, ThreeWheelNotchesZoomTo130AndEscResetsZoomAndPlace) {
  TProbeImage* image = MakeBound();
  H.Click(image->Handle(), gfx::TPoint{5, 5});
  ASSERT_TRUE(image->Focused());
  for (int i = 0; i < 3; ++i) H.Wheel(image->Handle(), 120);
  EXPECT_EQ(image->Zoom(), 130);
  EXPECT_TRUE(image->ZoomIsTemporary());

  // The offset is the distance dragged, not the point reached: from (10, 10) to (30, 25) gives
  // (20, 15). The next drag adds (-5, 0) to that and ends at (15, 15).
  H.Drag(image->Handle(), {10, 10}, {30, 25});
  EXPECT_EQ(image->ImagePos(), (ui::TPoint{20, 15}));
  // A second drag goes on from where the first left the picture.
  H.Drag(image->Handle(), {50, 50}, {45, 50});
  EXPECT_EQ(image->ImagePos(), (ui::TPoint{15, 15}));

  H.Press(win::VK_ESCAPE);
  EXPECT_EQ(image->Zoom(), 100);
  EXPECT_EQ(image->ImagePos(), (ui::TPoint{0, 0}));

  // ZoomAllowed holds back the wheel but not the setter: SetZoom still changes the value
  // afterwards, and a negative zoom is stored as 0.
  image->SetZoomAllowed(false);
  H.Wheel(image->Handle(), 120);
  EXPECT_EQ(image->Zoom(), 100);
  image->SetZoom(-5);
  EXPECT_EQ(image->Zoom(), 0);
}

// The expected rectangles are worked out from the client size, so they hold whatever the border
// takes. In a client of 100 × 100, the 200 × 100 picture would be fitted to 100 × 50 with its top
// at 25. In the last case 20 × 10 doubles to 40 × 20 and moves by (7, -3), which puts the right
// edge at 7 + 40 = 47 and the bottom at -3 + 20 = 17 from the unzoomed corner.
TEST_F(DBImageTest, ThePictureLandsByPlacementZoomAndOffset) {
  TProbeImage* image = MakeImage();
  const int cw = image->ClientWidth();
  const int ch = image->ClientHeight();
  struct TCase {
    int Width, Height, Zoom;
    ui::TPoint Pos;
    gfx::TRect Expected;
  } const cases[] = {
      // Smaller than the control: centred at its own size.
      {20, 10, 100, {0, 0}, {(cw - 20) / 2, (ch - 10) / 2, (cw - 20) / 2 + 20, (ch - 10) / 2 + 10}},
      // Larger: fitted, keeping its proportions.
      {200, 100, 100, {0, 0}, {0, (ch - cw / 2) / 2, cw, (ch - cw / 2) / 2 + cw / 2}},
      // Zoomed from its own corner: an off-centre picture keeps half its size.
      {20, 10, 50, {0, 0}, {(cw - 20) / 2, (ch - 10) / 2, (cw - 20) / 2 + 10, (ch - 10) / 2 + 5}},
      {20, 10, 200, {7, -3}, {(cw - 20) / 2 + 7, (ch - 10) / 2 - 3, (cw - 20) / 2 + 47, (ch - 10) / 2 + 17}},
  };
  // One control serves all the cases, so each pass sets graphic, zoom and offset anew; leaving one
  // out would carry the value of the case before into the next rectangle.
  for (const TCase& c : cases) {
    image->Picture()->SetGraphic(SolidBitmap(c.Width, c.Height).get());
    image->SetZoom(c.Zoom);
    image->TemporaryMoveImageTo(c.Pos);
    Paint(image);
    // An ASSERT rather than an EXPECT, because the next line indexes the vector and must not run
    // when nothing was blitted.
    ASSERT_EQ(Blits().size(), 1u) << c.Width << " at " << c.Zoom;
    EXPECT_EQ(Blits()[0], c.Expected) << c.Width << " at " << c.Zoom;
  }
}

// MakeImage numbers its controls from 1 within one test, hence "(Image1)". The second control
// would be Image2, but a bound control shows the label of its field instead of its own name.
TEST_F(DBImageTest, WithoutAPictureTheNameOrTheFieldsLabelIsShownInBrackets) {
  TProbeImage* image = MakeImage();
  Paint(image);
  ASSERT_EQ(Log.OfKind(gfx::dkText).size(), 1u);
  EXPECT_EQ(Log.OfKind(gfx::dkText)[0].Text, u"(Image1)");
  EXPECT_TRUE(Blits().empty());

  TProbeImage* bound = MakeBound(u"Name");
  Paint(bound);
  ASSERT_EQ(Log.OfKind(gfx::dkText).size(), 1u);
  EXPECT_EQ(Log.OfKind(gfx::dkText)[0].Text, u"(Name)");
}

TEST_F(DBImageTest, TheClipboardCarriesBitmapsAndRefusesWhatCannotBeChanged) {
  TProbeImage* image = MakeBound();
  // Text replaces what the clipboard held, so there is no bitmap to paste and the picture loaded
  // from the field has to stay.
  ui::Clipboard()->SetAsText(u"no picture");
  image->PasteFromClipboard();
  EXPECT_EQ(image->Picture()->Width(), 20) << "paste without a bitmap is ignored";

  image->CopyToClipboard();
  ASSERT_TRUE(ui::Clipboard()->HasFormat(win::CF_BITMAP));
  // A picture of another size goes in between copy and paste. Without it, 20 × 10 would be found
  // even if the paste did nothing.
  image->Picture()->SetGraphic(SolidBitmap(5, 6).get());
  image->PasteFromClipboard();
  EXPECT_EQ(image->Picture()->Width(), 20);
  EXPECT_EQ(image->Picture()->Height(), 10);

  // Cancel drops the change still pending and takes the table back to browsing. The refused cut
  // has to leave it in that state, while the allowed one further down moves it to editing.
  DataSet->Cancel();
  DataSet->SetReadOnly(true);
  image->CutToClipboard();
  EXPECT_NE(image->Picture()->Graphic(), nullptr) << "a read-only table keeps its picture";
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
  DataSet->SetReadOnly(false);
  image->CutToClipboard();
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
  EXPECT_EQ(DataSet->State(), db::dsEdit);
}

// Cut, Clear and Load follow ReadOnly alone, so they stay enabled even in the row without a
// picture. Paste also needs a bitmap on the clipboard, and Save needs only a picture, which is why
// it is the one of these five left enabled in the read-only row.
TEST_F(DBImageTest, TheMenuFollowsWhatCanBeChangedAndTheClipboard) {
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  struct TCase {
    bool ReadOnly, BitmapOnClipboard, Picture;
    bool Cut, Paste, Clear, Load, Save;
  } const cases[] = {
      {false, true, true, true, true, true, true, true},
      {false, false, true, true, false, true, true, true},
      {true, true, true, false, false, false, false, true},
      {false, true, false, true, true, true, true, false},
  };
  for (const TCase& c : cases) {
    TProbeImage* image = MakeBound();
    image->SetReadOnly(c.ReadOnly);
    if (!c.Picture) image->Picture()->SetGraphic(nullptr);
    if (c.BitmapOnClipboard)
      ui::Clipboard()->Assign(SolidBitmap(2, 2).get());
    else
      ui::Clipboard()->Clear();
    ui::TPopupMenu* menu = image->GetPopupMenu();
    ASSERT_NE(menu, nullptr);
    ui::TMenuItem* items = menu->Items();
    // Checked with an ASSERT because the loop and the lines after it fetch items by fixed index.
    // The separators sit at 4 and 7, so the commands are at 0 to 3, 5, 6 and 8.
    ASSERT_EQ(items->Count(), 9);
    const String captions[] = {texts->PictureEditorDialog_Cut(),
                               texts->PictureEditorDialog_Copy(),
                               texts->PictureEditorDialog_Paste(),
                               texts->PictureEditorDialog_Clear(),
                               u"-",
                               texts->PictureEditorDialog_Load(),
                               texts->PictureEditorDialog_Save(),
                               u"-",
                               u"Reset (Esc)"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(items->Items(i)->Caption(), captions[i]);
    EXPECT_EQ(items->Items(0)->Enabled(), c.Cut);
    EXPECT_TRUE(items->Items(1)->Enabled());
    EXPECT_EQ(items->Items(2)->Enabled(), c.Paste);
    EXPECT_EQ(items->Items(3)->Enabled(), c.Clear);
    EXPECT_EQ(items->Items(5)->Enabled(), c.Load);
    EXPECT_EQ(items->Items(6)->Enabled(), c.Save);
    // Asked again, the menu is filled anew rather than grown.
    EXPECT_EQ(image->GetPopupMenu()->Items()->Count(), 9);
    // Freed in each pass instead of being left to the form, so that the next row's control does
    // not share Source with this one.
    rtl::Free(image);
  }
}

TEST_F(DBImageTest, LoadAndSaveGoThroughTheirTitledDialogs) {
  TempDir dir;
  SolidBitmap(30, 15, gfx::clBlue)->SaveToFile(dir.File("in.bmp"));
  TProbeImage* image = MakeBound();
  // The answer is queued before the menu handler runs, because the handler shows the dialog and
  // needs its reply during the call. The leading 1 accepts the dialog; the 0 in the last step
  // cancels it.
  H.AnswerNext({1, dir.File("in.bmp")}, u"Load Picture");
  image->MenuItemLoad(nullptr);
  EXPECT_EQ(image->Picture()->Width(), 30);
  // Nothing has been posted or left at this point, so loading by itself must have written the
  // picture into the field.
  ASSERT_NE(StoredBitmap(), nullptr);
  EXPECT_EQ(StoredBitmap()->Width(), 30) << "the field takes the loaded picture";

  // A name without an extension gets the graphic's own.
  H.AnswerNext({1, dir.File("out")}, u"Save Picture As");
  image->MenuItemSave(nullptr);
  // The filter is built from the class of the graphic held now, here a bitmap, so the dialog
  // offers that class's formats.
  EXPECT_EQ(H.Dialogs().back().Filter, gfx::GraphicFilter(gfx::TBitmap::StaticClass()));
  auto saved = rtl::Owned<gfx::TPicture>(rtl::Create<gfx::TPicture>());
  saved->LoadFromFile(dir.File("out.bmp"));
  EXPECT_EQ(saved->Width(), 30);
  EXPECT_EQ(saved->Height(), 15);

  // A PNG goes into the field as a PNG and comes back from it.
  rtl::Owned<gfx::TPngImage> png(rtl::Create<gfx::TPngImage>());
  // Assign converts the bitmap, and the new size of 17 × 9 tells this picture from the 30 × 15 one
  // loaded before.
  png->Assign(SolidBitmap(17, 9).get());
  png->SaveToFile(dir.File("in.png"));
  H.AnswerNext({1, dir.File("in.png")}, u"Load Picture");
  image->MenuItemLoad(nullptr);
  DataSet->Post();
  // The cast shows that the class survived the trip through the field; the size alone would also
  // fit a picture turned into a bitmap on the way.
  ASSERT_NE(dynamic_cast<gfx::TPngImage*>(image->Picture()->Graphic()), nullptr);
  EXPECT_EQ(image->Picture()->Width(), 17);
  EXPECT_EQ(image->Picture()->Height(), 9);

  // A cancelled load changes nothing.
  H.AnswerNext({0, {}}, u"Load Picture");
  image->MenuItemLoad(nullptr);
  EXPECT_EQ(image->Picture()->Width(), 17);
}

TEST_F(DBImageTest, TheEditButtonSitsInTheTopRightCornerAndEllipsisOpensNothingWithoutAHook) {
  TProbeImage* image = MakeBound();
  image->EditButton()->SetVisible(true);
  image->EditButton()->SetWidth(15);
  TEditButtonControlVd* control = image->EditButtonControl();
  // The button keeps 2 pixels from the right and the top edge. With a client 96 wide, a button of
  // 15 would start at 79.
  EXPECT_EQ(control->Left(), image->ClientWidth() - 15 - 2);
  EXPECT_EQ(control->Top(), 2);
  EXPECT_EQ(control->Width(), 15);
  EXPECT_TRUE(image->EditButton()->DefaultAction());
  // The handler does nothing: having one assigned is what counts, not what it does.
  image->SetOnButtonClick(TButtonClickEventVd([](rtl::TObject*, bool&) {}));
  image->EditButton()->SetWidth(16);
  EXPECT_FALSE(image->EditButton()->DefaultAction()) << "a handler of its own takes the default away";
}

TEST_F(DBImageTest, TheEmptyDataBoxIsCentredAndFramedInAMixOfTextAndBackground) {
  TProbeImage* image = MakeImage();
  image->SetColor(gfx::clWhite);
  image->EmptyDataInfo()->SetText(u"none");
  ASSERT_TRUE(image->EmptyDataInfo()->Showing());
  const gfx::TRect text = image->EmptyDataInfo()->GetEmptyDataTextRect();
  const int cw = image->ClientWidth();
  const int ch = image->ClientHeight();
  EXPECT_EQ(text.Left, (cw - text.Width()) / 2);
  EXPECT_EQ(text.Top, (ch - text.Height()) / 2);
  Paint(image);
  const gfx::TRect box{text.Left - 5, text.Top - 5, text.Right + 5, text.Bottom + 5};
  // The painting may fill other areas too, so any one fill with exactly the box's bounds will do.
  bool filled = false;
  for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkFill))
    if (r.Rect == box) filled = true;
  EXPECT_TRUE(filled);
  const auto frames = Log.OfKind(gfx::dkFrame);
  ASSERT_FALSE(frames.empty());
  // The frame lies one pixel outside the filled box, 6 pixels from the text. Its colour per
  // channel is 192 + (255 - 192) × 192 / 255, about 239, or 0xEF.
  EXPECT_EQ(frames.back().Rect, (gfx::TRect{box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1}));
  // Silver text 192/255 of the way to white.
  EXPECT_EQ(frames.back().Color, 0xEFEFEFu);
}

TEST_F(DBImageTest, TheFocusedSelectionIsThemedUnderAThemeAndFramedUnderTheClassicStyle) {
  TProbeImage* image = MakeImage();
  image->SetSelectionDrawStyle(sdsThemedVd);
  image->SetFocus();
  ASSERT_TRUE(image->Focused());
  // The style that was asked for and the one in use differ here: without an active theme, themed
  // falls back to framed. The same control turns to themed below once a style is active, with no
  // setter called again.
  EXPECT_EQ(image->ActualSelectionDrawStyle(), sdsFramedVd);
  Paint(image);
  EXPECT_TRUE(Log.OfKind(gfx::dkElement).empty());
  ASSERT_FALSE(Log.OfKind(gfx::dkFrame).empty());
  EXPECT_EQ(Log.OfKind(gfx::dkFrame).back().Rect, image->ClientRect());

  gfx::TStyleManager::SetActiveStyle(std::make_shared<gfx::TTestStyleServices>());
  EXPECT_EQ(image->ActualSelectionDrawStyle(), sdsThemedVd);
  Paint(image);
  // The style is global, so it is taken back before the ASSERT, which on failure would leave the
  // test with the theme still active for the tests after it. The log already holds what was
  // painted.
  gfx::TStyleManager::SetActiveStyle(nullptr);
  ASSERT_EQ(Log.OfKind(gfx::dkElement).size(), 1u);
  EXPECT_EQ(Log.OfKind(gfx::dkElement)[0].Name, u"tlListItemSelected");
  EXPECT_EQ(Log.OfKind(gfx::dkElement)[0].Rect, image->ClientRect());
}

// A drop-down form that shows nothing and closes when told.
class TImageStandInForm : public ui::TForm, public virtual IDropDownFormVd {
  RTL_CLASS(TImageStandInForm, ui::TForm)
 public:
  explicit TImageStandInForm(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  // The control creates the form itself from its class name, so this is the test's way to reach
  // it. It is set when the form is opened, not when it is constructed.
  static inline TImageStandInForm* Last = nullptr;
  bool Execute(ui::TControl*, ui::TControl*, TDropDownAlign, TDynVarsVd*) override { return false; }
  bool ReadOnly() override { return false; }
  // Returns at once after keeping what it was handed; the form counts as open until Finish is
  // called. The test can change the parameters in between, as a user would.
  void ExecuteNomodal(const gfx::TRect&, ui::TControl*, TDropDownAlign, TDynVarsVd* DynParams,
                      TDropDownFormSysParams* SysParams, TDropDownFormCallbackProcVd CallbackProc) override {
    Last = this;
    FDynParams = DynParams;
    FSysParams = SysParams;
    FCallback = std::move(CallbackProc);
  }
  void Close() override {}
  void SetReadOnly(bool) override {}
  // Passes back the same parameter object that came in, so values written to it beforehand reach
  // the close handler. The callback is invoked as an rvalue and is to be treated as spent: call
  // this once for each opening.
  void Finish(bool Accept) { std::move(FCallback)(this, Accept, FDynParams, FSysParams); }
  TDynVarsVd* DynParams() const { return FDynParams; }

 private:
  // Both pointers are borrowed: this class never frees them, and they have to stay valid until
  // Finish has run.
  TDynVarsVd* FDynParams = nullptr;
  TDropDownFormSysParams* FSysParams = nullptr;
  TDropDownFormCallbackProcVd FCallback;
};

TEST_F(DBImageTest, AnAcceptedDropDownFormWithoutADataSetHandsItsValueOn) {
  // The edit button is given the class by name only, so the class has to be registered before the
  // click. It is unregistered at the end because the registry outlives the test.
  rtl::RegisterClass(TImageStandInForm::StaticClass());
  TProbeImage* image = MakeImage();
  image->EditButton()->SetVisible(true);
  image->EditButton()->DropDownFormParams()->SetDropDownFormClassName(u"TImageStandInForm");
  // Passing the field value gives the form a parameter at index 0. The test writes its result
  // there and the close handler reads it from the same place.
  image->EditButton()->DropDownFormParams()->SetPassParams(pspFieldValueVd);
  rtl::Variant handedOn;
  int closes = 0;
  image->SetOnCloseDropDownForm(TEditControlCloseDropDownFormEventVd(
      [&](ui::TControl*, TEditButtonVd*, bool Accept, ui::TCustomForm*, TDynVarsVd* DynParams) {
        ++closes;
        if (Accept) handedOn = DynParams->GetItem(0)->Value();
      }));
  H.Click(At(image->EditButtonControl(), 3, 3));
  TImageStandInForm* form = TImageStandInForm::Last;
  ASSERT_NE(form, nullptr);
  // The button stays down while the form is open and comes up again once Finish has reported the
  // close.
  EXPECT_TRUE(image->EditButtonControl()->AlwaysDown());
  form->DynParams()->GetItem(0)->SetValue(rtl::Variant(String(u"picked")));
  // No dataset to put in edit mode, and no error box.
  form->Finish(true);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(handedOn, rtl::Variant(String(u"picked")));
  EXPECT_FALSE(image->EditButtonControl()->AlwaysDown());
  rtl::UnRegisterClass(TImageStandInForm::StaticClass());
}

TEST_F(DBImageTest, AFailingUpdateOnExitKeepsTheFocus) {
  TProbeImage* image = MakeBound();
  auto* other = AddBox(Form, 300);
  image->SetFocus();
  // The cut leaves a change to be written on exit. It comes before the refusing handler is set, so
  // that the refusal falls on the change of focus and not on the cut.
  image->CutToClipboard();
  ASSERT_EQ(DataSet->State(), db::dsEdit);
  Field(u"Pic")->SetOnValidate([](db::TField*) { throw rtl::Exception(u"refused"); });
  String error;
  // The error raised on leaving ends up in the application's handler and not in the SetFocus call
  // below, so it is caught here for the check.
  ui::Application()->SetOnException([&](rtl::TObject*, const rtl::Exception& E) { error = E.Message(); });
  other->SetFocus();
  EXPECT_EQ(error, u"refused");
  EXPECT_TRUE(image->Focused());
  // The handler goes before the cancel, so that nothing done to the field from here on can raise
  // again.
  Field(u"Pic")->SetOnValidate(nullptr);
  DataSet->Cancel();
}

}  // namespace
