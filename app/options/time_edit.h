#pragma once
// The options window's time-of-day field: a masked edit "!99:99;1; " (hours and minutes,
// every position optional) whose Value is a time of day or Null. Null stands for a field
// that holds no complete time: empty, or a part left blank, or hours or minutes out of
// range. It takes the place of the component library's date-time editor with the edit
// format "HH:NN", and keeps that editor's Value contract.

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"
#include "platform/ui/mask_edit.h"

namespace app {

class TTimeMaskEdit : public ui::TMaskEdit {
  RTL_CLASS(TTimeMaskEdit, ui::TMaskEdit)
 public:
  explicit TTimeMaskEdit(rtl::TComponent* AOwner) : ui::TMaskEdit(AOwner) {}
  void Construct() override;

  // The mask the editor derives from the edit format "HH:NN".
  static constexpr const char16_t* TimeMask = u"!99:99;1; ";

  // A date (varDate) holding only the time of day, or Null.
  rtl::Variant Value();
  // Null or Unassigned empties the field; any other value is read as a date-time and
  // its time of day shown as "hh:nn" (seconds are dropped).
  void SetValue(const rtl::Variant& Value);
  // Whether Value is not Null.
  bool HasValue() { return !rtl::VarIsNull(Value()); }
};

}  // namespace app
