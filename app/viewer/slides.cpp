// The slide list window.
#include "app/viewer/slides.h"

#include "app/viewer/viewer.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/numbers.h"

namespace app {

TfrmSlids* frmSlids = nullptr;

namespace {

constexpr char16_t kRule[] = u"---------------------------";

}  // namespace

TfrmSlids::TfrmSlids(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}

void TfrmSlids::Construct() {
  ui::TForm::Construct();
  SetName(u"frmSlids");
  SetCaption(u"Список врачей по слайдам");
  SetFormStyle(ui::fsStayOnTop);
  SetClientWidth(742);
  SetClientHeight(546);

  FConent = rtl::Create<ui::TMemo>(this);
  FConent->SetName(u"Conent");
  FConent->SetParent(this);
  FConent->SetAlign(ui::alClient);
  FConent->SetReadOnly(true);
  FConent->SetScrollBars(ui::ssBoth);
  // Each record is one line of tab-separated columns; wrapping would break the rows.
  FConent->SetWordWrap(false);
  FConent->Lines()->Clear();

  SetOnShow(ui::TNotifyEvent(this, &TfrmSlids::FormShow));
}

void TfrmSlids::Destroy() {
  ui::TForm::Destroy();
  // Only the window registered here is forgotten; destroying another instance leaves the pointer
  // alone.
  if (frmSlids == this) frmSlids = nullptr;
}

void TfrmSlids::FormShow(rtl::TObject*) { FillContent(); }

void TfrmSlids::FillContent() {
  // Cleared before the checks, so a missing module or timetable leaves an empty window, not the
  // previous text.
  FConent->Lines()->Clear();
  TfrmDM* module = TimetableModule();
  if (module == nullptr || module->Schedule() == nullptr) return;
  const rtl::Integer perSlide = frmViewer != nullptr ? frmViewer->SlidePeopleCount() : 0;
  TScheduleList* list = module->Schedule();
  rtl::Integer position = 1;
  rtl::Integer slide = 1;
  for (rtl::Integer i = 0; i < list->Count(); ++i) {
    // The position is tested when a record is at hand, so a new slide starts only if something
    // goes on it. With 2 per slide and 5 records, the third record finds position 3 and starts
    // slide 2 at position 1, and the fifth starts slide 3; 4 records give two headers and no empty
    // third.
    if (perSlide < position) {
      position = 1;
      ++slide;
    }
    if (position == 1) AddSlideHeader(slide);
    AddSlideLine(position, list->Items(i));
    ++position;
  }
}

void TfrmSlids::AddSlideHeader(rtl::Integer Number) {
  rtl::TStrings* lines = FConent->Lines();
  if (lines->Count() > 0) lines->Add(u"");
  lines->Add(kRule);
  lines->Add(u"Слайд №" + rtl::IntToStr(Number));
  lines->Add(kRule);
  lines->Add(u"№\tСпециалист\tКабинет\tЧасы работы\tФИО\tДоп. информация");
}

void TfrmSlids::AddSlideLine(rtl::Integer Position, const TScheduleItem* Item) {
  // The fields follow the six columns of the header in AddSlideHeader, tab for tab: both times
  // share one column and the three name parts another. A change to either needs the other.
  FConent->Lines()->Add(rtl::IntToStr(Position) + u"\t" + Item->SpecialityName() + u"\t" + Item->Room() + u"\t" +
                        rtl::FormatDateTime(u"hh:mm", Item->BeginTime()) + u"-" +
                        rtl::FormatDateTime(u"hh:mm", Item->EndTime()) + u"\t" + Item->Lname() + u" " + Item->Fname() +
                        u" " + Item->Mname() + u"\t" + Item->Info());
}

}  // namespace app
