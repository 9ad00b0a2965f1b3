// TCalculatorVd: its children as the form resource lays them out, its window and its
// properties.

#include "components/tools/editors/calculator.h"

#include <initializer_list>

#include "platform/gfx/metrics.h"
#include "platform/gfx/style.h"
#include "platform/ui/screen.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"

namespace vd {

namespace {

// One row describes one key: the member that receives the button, its face, its place, and the tag
// by which a click finds the character to send. Tags must stay unique, since the lookup stops at
// the first match.
struct TCalculatorKeyLayout {
  TSpeedButtonVd* TCalculatorVd::* Field;
  const char16_t* Caption;
  int Tag;
  char16_t Sends;
  int Left, Top, Width, Height;
};

// In the resource's order: the hidden Cancel key comes first, so the C key lies over it.
constexpr TCalculatorKeyLayout kCalculatorKeys[] = {
    {&TCalculatorVd::SpeedButton24, u"Cancel", 12, u'A', 197, 52, 27, 23},
    {&TCalculatorVd::SpeedButton1, u"7", 1, u'7', 6, 29, 34, 28},
    {&TCalculatorVd::SpeedButton12, u"8", 2, u'8', 43, 29, 34, 28},
    {&TCalculatorVd::SpeedButton11, u"9", 3, u'9', 81, 29, 34, 28},
    {&TCalculatorVd::SpeedButton16, u"/", 4, u'/', 118, 29, 34, 28},
    {&TCalculatorVd::SpeedButton20, u"sqrt", 5, u'S', 156, 29, 34, 28},
    {&TCalculatorVd::SpeedButton23, u"C", 6, u'C', 194, 29, 34, 59},
    {&TCalculatorVd::SpeedButton10, u"4", 7, u'4', 6, 60, 34, 28},
    {&TCalculatorVd::SpeedButton9, u"5", 8, u'5', 43, 60, 34, 28},
    {&TCalculatorVd::SpeedButton8, u"6", 9, u'6', 81, 60, 34, 28},
    {&TCalculatorVd::SpeedButton15, u"*", 10, u'*', 118, 60, 34, 28},
    {&TCalculatorVd::SpeedButton19, u"%", 11, u'%', 156, 60, 34, 28},
    {&TCalculatorVd::SpeedButton7, u"1", 13, u'1', 6, 91, 34, 28},
    {&TCalculatorVd::SpeedButton6, u"2", 14, u'2', 43, 91, 34, 28},
    {&TCalculatorVd::SpeedButton5, u"3", 15, u'3', 81, 91, 34, 28},
    {&TCalculatorVd::SpeedButton14, u"-", 16, u'-', 118, 91, 34, 28},
    {&TCalculatorVd::SpeedButton18, u"1/x", 17, u'R', 156, 91, 34, 28},
    {&TCalculatorVd::SpeedButton22, u"<-", 18, u'\b', 194, 91, 34, 28},
    {&TCalculatorVd::SpeedButton4, u"0", 19, u'0', 6, 122, 34, 28},
    {&TCalculatorVd::SpeedButton3, u"+/-", 20, u'I', 43, 122, 34, 28},
    {&TCalculatorVd::SpeedButton2, u".", 21, u'.', 81, 122, 34, 28},
    {&TCalculatorVd::SpeedButton13, u"+", 22, u'+', 118, 122, 34, 28},
    {&TCalculatorVd::spEqual, u"Ok", 23, u'=', 156, 122, 72, 28},
};

constexpr int kCalculatorClientWidth = 233;
constexpr int kCalculatorClientHeight = 154;
constexpr int kCalculatorResourceTextHeight = 13;

}  // namespace

// Scans the layout table, so tag 5 gives S and tag 23 gives the equals sign. The result 0 means no
// key, and ProcessKey does not pass it on to the calculation.
char16_t CalculatorKeyOfTagVd(std::intptr_t Tag) {
  for (const TCalculatorKeyLayout& key : kCalculatorKeys)
    if (key.Tag == Tag) return key.Sends;
  return 0;
}

// The children must exist before anything is styled: the loops reach the buttons through members
// that CreateChildren fills.
void TCalculatorVd::Construct() {
  TCustomControlVd::Construct();
  SetPixelsPerInch(ui::Screen()->PixelsPerInch());
  CreateChildren();
  Panel1->SetParentBackground(false);
  const bool themed = gfx::StyleServicesEnabled();
  for (const TCalculatorKeyLayout& key : kCalculatorKeys) {
    TSpeedButtonVd* button = this->*key.Field;
    button->SetStyle(ebsGlyphVd);
    button->SetActive(!themed);
    button->SetAdvancedPaint(false);
    button->Font()->SetColor(gfx::clBlue);
  }
  // Runs after the loop that makes every key blue, so these eight end up red.
  for (TSpeedButtonVd* button : {SpeedButton24, SpeedButton13, SpeedButton14, SpeedButton15, SpeedButton16, spEqual,
                                 SpeedButton22, SpeedButton23})
    button->Font()->SetColor(gfx::clRed);
}

void TCalculatorVd::CreateChildren() {
  // The compiled-in resource, written out: its pixels per inch are read and discarded.
  SetBounds(Left(), Top(), kCalculatorClientWidth, kCalculatorClientHeight);
  SetColor(gfx::clBtnFace);
  Font()->SetName(u"Tahoma");
  // A negative height asks for the character height without the internal leading.
  Font()->SetHeight(-11);
  Font()->SetColor(gfx::clWindowText);
  // The base for later scaling, stored directly so that nothing is resized while the children are
  // still missing.
  FTextHeight = kCalculatorResourceTextHeight;

  Panel1 = rtl::Create<ui::TPanel>(this);
  Panel1->SetName(u"Panel1");
  Panel1->SetParent(this);
  Panel1->SetBounds(6, 4, 222, 21);
  Panel1->SetBevelOuter(ui::bvNone);
  Panel1->SetBorderWidth(2);
  Panel1->SetColor(gfx::clWindow);
  Panel1->SetCaption(u"");

  TextBox = rtl::Create<ui::TLabel>(this);
  TextBox->SetName(u"TextBox");
  // The label sits inside the panel and fills its client area, so the panel's bounds and border
  // decide how large the display is.
  TextBox->SetParent(Panel1);
  TextBox->SetAutoSize(false);
  TextBox->SetAlign(ui::alClient);
  TextBox->SetAlignment(ui::taRightJustify);
  TextBox->SetLayout(ui::tlCenter);
  TextBox->SetColor(gfx::clWindow);
  TextBox->SetCaption(u"0");

  for (const TCalculatorKeyLayout& key : kCalculatorKeys) {
    TSpeedButtonVd* button = rtl::Create<TSpeedButtonVd>(this);
    // Stores the button in the member named by its row, which lets other code reach it by name, as
    // UpdateEqualCaption does with spEqual.
    this->*key.Field = button;
    button->SetParent(this);
    button->SetBounds(key.Left, key.Top, key.Width, key.Height);
    button->SetCaption(key.Caption);
    // SpeedButtonClick is shared by all keys and has only this tag to tell them apart.
    button->SetTag(key.Tag);
    button->SetFlat(true);
    button->SetTransparent(false);
    button->SetLayout(ui::blGlyphBottom);
    button->SetOnClick(rtl::TNotifyEvent(this, &TCalculatorVd::SpeedButtonClick));
  }
}

void TCalculatorVd::SpeedButtonClick(rtl::TObject* Sender) {
  // A null sender or one that is no component sends 0 instead of failing.
  auto* component = dynamic_cast<rtl::TComponent*>(Sender);
  ProcessKey(component != nullptr ? CalculatorKeyOfTagVd(component->Tag()) : char16_t{0});
}

// --- Window.

void TCalculatorVd::CreateParams(ui::TCreateParams& Params) {
  TCustomControlVd::CreateParams(Params);
  // The border is added to what the base class has set up: a sunken client edge for the 3-D look,
  // otherwise a plain line.
  if (FBorderStyle != ui::bsSingle) return;
  if (ui::NewStyleControls && Ctl3D())
    Params.ExStyle |= win::WS_EX_CLIENTEDGE;
  else
    Params.Style |= win::WS_BORDER;
}

// Runs CreateParams on an empty structure to learn which border a window would get, so no window
// has to exist. The metric is one edge and counts twice, for top and bottom: an edge of 2 gives 4.
int TCalculatorVd::GetFrameHeight() {
  ui::TCreateParams params{};
  CreateParams(params);
  if ((params.ExStyle & win::WS_EX_CLIENTEDGE) != 0) return 2 * gfx::GetSystemMetrics(gfx::SM_CYEDGE);
  if ((params.Style & win::WS_BORDER) != 0) return 2 * gfx::GetSystemMetrics(gfx::SM_CYBORDER);
  return 0;
}

void TCalculatorVd::SetBorderStyle(ui::TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border style is read only when the window is created, so an existing one must be rebuilt.
  if (HandleAllocated()) RecreateWnd();
}

void TCalculatorVd::Dispatch(ui::TMessage& Message) {
  TCustomControlVd::Dispatch(Message);
  // TextBox is null until CreateChildren has run, and a message may be dispatched before that.
  if (Message.Msg == win::CM_BIDIMODECHANGED && TextBox != nullptr)
    TextBox->SetAlignment(UseRightToLeftReading() ? ui::taLeftJustify : ui::taRightJustify);
}

// --- Properties.

int TCalculatorVd::PixelsPerInch() const {
  // A stored 0 means that the value follows the screen.
  return FPixelsPerInch != 0 ? FPixelsPerInch : ui::Screen()->PixelsPerInch();
}

void TCalculatorVd::SetPixelsPerInch(int Value) {
  // Apart from 0, values up to 35 are refused, negative ones included; 36 is the smallest
  // accepted.
  if (Value == FPixelsPerInch || (Value != 0 && Value <= 35)) return;
  // While a component is being loaded, an unset value stays unset and keeps following the screen.
  if (ComponentState().Contains(rtl::csLoading) && FPixelsPerInch == 0) return;
  FPixelsPerInch = Value;
}

void TCalculatorVd::SetTextHeight(int Value) {
  if (Value == FTextHeight) return;
  // Scales by new over old: going from 13 to 26 doubles the control. When either height is 0 there
  // is no ratio, so the value is only stored.
  if (FTextHeight != 0 && Value != 0) ScaleBy(Value, FTextHeight);
  FTextHeight = Value;
}

}  // namespace vd
