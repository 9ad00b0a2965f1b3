#pragma once
// What the options window's tests share: the viewer tests' world (two monitors, the clock
// on Monday 2024-05-20 10:00, the clinic double with the sample data, the settings file
// in a temporary folder) and the four application objects made in start-up order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/clinic_lists.h"
#include "app/options/options.h"
#include "platform/rtl/utf.h"
#include "platform/ui/screen.h"
#include "platform/win/dialogs.h"
#include "tests/app/viewer/viewer_fixture.h"

namespace options_testing {

class OptionsTest : public viewer_testing::ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    SetKey("Options.Monitor", "0");
    SetKey("Options.Left", "100");
    SetKey("Options.Top", "100");
  }

  void TearDown() override {
    FreeOptions();
    ViewerTest::TearDown();
  }

  // The data module, the options window, the viewer and the slide list, as start-up
  // makes them; the options window stays hidden until Open.
  app::TfrmOptions* Start() {
    CreateModule();
    FOptions = rtl::Create<app::TfrmOptions>(nullptr);
    app::frmOptions = FOptions;
    CreateViewer();
    CreateSlids();
    H.Pump();
    return FOptions;
  }

  void FreeOptions() {
    rtl::Free(FOptions);
    FOptions = nullptr;
    app::frmOptions = nullptr;
  }

  // Opens the window as a double click on the tray icon does.
  void Open() {
    FOptions->actOptions()->Execute();
    H.Pump();
  }

  // The requests the double received with that method.
  std::vector<peers::ClinicRequest> Calls(const std::string& Method) const {
    std::vector<peers::ClinicRequest> calls;
    for (const peers::ClinicRequest& r : FDouble.Requests())
      if (r.Method == Method) calls.push_back(r);
    return calls;
  }

  // The message boxes shown since Mark, as "caption|text".
  std::vector<std::string> BoxesSince(std::size_t Mark) const {
    std::vector<std::string> boxes;
    for (std::size_t i = Mark; i < H.Dialogs().size(); ++i)
      boxes.push_back(rtl::StringToUtf8(H.Dialogs()[i].Caption) + "|" + rtl::StringToUtf8(H.Dialogs()[i].Text));
    return boxes;
  }

  // The lines of a list with their ids, "id text", and the ticked ids.
  static std::vector<std::string> Lines(ui::TCheckListBox* List) {
    std::vector<std::string> lines;
    for (int i = 0; i < List->Items()->Count(); ++i)
      lines.push_back(std::to_string(app::ObjectToId(List->Items()->Objects(i))) + " " +
                      rtl::StringToUtf8(List->Items()->Strings(i)));
    return lines;
  }
  static std::vector<int> Ticked(ui::TCheckListBox* List) {
    std::vector<int> ids;
    for (int i = 0; i < List->Items()->Count(); ++i)
      if (List->Checked(i)) ids.push_back(app::ObjectToId(List->Items()->Objects(i)));
    return ids;
  }
  static int IndexOfId(ui::TCheckListBox* List, int Id) {
    for (int i = 0; i < List->Items()->Count(); ++i)
      if (app::ObjectToId(List->Items()->Objects(i)) == Id) return i;
    return -1;
  }

  app::TfrmOptions* FOptions = nullptr;
};

}  // namespace options_testing
