// Open and save dialogs through the window system's dialog requests, with the checks the
// classic dialog makes before it lets a name through.

#include "platform/ui/file_dialogs.h"

#include <optional>

#include "platform/gfx/graphic.h"
#include "platform/rtl/files.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/win/dialogs.h"
#include "platform/win/input.h"

namespace ui {

namespace {

// Runs the open and save dialogs as a loop of ask, check and ask again. Execute packs the dialog's
// settings into one request, hands it to win::AskDialog and passes each returned name through
// WithDefaultExt and then, unless the back end checked it, the virtual AcceptFileName, so a save
// dialog adds its overwrite question without a loop of its own. In that loop FFileName and FFiles
// change only once all names of an answer have passed.
win::UINT OptionFlags(TOpenOptions Options) {
  win::UINT flags = 0;
  for (int i = ofReadOnly; i <= ofForceShowHidden; ++i)
    if (Options.Contains(static_cast<TOpenOption>(i))) flags |= 1u << i;
  return flags;
}

HWND DialogOwner() { return win::GetActiveWindow(); }

}  // namespace

void TCommonDialog::DoShow() {
  if (FOnShow) FOnShow(this);
}

void TCommonDialog::DoClose() {
  if (FOnClose) FOnClose(this);
}

// --- TOpenDialog.

TOpenDialog::TOpenDialog(rtl::TComponent* AOwner) : TCommonDialog(AOwner), FFiles(rtl::MakeOwned<rtl::TStringList>()) {}

void TOpenDialog::Destroy() {
  FFiles.reset();
  TCommonDialog::Destroy();
}

String TOpenDialog::WithDefaultExt(const String& Name) const {
  // An extension the name already has wins: with DefaultExt "txt", "a.doc" stays "a.doc" and "a"
  // becomes "a.txt".
  if (FDefaultExt.empty() || !rtl::ExtractFileExt(Name).empty()) return Name;
  String ext = FDefaultExt;
  if (!ext.empty() && ext.front() == u'.') ext.erase(0, 1);
  return Name + u"." + ext;
}

bool TOpenDialog::AcceptFileName(const String& Name) {
  const String caption = FTitle.empty() ? DefaultTitle() : FTitle;
  // A bare name has no folder part, so the folder check below passes over it.
  const String dir = rtl::ExtractFileDir(Name);
  if (FOptions.Contains(ofPathMustExist) && !dir.empty() && !rtl::DirectoryExists(dir)) {
    ShowMessageBox(DialogOwner(), Name + u"\nPath does not exist.\nCheck the path and try again.", caption,
                   win::MB_OK | win::MB_ICONWARNING);
    return false;
  }
  if (FOptions.Contains(ofFileMustExist) && !rtl::FileExists(Name)) {
    ShowMessageBox(DialogOwner(), Name + u"\nFile not found.\nCheck the file name and try again.", caption,
                   win::MB_OK | win::MB_ICONWARNING);
    return false;
  }
  return true;
}

bool TOpenDialog::Execute() {
  win::TDialogRequest request;
  request.Kind = DialogKind();
  request.Caption = FTitle;
  request.FileName = FFileName;
  request.Filter = FFilter;
  request.InitialDir = FInitialDir;
  request.FilterIndex = FFilterIndex;
  request.Flags = OptionFlags(FOptions);

  DoShow();
  bool accepted = false;
  // The classic dialog stays open until a name passes its checks or the user cancels:
  // here each refused name asks the back end again.
  for (;;) {
    std::optional<win::TDialogAnswer> answer = win::AskDialog(request);
    if (!answer || answer->Result == 0 || answer->Result == win::IDCANCEL) break;
    // Taken over before the names are checked, so the choice stays even if the user cancels a
    // later round.
    if (answer->FilterIndex > 0) FFilterIndex = answer->FilterIndex;

    rtl::TStringList names;
    names.SetText(answer->FileName);
    // An answer without a name ends the dialog as a cancel does.
    if (names.Count() == 0) break;
    if (!FOptions.Contains(ofAllowMultiSelect))
      while (names.Count() > 1) names.Delete(names.Count() - 1);

    // The loop stops at the first refused name, so the names after it are not reported in the same
    // round.
    bool allPass = true;
    for (int i = 0; i < names.Count() && allPass; ++i) {
      const String name = WithDefaultExt(names.Strings(i));
      // A name the back end's dialog checked itself is not asked about twice; one the
      // default extension changed was not the name it checked.
      const bool checked = answer->Checked && name == names.Strings(i);
      names.SetStrings(i, name);
      allPass = checked || AcceptFileName(name);
    }
    if (!allPass) {
      // The next round starts from the answer as it came, without the default extension added to
      // the copies in names.
      request.FileName = answer->FileName;
      continue;
    }
    FFiles->Assign(&names);
    FFileName = names.Strings(0);
    accepted = true;
    break;
  }
  // Reached after a cancel as well as an acceptance, and after the result is stored, so an OnClose
  // handler can already read FileName and Files.
  DoClose();
  return accepted;
}

// --- TSaveDialog.

bool TSaveDialog::AcceptFileName(const String& Name) {
  // The inherited checks come first: a name they refuse never gets to the overwrite question.
  if (!TOpenDialog::AcceptFileName(Name)) return false;
  if (!Options().Contains(ofOverwritePrompt) || !rtl::FileExists(Name)) return true;
  const String caption = Title().empty() ? DefaultTitle() : Title();
  return ShowMessageBox(DialogOwner(), Name + u" already exists.\nDo you want to replace it?", caption,
                        win::MB_YESNO | win::MB_ICONWARNING) == win::IDYES;
}

// --- Picture dialogs.

TOpenPictureDialog::TOpenPictureDialog(rtl::TComponent* AOwner) : TOpenDialog(AOwner) {
  // A title that is not empty also becomes the caption of the check messages, in place of
  // DefaultTitle.
  SetTitle(u"Load Picture");
  SetFilter(gfx::GraphicFilter(gfx::TGraphic::StaticClass()));
}

TSavePictureDialog::TSavePictureDialog(rtl::TComponent* AOwner) : TSaveDialog(AOwner) {
  SetTitle(u"Save Picture As");
  SetFilter(gfx::GraphicFilter(gfx::TGraphic::StaticClass()));
}

}  // namespace ui
