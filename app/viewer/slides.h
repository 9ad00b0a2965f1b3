#pragma once
// The slide list: which doctors fall on which slide of the display, as plain text with
// the times and information the page shows. Rebuilt every time it is shown.

#include "app/data/schedule_records.h"
#include "platform/rtl/types.h"
#include "platform/ui/edit.h"
#include "platform/ui/forms.h"

namespace app {

class TfrmSlids : public ui::TForm {
  RTL_CLASS(TfrmSlids, ui::TForm)

 public:
  explicit TfrmSlids(rtl::TComponent* AOwner);
  // Stay-on-top, client 742 x 546, the read-only text box Conent filling it.
  void Construct() override;
  // Forgets the window in frmSlids when it is the one there.
  void Destroy() override;

  // Rebuilds the text from the timetable and the viewer's people count (frmViewer).
  void FillContent();
  // The lines before a slide's records: an empty line unless the text is empty, a rule,
  // "Слайд №<number>", a rule and the column header.
  void AddSlideHeader(rtl::Integer Number);
  // One record's line: position, speciality, room, hours, full name, information.
  void AddSlideLine(rtl::Integer Position, const TScheduleItem* Item);

  void FormShow(rtl::TObject* Sender);

  ui::TMemo* Conent() const { return FConent; }

 private:
  ui::TMemo* FConent = nullptr;
};

// The application's slide list window (start-up creates it).
extern TfrmSlids* frmSlids;

}  // namespace app
