#pragma once
// The fixture of the list, combo box, spin edit and page control tests: the standard
// controls' shown form, and helpers that fill lists and point at their items.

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
#include "tests/platform/ui/std_fixture.h"

class TListsTest : public TStdTest {
 protected:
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
};
