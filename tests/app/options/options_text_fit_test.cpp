// The options window's texts with the real text engine and fonts: every caption the
// operator can see is drawn whole, none cut by its control's edge, the window's edge, a
// tab's edge or a control standing over it.
#include <cairo.h>

#include <algorithm>
#include <map>

#include "platform/gfx/text_engine.h"
#include "tests/app/options/options_fixture.h"

namespace options_testing {
namespace {

// The real engine, which also hears where each run lands and how much of the image the
// drawing may touch there (both in the coordinates of the image drawn on).
class TClipRecordingEngine : public gfx::TTextEngine {
 public:
  struct TRun {
    rtl::String Text;
    double Left, Top, Right, Bottom;
    double ClipLeft, ClipTop, ClipRight, ClipBottom;
  };
  std::vector<TRun> Runs;

  gfx::TTextMetric Metrics(const gfx::TFontDescription& Font) override { return Real().Metrics(Font); }
  rtl::Integer Measure(const gfx::TFontDescription& Font, std::u16string_view Text,
                       std::vector<rtl::Integer>* Cumulative) override {
    return Real().Measure(Font, Text, Cumulative);
  }
  void Draw(cairo_t* Cr, const gfx::TFontDescription& Font, double X, double Y, std::u16string_view Text,
            bool RightToLeft) override {
    TRun run{rtl::String(Text), X, Y, X + Real().Measure(Font, Text), Y + Real().Metrics(Font).tmHeight, 0, 0, 0, 0};
    cairo_clip_extents(Cr, &run.ClipLeft, &run.ClipTop, &run.ClipRight, &run.ClipBottom);
    cairo_user_to_device(Cr, &run.Left, &run.Top);
    cairo_user_to_device(Cr, &run.Right, &run.Bottom);
    cairo_user_to_device(Cr, &run.ClipLeft, &run.ClipTop);
    cairo_user_to_device(Cr, &run.ClipRight, &run.ClipBottom);
    Runs.push_back(run);
    Real().Draw(Cr, Font, X, Y, Text, RightToLeft);
  }

 private:
  static gfx::TPangoTextEngine& Real() { return gfx::PangoTextEngine(); }
};

// The texts a control shows itself; the page control's are its tabs.
std::vector<rtl::String> ShownTexts(ui::TControl* Control) {
  if (auto* pages = dynamic_cast<ui::TPageControl*>(Control)) {
    std::vector<rtl::String> tabs;
    for (int i = 0; i < pages->PageCount(); ++i)
      if (pages->Pages(i)->TabVisible()) tabs.push_back(pages->Pages(i)->Caption());
    return tabs;
  }
  if (dynamic_cast<ui::TLabel*>(Control) != nullptr || dynamic_cast<ui::TButtonControl*>(Control) != nullptr ||
      dynamic_cast<ui::TCustomGroupBox*>(Control) != nullptr)
    return {Control->Caption()};
  return {};
}

// Every showing control with a text of its own, from Parent down.
void CollectCaptioned(ui::TWinControl* Parent, std::vector<ui::TControl*>& Found) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    ui::TControl* control = Parent->Controls(i);
    if (!control->Visible()) continue;
    if (!ShownTexts(control).empty()) Found.push_back(control);
    if (auto* win = dynamic_cast<ui::TWinControl*>(control); win != nullptr && win->Showing())
      CollectCaptioned(win, Found);
  }
}

void InvalidateAll(ui::TWinControl* Parent) {
  Parent->Invalidate();
  for (int i = 0; i < Parent->ControlCount(); ++i)
    if (auto* win = dynamic_cast<ui::TWinControl*>(Parent->Controls(i))) InvalidateAll(win);
}

std::string Describe(ui::TControl* Control, const rtl::String& Text) {
  return rtl::StringToUtf8(Control->Name()) + " \"" + rtl::StringToUtf8(Text) + "\"";
}

TEST_F(OptionsTest, EveryVisibleTextFitsItsPlaceWithTheRealTextEngine) {
  TClipRecordingEngine engine;
  gfx::TTextEngineSaver real(engine);
  app::TfrmOptions* form = Start();
  Open();
  ASSERT_TRUE(form->Showing());

  // Each page in turn: its check box and list show only while it is the active one.
  for (int page = 0; page < form->PageControl1()->PageCount(); ++page) {
    form->PageControl1()->SetActivePageIndex(page);
    engine.Runs.clear();
    InvalidateAll(form);
    H.Pump();

    std::vector<ui::TControl*> captioned;
    CollectCaptioned(form, captioned);
    ui::TControl* pageBox = std::vector<ui::TControl*>{form->cbDepartmentOnly(), form->cbSpecialityOnly(),
                                                       form->cbWorkerOnly()}[static_cast<size_t>(page)];
    for (ui::TControl* expected :
         {pageBox, static_cast<ui::TControl*>(form->PageControl1()), static_cast<ui::TControl*>(form->lbDoctors()),
          static_cast<ui::TControl*>(form->BitBtn2())})
      EXPECT_NE(std::find(captioned.begin(), captioned.end(), expected), captioned.end())
          << rtl::StringToUtf8(expected->Name()) << " was not walked on page " << page;
    std::map<rtl::String, int> wanted;
    for (ui::TControl* control : captioned)
      for (const rtl::String& text : ShownTexts(control)) {
        ++wanted[text];
        // A label is drawn on its parent under the parent's windowed controls.
        if (dynamic_cast<ui::TLabel*>(control) == nullptr) continue;
        for (int i = 0; i < control->Parent()->ControlCount(); ++i) {
          auto* sibling = dynamic_cast<ui::TWinControl*>(control->Parent()->Controls(i));
          gfx::TRect overlap{};
          if (sibling != nullptr && sibling->Visible()) {
            EXPECT_FALSE(gfx::IntersectRect(overlap, control->BoundsRect(), sibling->BoundsRect()))
                << Describe(control, text) << " lies under " << rtl::StringToUtf8(sibling->Name());
          }
        }
      }

    for (const TClipRecordingEngine::TRun& run : engine.Runs) {
      auto it = wanted.find(run.Text);
      if (it == wanted.end()) continue;
      --it->second;
      EXPECT_TRUE(run.Left >= run.ClipLeft && run.Right <= run.ClipRight && run.Top >= run.ClipTop &&
                  run.Bottom <= run.ClipBottom)
          << "\"" << rtl::StringToUtf8(run.Text) << "\" drawn over [" << run.Left << ", " << run.Top << " - "
          << run.Right << ", " << run.Bottom << "] within [" << run.ClipLeft << ", " << run.ClipTop << " - "
          << run.ClipRight << ", " << run.ClipBottom << "]";
    }
    for (const auto& [text, missing] : wanted)
      EXPECT_LE(missing, 0) << "\"" << rtl::StringToUtf8(text) << "\" was not drawn on page " << page;
  }
}

}  // namespace
}  // namespace options_testing
