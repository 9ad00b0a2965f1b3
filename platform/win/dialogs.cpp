// Message boxes and other dialogs: the back end answers when it has its own way to (the
// headless script), else the provider the framework installs shows its own modal form.

#include "platform/win/dialogs.h"

#include <utility>

#include "platform/win/internal.h"

namespace win {

std::optional<TDialogAnswer> AskDialog(const TDialogRequest& Request) {
  TWindowSystem& S = System();
  if (S.Backend) {
    if (std::optional<TDialogAnswer> Answer = S.Backend->AnswerDialog(Request)) return Answer;
  }
  // A copy: the provider runs a modal loop that may install another one.
  TDialogProvider Provider = S.DialogProvider;
  if (Provider) return Provider(Request);
  return std::nullopt;
}

int MessageBox(HWND Owner, const rtl::String& Text, const rtl::String& Caption, UINT Type) {
  TDialogRequest Request;
  Request.Owner = Owner;
  Request.Kind = u"MessageBox";
  Request.Caption = Caption;
  Request.Text = Text;
  Request.Flags = Type;
  std::optional<TDialogAnswer> Answer = AskDialog(Request);
  return Answer ? Answer->Result : 0;
}

TDialogProvider SetDialogProvider(TDialogProvider Provider) {
  return std::exchange(System().DialogProvider, std::move(Provider));
}

}  // namespace win
