#pragma once
// The edit format of the date-time editor: element letters (D, M, Y, H, N, S) and fixed
// text. From it come the edit mask, the positions of the elements in the masked text, the
// display pattern for FormatDateTime and the layout used to step an element; and through
// the elements the text becomes a value and back.

#include <array>

#include "platform/rtl/published.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace vd {

enum TDateTimeKindVd { dtkDateVd, dtkTimeVd, dtkDateTimeVd, dtkCustomVd };
RTL_ENUM_INFO(TDateTimeKindVd, dtkDateVd, dtkTimeVd, dtkDateTimeVd, dtkCustomVd);

struct TDateTimeElementPosVd {
  rtl::Integer Pos = -1;  // 1-based position of the element's first character in the text
  rtl::Integer Length = -1;
  bool Present = false;
  bool operator==(const TDateTimeElementPosVd&) const = default;
};

// Indexes of the six elements, in the order the element arrays hold them.
constexpr int kDateTimeYear = 0;
constexpr int kDateTimeMonth = 1;
constexpr int kDateTimeDay = 2;
constexpr int kDateTimeHour = 3;
constexpr int kDateTimeMin = 4;
constexpr int kDateTimeSec = 5;

using TDateTimeElementsMaskPosVd = std::array<TDateTimeElementPosVd, 6>;
// -1 is an absent or unreadable element.
using TDateTimeElementValuesVd = std::array<rtl::Integer, 6>;

// "MM/DD/YYYY", "DD/MM/YYYY" or "YYYY/MM/DD" (two-digit years without FourDigitYear), in
// the order of the locale's ShortDateFormat.
rtl::String DefaultDateEditFormatVd(bool FourDigitYear);
constexpr const char16_t* kDefaultTimeEditFormatVd = u"HH:NN:SS";

// Raises on a bad format; MaskPos and EditMask change only when the whole format is good,
// so a failed format never leaves new positions beside an old mask.
void ParseEditFormatVd(const rtl::String& EditFormat, TDateTimeElementsMaskPosVd& MaskPos, rtl::String& EditMask);
rtl::String EditFormatToDateTimeFormatVd(const rtl::String& EditFormat);
rtl::String EditFormatLayoutVd(const rtl::String& EditFormat);

rtl::Integer ParseElementNumberVd(const rtl::String& S);
rtl::Integer ExpandTwoDigitYearVd(rtl::Integer Year);
TDateTimeElementValuesVd TextToElementsVd(const rtl::String& Text, const TDateTimeElementsMaskPosVd& MaskPos);
// All -1 for Null.
TDateTimeElementValuesVd ValueToElementsVd(const rtl::Variant& Value);
// Merges the present elements into Value (Null or a date-time); false, with Value Null,
// when the numbers form no date-time.
bool ElementsToValueVd(TDateTimeElementValuesVd Values, const TDateTimeElementsMaskPosVd& MaskPos,
                       rtl::Variant& Value, bool Fix);

// Steps the element of Layout under the 1-based Pos in Text. On success NewText holds the
// text, Pos the element's first character and Len its length.
bool StepLayoutElementVd(const rtl::String& Text, const rtl::String& Layout, bool Up, rtl::String& NewText,
                         rtl::Integer& Len, rtl::Integer& Pos);

}  // namespace vd
