#pragma once
// Message boxes at the window system's level: the back end answers when it can (the
// headless back end from the test's script); otherwise the framework's own modal form
// shows it, through the provider the framework installs.

#include <functional>

#include "platform/rtl/types.h"
#include "platform/win/backend.h"
#include "platform/win/types.h"

namespace win {

// Buttons.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
// Icons.
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Default button, modality.
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_TOPMOST = 0x00040000;
// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;

// Asks the back end, then the provider; answers the button pressed (IDOK...), 0 when
// neither can show a box.
int MessageBox(HWND Owner, const rtl::String& Text, const rtl::String& Caption, UINT Type);
// Answers any dialog the same way: the back end's answer, else the provider's; nullopt
// when neither answers.
std::optional<TDialogAnswer> AskDialog(const TDialogRequest& Request);

using TDialogProvider = std::function<std::optional<TDialogAnswer>(const TDialogRequest&)>;
TDialogProvider SetDialogProvider(TDialogProvider Provider);

}  // namespace win
