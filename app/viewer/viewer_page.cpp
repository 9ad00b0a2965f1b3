// The page of a slide: the template named by the settings with the slide's doctors and
// the people count put in, as UTF-8 bytes.
#include <string>
#include <string_view>

#include "app/settings/params_manager.h"
#include "app/settings/string_utils.h"
#include "app/viewer/viewer.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/utf.h"

namespace app {

namespace {

constexpr char16_t kDoctorList[] = u"$DOCTOR_LIST$";
constexpr char16_t kSlidePeopleCount[] = u"$SLIDE_PEOPLE_COUNT$";
// Between two doctors' texts: a comma, then the next one on a line of its own, indented.
constexpr char16_t kRecordSeparator[] = u",\r\n\t";

// Whether Bytes is well-formed UTF-8: no stray or missing continuation bytes, no
// over-long forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view Bytes) {
  std::size_t i = 0;
  const std::size_t n = Bytes.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(Bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2, code = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, code = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, code = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (n - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto t = static_cast<unsigned char>(Bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      code = (code << 6) | (t & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// The template file's text. A file that cannot be opened raises the file-open error; one
// that is not UTF-8 raises an error naming it, rather than showing a page of garbage.
rtl::String ReadTemplate(const rtl::String& Path) {
  rtl::TFileStream file(Path, rtl::fmOpenRead | rtl::fmShareDenyNone);
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const rtl::Integer n = file.Read(buffer, static_cast<rtl::Integer>(sizeof(buffer)));
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  if (!IsValidUtf8(bytes)) throw ETemplateEncodingError(u"The page template \"" + Path + u"\" is not valid UTF-8 text");
  // A signature is not part of the text.
  std::string_view text = bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return rtl::Utf8ToString(text);
}

}  // namespace

rtl::String TfrmViewer::TemplatePath() const {
  TParamsManager* params = TParamsManager::GetInstance();
  // The stored text of the type, not the property: a missing key names the bare key.
  return params->GetParamsStr(u"Viewer.Schedule.Template" + params->GetParamsStr(u"Viewer.Schedule.Type"));
}

rtl::String TfrmViewer::GetSlideText() {
  const rtl::Integer count = RecordCount();
  rtl::Integer start = (FSlideNumber - 1) * FSlidePeopleCount;
  if (start < 0 || start >= count) {
    SetSlideNumber(1);
    start = 0;
  }
  rtl::String text;
  TScheduleList* list = count > 0 ? DataModule()->Schedule() : nullptr;
  for (rtl::Integer i = start; i < count && i < start + FSlidePeopleCount; ++i) {
    if (i > start) text += kRecordSeparator;
    text += list->Items(i)->ToSting();
  }
  return text;
}

void TfrmViewer::BuildPage(rtl::TStream* Stream) {
  rtl::String page = ReadTemplate(TemplatePath());
  page = ReplaceAllText(page, kDoctorList, GetSlideText());
  // After the list, so a count placeholder inside a doctor's data is replaced too.
  page = ReplaceAllText(page, kSlidePeopleCount, rtl::IntToStr(FSlidePeopleCount));
  const std::string bytes = rtl::StringToUtf8(page);
  if (!bytes.empty()) Stream->WriteBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
}

}  // namespace app
