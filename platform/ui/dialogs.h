#pragma once
// Message boxes and message dialogs. Each is first offered to the window system
// (win::AskDialog: the headless back end answers from the test's script); when nothing
// answers, the framework shows its own modal form with an icon, the text and buttons.
//
// What the back end is told: Kind "MessageBox" with the MB_* flags, or Kind "MessageDlg"
// with the icon's MB_ICON* flag in the low byte and the buttons as bits from 16 on (bit
// 16 + TMsgDlgBtn); a message dialog's answer is a TModalResult.

#include <optional>
#include <vector>

#include "platform/rtl/set.h"
#include "platform/ui/forms.h"
#include "platform/win/backend.h"

namespace ui {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};
using TMsgDlgButtons = rtl::Set<TMsgDlgBtn>;
inline constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline constexpr TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// Captioned by the dialog type ("Warning", "Error", "Information", "Confirm"; the
// application's title for mtCustom). Answers the button's modal result; closing the
// dialog answers mrCancel, or mrNo when there is no Cancel button (mrOk for a lone OK).
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                        TMsgDlgBtn DefaultButton);
// The application's title as caption, OK only.
void ShowMessage(const String& Msg);

// The form MessageDlg shows when the back end does not answer: owned by the caller
// (free it after ShowModal). DefaultButton is the Enter button; the first of OK, Yes
// when not given.
TCustomForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
TCustomForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                 TMsgDlgBtn DefaultButton);

// The window-system-level message box (win::MessageBox) with the same fallback form:
// answers win::IDOK... The application's MessageBox goes through here.
int ShowMessageBox(HWND Owner, const String& Text, const String& Caption, UINT Flags);

// The dialog provider the application installs in the window system: the framework's
// own modal form for a "MessageBox" or "MessageDlg" request; nullopt for other kinds.
std::optional<win::TDialogAnswer> ShowDialogForm(const win::TDialogRequest& Request);

// The message boxes and message dialogs of the framework's own form now waiting for an
// answer, the innermost last. A box asked from a stay-on-top window (its owner, or the
// active window when it has none) is itself stay-on-top.
std::vector<HWND> OpenMessageBoxes();
// Ends the wait of one of them as if the button answering Result had been pressed; false
// when Box is not an open box.
bool CloseMessageBox(HWND Box, int Result);

}  // namespace ui
