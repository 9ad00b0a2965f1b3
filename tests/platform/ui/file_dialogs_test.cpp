// Open and save dialogs: what the back end is asked, what its answer gives, and the
// checks made before a name is taken (missing files and folders, the overwrite prompt).

#include "platform/ui/file_dialogs.h"

#include "platform/gfx/bitmap.h"
#include "platform/win/dialogs.h"
#include "tests/platform/ui/app_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace ui;

// Queues answers for the dialog back end, runs each dialog against them, then reads back the
// dialog's properties and the requests the back end recorded. Answers have to be queued before
// Execute, which uses them up in order. File dialogs and message boxes are recorded in one list,
// so an index into it also shows the order of asking. Names point into a temporary folder, so the
// existence checks meet files a test really wrote.
class FileDialogsTest : public TAppTest {
 protected:
  win::TDialogAnswer Accept(const rtl::String& Name) { return win::TDialogAnswer{1, Name}; }
  TempDir Dir;
};

TEST_F(FileDialogsTest, AnOpenDialogAsksTheBackEndAndTakesTheAnsweredName) {
  auto* dialog = rtl::Create<TOpenDialog>(Owner);
  dialog->SetTitle(u"Open text");
  dialog->SetFilter(u"Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");
  dialog->SetInitialDir(Dir.Path());
  dialog->SetFileName(u"start.rtf");
  // Adding to the current set keeps the defaults; the ofHideReadOnly check at the end depends on
  // that.
  dialog->SetOptions(dialog->Options() + TOpenOptions{ofReadOnly});
  H.AnswerNext(Accept(Dir.File("notes.rtf")));

  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName(), Dir.File("notes.rtf"));
  ASSERT_EQ(dialog->Files()->Count(), 1);
  EXPECT_EQ(dialog->Files()->Strings(0), Dir.File("notes.rtf"));
  ASSERT_EQ(H.Dialogs().size(), 1u);
  const win::TDialogRequest& asked = H.Dialogs()[0];
  EXPECT_EQ(asked.Kind, u"OpenDialog");
  EXPECT_EQ(asked.Caption, u"Open text");
  EXPECT_EQ(asked.FileName, u"start.rtf");
  EXPECT_EQ(asked.Filter, u"Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");
  EXPECT_EQ(asked.InitialDir, Dir.Path());
  // An option's ordinal is its bit number in Flags.
  EXPECT_NE(asked.Flags & (1u << ofReadOnly), 0u);
  EXPECT_NE(asked.Flags & (1u << ofHideReadOnly), 0u);
}

TEST_F(FileDialogsTest, ACancelledDialogKeepsTheOldName) {
  auto* dialog = rtl::Create<TSaveDialog>(Owner);
  dialog->SetFileName(u"old.txt");
  // The result 0 cancels even though a name comes with it, so that name has to be dropped.
  H.AnswerNext(win::TDialogAnswer{0, u"ignored.txt"});
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->FileName(), u"old.txt");
  EXPECT_EQ(H.Dialogs()[0].Kind, u"SaveDialog");
}

TEST_F(FileDialogsTest, TheDefaultExtensionIsAddedOnlyToANameWithoutOne) {
  auto* dialog = rtl::Create<TSaveDialog>(Owner);
  dialog->SetDefaultExt(u"rtf");
  struct Case {
    const char* Answer;
    const char* Expected;
  };
  // The same dialog runs twice: "letter" gains ".rtf", while "letter.txt" keeps its own extension
  // despite the default.
  for (const Case& c : {Case{"letter", "letter.rtf"}, Case{"letter.txt", "letter.txt"}}) {
    H.AnswerNext(Accept(Dir.File(c.Answer)));
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), Dir.File(c.Expected));
  }
}

TEST_F(FileDialogsTest, OverwritePromptAsksBeforeReplacingAnExistingFile) {
  Dir.Write("taken.txt", "x");
  auto* dialog = rtl::Create<TSaveDialog>(Owner);
  dialog->SetOptions(dialog->Options() + TOpenOptions{ofOverwritePrompt});

  // No: the dialog is asked again, and the second name (a new file) needs no question.
  H.AnswerNext(Accept(Dir.File("taken.txt")));
  H.AnswerNextMessageBox(win::IDNO, u"already exists");
  H.AnswerNext(Accept(Dir.File("fresh.txt")));
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName(), Dir.File("fresh.txt"));
  // Three requests: the file dialog, the question, and the file dialog again after No.
  ASSERT_EQ(H.Dialogs().size(), 3u);
  EXPECT_EQ(H.Dialogs()[1].Text, Dir.File("taken.txt") + u" already exists.\nDo you want to replace it?");
  EXPECT_EQ(H.Dialogs()[1].Flags, win::MB_YESNO | win::MB_ICONWARNING);
  // The refused name is what the second dialog starts from.
  EXPECT_EQ(H.Dialogs()[2].FileName, Dir.File("taken.txt"));

  // Yes takes the existing name.
  H.AnswerNext(Accept(Dir.File("taken.txt")));
  H.AnswerNextMessageBox(win::IDYES, u"already exists");
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName(), Dir.File("taken.txt"));
  // Nothing left over proves that the question was asked this time too.
  EXPECT_EQ(H.AnswersLeft(), 0u);
}

TEST_F(FileDialogsTest, WithoutOverwritePromptAnExistingFileIsTakenSilently) {
  Dir.Write("taken.txt", "x");
  auto* dialog = rtl::Create<TSaveDialog>(Owner);
  H.AnswerNext(Accept(Dir.File("taken.txt")));
  EXPECT_TRUE(dialog->Execute());
  // A single request means no message box followed the file dialog.
  EXPECT_EQ(H.Dialogs().size(), 1u);
}

TEST_F(FileDialogsTest, MissingFilesAndFoldersAreReportedAndTheDialogAskedAgain) {
  Dir.Write("here.txt", "x");
  struct Case {
    TOpenOption Option;
    std::string Missing;
    const char16_t* Report;
  };
  // The first name lacks only the file, the second its folder as well, since nothing creates
  // "nofolder".
  const Case cases[] = {{ofFileMustExist, "gone.txt", u"File not found."},
                        {ofPathMustExist, "nofolder/a.txt", u"Path does not exist."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Missing);
    auto* dialog = rtl::Create<TOpenDialog>(Owner);
    // This replaces the whole set, so each case runs with its one option alone.
    dialog->SetOptions(TOpenOptions{c.Option});
    H.AnswerNext(Accept(Dir.File(c.Missing)));
    H.AnswerNextMessageBox(win::IDOK, c.Report);
    H.AnswerNext(Accept(Dir.File("here.txt")));
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), Dir.File("here.txt"));
    // Had the missing name been accepted, two of the three queued answers would remain.
    EXPECT_EQ(H.AnswersLeft(), 0u);
  }
}

TEST_F(FileDialogsTest, PictureDialogsCarryTheirTitlesAndTheGraphicFilter) {
  auto* open = rtl::Create<TOpenPictureDialog>(Owner);
  auto* save = rtl::Create<TSavePictureDialog>(Owner);
  EXPECT_EQ(open->Title(), u"Load Picture");
  EXPECT_EQ(save->Title(), u"Save Picture As");
  const rtl::String filter = gfx::GraphicFilter(gfx::TGraphic::StaticClass());
  // Without this, two empty filters would compare equal below and prove nothing.
  EXPECT_FALSE(filter.empty());
  EXPECT_EQ(open->Filter(), filter);
  EXPECT_EQ(save->Filter(), filter);
  EXPECT_NE(filter.find(u"*.bmp"), rtl::String::npos);
}

}  // namespace
