// The time field's Value: a time of day or Null, never a conversion error.
#include "app/options/time_edit.h"

#include <gtest/gtest.h>

#include "platform/rtl/datetime.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"

namespace {

// The form has no owner, so the test frees it itself; the edit is created with the form as owner
// and is not freed separately.
TEST(TimeMaskEditTest, ValueIsATimeOfDayOrNullForWhatIsNotACompleteTime) {
  win::headless::THeadless H;
  auto* form = rtl::Create<ui::TForm>(nullptr);
  auto* edit = rtl::Create<app::TTimeMaskEdit>(form);
  edit->SetParent(form);
  EXPECT_EQ(edit->EditMask(), u"!99:99;1; ");
  EXPECT_TRUE(rtl::VarIsNull(edit->Value()));
  EXPECT_EQ(edit->EditText(), u"  :  ");

  struct TCase {
    const char16_t* Text;
    int Hours;  // -1: Null
    int Minutes;
  };
  // A blank may stand on either side of a single digit, so "7 :30" and " 7:05" both count, but a
  // missing half gives Null. 24:00 and 10:60 lie one step past the last valid hour and minute.
  const TCase cases[] = {
      {u"08:00", 8, 0},  {u"7 :30", 7, 30}, {u" 7:05", 7, 5},  {u"23:59", 23, 59}, {u"00:00", 0, 0},
      {u"  :  ", -1, 0}, {u"12:  ", -1, 0}, {u"  :30", -1, 0}, {u"24:00", -1, 0},  {u"10:60", -1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Text));
    edit->SetEditText(c.Text);
    const rtl::Variant value = edit->Value();
    if (c.Hours < 0) {
      EXPECT_TRUE(rtl::VarIsNull(value));
      EXPECT_FALSE(edit->HasValue());
      continue;
    }
    // An assertion, because the date-time read below means something only when the variant holds a
    // date.
    ASSERT_EQ(value.VarType(), rtl::varDate);
    EXPECT_EQ(value.AsDateTime(), rtl::EncodeTime(c.Hours, c.Minutes, 0, 0));
  }

  // A date-time shows its time of day to the minute; Null and Unassigned empty the field.
  edit->SetValue(rtl::Variant::FromDate(rtl::EncodeDateTime(2024, 5, 20, 9, 15, 30, 0)));
  EXPECT_EQ(edit->EditText(), u"09:15");
  EXPECT_EQ(edit->Value().AsDateTime(), rtl::EncodeTime(9, 15, 0, 0));
  edit->SetValue(rtl::Variant::Null());
  EXPECT_EQ(edit->EditText(), u"  :  ");
  // Null has just emptied the field, so a time goes in first; otherwise the check after Unassigned
  // would pass without it doing anything.
  edit->SetValue(rtl::Variant::FromDate(rtl::EncodeTime(20, 0, 0, 0)));
  edit->SetValue(rtl::Variant());
  EXPECT_TRUE(rtl::VarIsNull(edit->Value()));

  // Typed as the operator does.
  edit->SetText(u"");
  form->Show();
  edit->SetFocus();
  H.Type(u"7:30");
  EXPECT_EQ(edit->Value().AsDateTime(), rtl::EncodeTime(7, 30, 0, 0));
  rtl::Free(form);
}

}  // namespace
