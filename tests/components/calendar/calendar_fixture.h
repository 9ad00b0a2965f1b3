#pragma once
// The calendar tests' picker: on a shown form, its views and animation surface placed
// where the picker's layout will put them, the classic look with fixed colours, the US
// formats with Monday as the first weekday, and a clock that moves on every read so the
// animations end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/calendar/calendar_picker.h"
#include "components/calendar/calendar_views.h"
#include "components/calendar/image_transformator.h"
#include "components/calendar/time_calendar_view.h"
#include "components/tools/vd_manager.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"
#include "platform/win/messages.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

constexpr gfx::TColor kCalWindow = gfx::RGB(250, 250, 250);
constexpr gfx::TColor kCalText = gfx::RGB(10, 10, 10);

class CalendarTest : public TStdTest {
 protected:
  CalendarTest() {
    Style->SetEnabled(false);
    Style->SetCustom(false);
    Style->SetSystemColor(gfx::COLOR_WINDOW, kCalWindow);
    Style->SetSystemColor(gfx::COLOR_WINDOWTEXT, kCalText);
    gfx::TStyleManager::SetActiveStyle(Style);
    rtl::FormatSettings() = rtl::TFormatSettings{};
    rtl::FormatSettings().FirstDayOfWeek = 0;
    rtl::FormatSettings().LongTimeFormat = u"hh:nn:ss";
    H.Clock().SetAutoAdvance(100);
    Picker = Make<vd::TDateTimeCalendarPickerVd>(10, 10, 240, 200);
    Place(224, 140);
    // At its recommended height the picker's height animation is one short step.
    rtl::Integer w = 0, h = 0;
    Picker->CalcRecommendedSize(w, h);
    Picker->SetHeight(h);
  }
  ~CalendarTest() override {
    H.Clock().SetAutoAdvance(0);
    gfx::TStyleManager::SetActiveStyle(nullptr);
  }

  // Every view and the surface at the same place and size.
  void Place(int Width, int Height) {
    for (vd::TCustomCalendarViewVd* view : Views()) view->SetBounds(8, 26, Width, Height);
    Picker->ImageTrans()->SetBounds(8, 26, Width, Height);
  }
  std::vector<vd::TCustomCalendarViewVd*> Views() const {
    return {Picker->DecadesView(), Picker->YearsView(),   Picker->MonthsView(),
            Picker->DaysView(),    Picker->Hours24View(), Picker->Hours12View(),
            Picker->MinutesView(), Picker->SecondsView(), Picker->TimeView()};
  }

  // What painting the view (or the picker, its labels included) draws, recorded.
  std::vector<gfx::TDrawRecord> PaintRecords(ui::TWinControl* View) {
    gfx::TSurface surface{View->Width(), View->Height()};
    gfx::TDeviceContext dc{&surface};
    gfx::TDrawLog log;
    dc.SetRecorder(&log);
    auto canvas = rtl::MakeOwned<gfx::TCanvas>();
    canvas->SetHandle(&dc);
    View->HandleNeeded();
    View->PaintTo(canvas.get(), 0, 0);
    canvas->SetHandle(nullptr);
    return log.Records();
  }
  // What drawing one cell in State draws, recorded.
  std::vector<gfx::TDrawRecord> CellRecords(vd::TCustomCalendarViewVd* View, int Col, int Row,
                                            vd::TGridDrawState State) {
    gfx::TSurface surface{View->Width(), View->Height()};
    gfx::TDeviceContext dc{&surface};
    gfx::TDrawLog log;
    dc.SetRecorder(&log);
    View->HandleNeeded();
    View->UpdatePaintBuffer();
    View->Canvas()->SetHandle(&dc);
    View->DrawCell(Col, Row, View->CellRect(Col, Row), State);
    View->Canvas()->SetHandle(nullptr);
    return log.Records();
  }
  // The colour of the first fill.
  static gfx::TColor FirstFill(const std::vector<gfx::TDrawRecord>& Records) {
    for (const gfx::TDrawRecord& r : Records)
      if (r.Kind == gfx::dkFill) return static_cast<gfx::TColor>(r.Color);
    return gfx::clNone;
  }
  // The texts drawn inside a cell, joined by "|".
  static std::string TextsIn(const std::vector<gfx::TDrawRecord>& Records, const gfx::TRect& Cell) {
    std::string texts;
    for (const gfx::TDrawRecord& r : Records)
      if (r.Kind == gfx::dkText && !r.Points.empty() && r.Points[0].X >= Cell.Left && r.Points[0].X < Cell.Right &&
          r.Points[0].Y >= Cell.Top && r.Points[0].Y < Cell.Bottom)
        texts += (texts.empty() ? "" : "|") + rtl::StringToUtf8(r.Text);
    return texts;
  }
  // The colour of the first text drawn inside a cell.
  static gfx::TColor TextColourIn(const std::vector<gfx::TDrawRecord>& Records, const gfx::TRect& Cell) {
    for (const gfx::TDrawRecord& r : Records)
      if (r.Kind == gfx::dkText && !r.Points.empty() && r.Points[0].X >= Cell.Left && r.Points[0].X < Cell.Right &&
          r.Points[0].Y >= Cell.Top && r.Points[0].Y < Cell.Bottom)
        return static_cast<gfx::TColor>(r.Color);
    return gfx::clNone;
  }

  static rtl::TDateTime At(int Y, int M, int D, int Hh = 0, int Mm = 0, int Ss = 0) {
    return rtl::EncodeDateTime(static_cast<rtl::Word>(Y), static_cast<rtl::Word>(M), static_cast<rtl::Word>(D),
                               static_cast<rtl::Word>(Hh), static_cast<rtl::Word>(Mm), static_cast<rtl::Word>(Ss), 0);
  }
  static std::string Text(rtl::TDateTime Value) {
    return rtl::StringToUtf8(rtl::FormatDateTime(u"yyyy-mm-dd hh:nn:ss", Value));
  }

  std::shared_ptr<gfx::TTestStyleServices> Style = std::make_shared<gfx::TTestStyleServices>();
  rtl::TFormatSettingsSaver Settings;
  vd::TDateTimeCalendarPickerVd* Picker = nullptr;
};

}  // namespace vd_test
