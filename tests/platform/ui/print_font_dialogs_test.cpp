// Print and font dialogs: what the back end is told, what an accepting answer changes,
// and that a cancel or an unreadable answer changes nothing.

#include "platform/ui/print_font_dialogs.h"

#include "platform/rtl/exceptions.h"
#include "platform/win/dialogs.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;

// Runs the font and print dialogs against scripted answers: a test queues an answer, calls
// Execute, then checks the request the back end recorded and the dialog's properties. The answer
// must be queued before the Execute that takes it. Its result code decides acceptance, and its
// text carries the new values as comma-separated fields.
class PrintFontDialogsTest : public TAppTest {};

TEST_F(PrintFontDialogsTest, TheFontDialogOffersTheFontAsTextAndTakesTheAnswer) {
  auto* Dialog = rtl::Create<TFontDialog>(Owner);
  Dialog->Font()->SetName(u"Courier New");
  Dialog->Font()->SetSize(8);
  Dialog->Font()->SetStyle(gfx::TFontStyles{gfx::fsBold, gfx::fsItalic});
  int Shown = 0;
  Dialog->SetOnShow([&](TObject*) { ++Shown; });
  Dialog->SetOnClose([&](TObject*) { ++Shown; });

  H.AnswerNext(win::TDialogAnswer{1, u"Times, New, 12, US"});
  EXPECT_TRUE(Dialog->Execute());
  ASSERT_EQ(H.Dialogs().size(), 1u);
  EXPECT_EQ(H.Dialogs()[0].Kind, u"FontDialog");
  EXPECT_EQ(H.Dialogs()[0].FileName, u"Courier New,8,BI");
  // The last two commas separate size and styles, and whatever stands before them is the name:
  // "Times, New, 12, US" gives "Times, New", 12 and US. Blanks around the fields do no harm.
  EXPECT_EQ(Dialog->Font()->Name(), u"Times, New") << "a name may hold commas";
  EXPECT_EQ(Dialog->Font()->Size(), 12);
  EXPECT_EQ(Dialog->Font()->Style(), (gfx::TFontStyles{gfx::fsUnderline, gfx::fsStrikeOut}));
  EXPECT_EQ(Shown, 2);

  struct TCase {
    int Result;
    const char16_t* Answer;
    bool Accepted;
    bool Raises;
  };
  // Results 0 and IDCANCEL refuse even a readable text, and an accepted empty text keeps the font.
  // The others raise: a size that is no number or zero, an unknown style letter, an empty name,
  // missing fields.
  const TCase Cases[] = {
      {0, u"Arial,10,", false, false}, {win::IDCANCEL, u"Arial,10,", false, false},
      {1, u"", true, false},           {1, u"Arial,ten,B", true, true},
      {1, u"Arial,10,X", true, true},  {1, u",10,B", true, true},
      {1, u"Arial", true, true},       {1, u"Arial,0,", true, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(rtl::StringToUtf8(C.Answer));
    H.AnswerNext(win::TDialogAnswer{C.Result, C.Answer});
    if (C.Raises)
      EXPECT_THROW(Dialog->Execute(), rtl::EConvertError);
    else
      EXPECT_EQ(Dialog->Execute(), C.Accepted);
    // The cases share one dialog, so a partial change, such as taking "Arial" before "ten" fails,
    // would show here.
    EXPECT_EQ(FontToDialogText(Dialog->Font()), u"Times, New,12,US") << "the font is unchanged";
  }
}

TEST_F(PrintFontDialogsTest, ThePrintDialogTellsTheRangeAndTakesTheChosenCopiesAndPages) {
  auto* Dialog = rtl::Create<TPrintDialog>(Owner);
  Dialog->SetMinPage(1);
  Dialog->SetMaxPage(9);
  Dialog->SetFromPage(1);
  Dialog->SetToPage(9);
  Dialog->SetCopies(1);

  H.AnswerNext(win::TDialogAnswer{1, {}});
  EXPECT_TRUE(Dialog->Execute());
  ASSERT_EQ(H.Dialogs().size(), 1u);
  EXPECT_EQ(H.Dialogs()[0].Kind, u"PrintDialog");
  EXPECT_EQ(H.Dialogs()[0].Text, u"1-9");
  EXPECT_EQ(H.Dialogs()[0].Caption, u"1-9");
  EXPECT_EQ(H.Dialogs()[0].Flags, 1u);
  EXPECT_EQ(Dialog->PrintRange(), prAllPages);

  // The fields are copies, first page and last page; naming pages also turns the range from
  // prAllPages to prPageNums.
  H.AnswerNext(win::TDialogAnswer{1, u"2,3,4"});
  EXPECT_TRUE(Dialog->Execute());
  EXPECT_EQ(Dialog->Copies(), 2);
  EXPECT_EQ(Dialog->FromPage(), 3);
  EXPECT_EQ(Dialog->ToPage(), 4);
  EXPECT_EQ(Dialog->PrintRange(), prPageNums);

  H.AnswerNext(win::TDialogAnswer{0, u"5,1,1"});
  EXPECT_FALSE(Dialog->Execute());
  H.AnswerNext(win::TDialogAnswer{1, u"5,x"});
  EXPECT_THROW(Dialog->Execute(), rtl::EConvertError);
  // The 5 before the unreadable field was not kept: copies are still 2 from the last accepted
  // answer.
  EXPECT_EQ(Dialog->Copies(), 2);
  EXPECT_EQ(Dialog->FromPage(), 3);
}

}  // namespace
