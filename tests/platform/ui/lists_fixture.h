#pragma once
// The fixture of the list, combo box, spin edit and page control tests: a shown form
// (so keys reach its focused control through the application's loop) and helpers that
// place controls on it and point at their items.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/rtl/numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/platform/ui/app_fixture.h"

class TListsTest : public TAppTest {
 protected:
  TListsTest() {
    Form = MakeForm(100, 100, 400, 300);
    Form->Show();
  }

  template <class T>
  T* Make(int Left, int Top, int Width, int Height, ui::TWinControl* Parent = nullptr) {
    T* control = rtl::Create<T>(Owner);
    control->SetParent(Parent != nullptr ? Parent : Form);
    control->SetBounds(Left, Top, Width, Height);
    return control;
  }

  // Appends "<Name>" to Events each time the event fires.
  ui::TNotifyEvent Record(const char* Name) {
    return [this, Name](rtl::TObject*) { Events.push_back(Name); };
  }

  static std::vector<std::string> Lines(rtl::TStrings* Strings) {
    std::vector<std::string> Result;
    for (int I = 0; I < Strings->Count(); ++I) Result.push_back(rtl::StringToUtf8(Strings->Strings(I)));
    return Result;
  }

  static void AddLines(rtl::TStrings* Strings, std::initializer_list<const char16_t*> Texts) {
    for (const char16_t* Text : Texts) Strings->Add(Text);
  }

  // Objects carry integer ids, as the program's lists do.
  static rtl::TObject* Id(std::intptr_t Value) { return reinterpret_cast<rtl::TObject*>(Value); }
  static std::intptr_t IdOf(rtl::TObject* Object) { return reinterpret_cast<std::intptr_t>(Object); }

  static win::DWORD ExStyleOf(win::HWND Wnd) {
    return static_cast<win::DWORD>(win::GetWindowLongPtr(Wnd, win::GWL_EXSTYLE));
  }

  ui::TForm* Form = nullptr;
  std::vector<std::string> Events;
};
