#pragma once
// The fixture of the edit and memo tests: a shown form that records the notifications
// its child windows send it (WM_COMMAND), edits on it counting their OnChange, and the
// clipboard read and written as text.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/rtl/utf.h"
#include "platform/ui/edit.h"
#include "platform/ui/forms.h"
#include "platform/win/clipboard.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "tests/platform/ui/app_fixture.h"

namespace edit_test {

class TNotifyForm : public ui::TForm {
 public:
  explicit TNotifyForm(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  // The notification codes heard from child windows, in order.
  std::vector<win::WORD> Notifications;
  int Heard(win::WORD Code) const {
    return static_cast<int>(std::count(Notifications.begin(), Notifications.end(), Code));
  }
  void Dispatch(ui::TMessage& Message) override {
    if (Message.Msg == win::WM_COMMAND && Message.LParam != 0) Notifications.push_back(Message.WParamHi());
    ui::TForm::Dispatch(Message);
  }
};

class TEditTest : public TAppTest {
 protected:
  void SetUp() override {
    // The application's loop gives key messages to the focused control first.
    ui::Application()->Handle();
    Form = MakeForm<TNotifyForm>(100, 100, 400, 300);
    Form->Show();
  }

  // An edit (or memo) on the form, its OnChange counted in Changes.
  template <class T = ui::TEdit>
  T* MakeEdit(int Left = 10, int Top = 10, int Width = 121, int Height = 21) {
    T* edit = rtl::Create<T>(Form);
    edit->SetBounds(Left, Top, Width, Height);
    edit->SetParent(Form);
    edit->SetOnChange([this](rtl::TObject*) { ++Changes; });
    return edit;
  }

  // Focuses the edit and types into it.
  void TypeInto(ui::TWinControl* Edit, const rtl::String& Text) {
    Edit->SetFocus();
    H.Type(Text);
  }

  static win::DWORD Style(ui::TWinControl* Control) {
    return static_cast<win::DWORD>(win::GetWindowLongPtr(Control->Handle(), win::GWL_STYLE));
  }

  static rtl::String ClipboardText() {
    rtl::String S;
    if (!win::OpenClipboard(0)) return S;
    if (win::HANDLE Data = win::GetClipboardData(win::CF_UNICODETEXT)) {
      S = static_cast<const char16_t*>(win::GlobalLock(Data));
      win::GlobalUnlock(Data);
    }
    win::CloseClipboard();
    return S;
  }

  static void SetClipboard(win::UINT Format, const void* Bytes, std::size_t Size) {
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    win::HGLOBAL Block = win::GlobalAlloc(win::GMEM_MOVEABLE, Size);
    std::copy_n(static_cast<const char*>(Bytes), Size, static_cast<char*>(win::GlobalLock(Block)));
    win::GlobalUnlock(Block);
    win::SetClipboardData(Format, Block);
    win::CloseClipboard();
  }

  static void SetClipboardText(const rtl::String& Text) {
    SetClipboard(win::CF_UNICODETEXT, Text.c_str(), (Text.size() + 1) * sizeof(char16_t));
  }

  // The selection as EM_GETSEL answers it: start, stop.
  static std::pair<int, int> Sel(ui::TControl* Edit) {
    win::DWORD Start = 0;
    win::DWORD Stop = 0;
    Edit->Perform(win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&Start), reinterpret_cast<win::LPARAM>(&Stop));
    return {static_cast<int>(Start), static_cast<int>(Stop)};
  }

  TNotifyForm* Form = nullptr;
  int Changes = 0;
};

}  // namespace edit_test
