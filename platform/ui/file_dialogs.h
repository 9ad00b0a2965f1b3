#pragma once
// Open and save dialogs. Execute asks the window system (win::AskDialog) with Kind
// "OpenDialog" or "SaveDialog": the headless back end answers from the test's script
// (TDialogAnswer{1, name} accepts a name, Result 0 cancels); a back end with dialogs of
// its own shows them. When nothing answers, Execute answers false, as a cancelled
// dialog does.
//
// What the back end is told: Caption = Title (empty: the back end's own "Open" / "Save
// As"), FileName, Filter, FilterIndex, InitialDir, and Flags = the options as bits (bit
// n for the option of value n); an answer's FilterIndex, when given, becomes
// FilterIndex. The checks the classic dialog makes before it closes are made
// here after the answer: a missing file (ofFileMustExist) or folder (ofPathMustExist)
// is reported in a message box and the dialog is asked again; an existing file with
// ofOverwritePrompt asks "... already exists. Do you want to replace it?" and a No asks
// the dialog again. A name the back end's own dialog checked (the answer's Checked) is
// not checked again.

#include "platform/rtl/component.h"
#include "platform/rtl/set.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/control_types.h"

namespace ui {

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden
};
using TOpenOptions = rtl::Set<TOpenOption>;

class TCommonDialog : public rtl::TComponent {
  RTL_CLASS(TCommonDialog, rtl::TComponent)
 public:
  explicit TCommonDialog(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  virtual bool Execute() = 0;
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }
  const TNotifyEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent Value) { FOnClose = std::move(Value); }

 protected:
  void DoShow();
  void DoClose();

 private:
  int FHelpContext = 0;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnClose;
};

class TOpenDialog : public TCommonDialog {
  RTL_CLASS(TOpenDialog, TCommonDialog)
 public:
  explicit TOpenDialog(rtl::TComponent* AOwner);
  void Destroy() override;
  bool Execute() override;

  const String& FileName() const { return FFileName; }
  void SetFileName(const String& Value) { FFileName = Value; }
  // The chosen names; one unless the back end answers several (one per line) with
  // ofAllowMultiSelect.
  rtl::TStrings* Files() const { return FFiles.get(); }
  // "Description|*.ext|Description|*.a;*.b".
  const String& Filter() const { return FFilter; }
  void SetFilter(const String& Value) { FFilter = Value; }
  // 1-based, as the classic dialog counts.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int Value) { FFilterIndex = Value; }
  // Added (after a dot) to a chosen name without an extension.
  const String& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const String& Value) { FDefaultExt = Value; }
  const String& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const String& Value) { FInitialDir = Value; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions Value) { FOptions = Value; }

 protected:
  // "OpenDialog" or "SaveDialog".
  virtual String DialogKind() const { return u"OpenDialog"; }
  // The caption of the checks' message boxes when Title is empty.
  virtual String DefaultTitle() const { return u"Open"; }
  // Answers whether the chosen name may be taken; false asks the dialog again.
  virtual bool AcceptFileName(const String& Name);

 private:
  String WithDefaultExt(const String& Name) const;

  String FFileName;
  rtl::Owned<rtl::TStringList> FFiles;
  String FFilter;
  int FFilterIndex = 1;
  String FDefaultExt;
  String FInitialDir;
  String FTitle;
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
  RTL_CLASS(TSaveDialog, TOpenDialog)
 public:
  explicit TSaveDialog(rtl::TComponent* AOwner) : TOpenDialog(AOwner) {}

 protected:
  String DialogKind() const override { return u"SaveDialog"; }
  String DefaultTitle() const override { return u"Save As"; }
  bool AcceptFileName(const String& Name) override;
};

// The picture dialogs: the filter of every registered graphic kind and their own titles.
class TOpenPictureDialog : public TOpenDialog {
  RTL_CLASS(TOpenPictureDialog, TOpenDialog)
 public:
  explicit TOpenPictureDialog(rtl::TComponent* AOwner);
};

class TSavePictureDialog : public TSaveDialog {
  RTL_CLASS(TSavePictureDialog, TSaveDialog)
 public:
  explicit TSavePictureDialog(rtl::TComponent* AOwner);
};

}  // namespace ui
