// Feeds arbitrary text to the filter language: parsed against the fields ID, Name, City,
// Price, Born and Flag, then evaluated over records holding every kind of value (and
// Null) with each combination of options. Besides memory and undefined-behaviour faults
// it stops on broken promises:
// - parsing succeeds or raises EDatabaseError, whatever the text (deep nesting included);
// - evaluating a parsed filter never raises.
// The text is also matched as a "like" pattern against itself split in two.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/db_errors.h"
#include "platform/db/db_unit.h"
#include "platform/db/filter_expression.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "filter_fuzz: %s\n<<%s>>\n", what, detail.c_str());
  std::abort();
}

const char16_t* const kFields[] = {u"ID", u"Name", u"City", u"Price", u"Born", u"Flag"};

rtl::Integer Slot(const rtl::String& Name) {
  for (rtl::Integer i = 0; i < static_cast<rtl::Integer>(std::size(kFields)); ++i)
    if (rtl::SameText(Name, kFields[i])) return i;
  db::DatabaseError(u"Field '" + Name + u"' not found");
}

std::vector<db::TRecordBuffer> Records() {
  std::vector<db::TRecordBuffer> records(3);
  records[0].Values = {rtl::Variant(1), rtl::Variant(u"Anna"), rtl::Variant(u"Москва"), rtl::Variant(12.5),
                       rtl::Variant::FromDate(45000.25), rtl::Variant(true)};
  records[1].Values = {rtl::Variant(-7), rtl::Variant(u"O'Hara*"), rtl::Variant(u""), rtl::Variant(rtl::Currency::FromRaw(5)),
                       rtl::Variant::FromDate(-1), rtl::Variant(false)};
  records[2].Values = std::vector<rtl::Variant>(std::size(kFields), rtl::Variant::Null());
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtl::Units::Initialize({rtl::RtlUnit, db::DbUnit});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const rtl::String text = rtl::Utf8ToString(std::string(reinterpret_cast<const char*>(data), size));
  const rtl::String half = text.substr(text.size() / 2);
  db::MatchesLikePattern(text.substr(0, text.size() / 2), half, false);
  db::MatchesLikePattern(half, text, true);

  std::unique_ptr<db::TFilterExpression> filter;
  try {
    filter = db::TFilterExpression::Parse(text, Slot);
  } catch (const db::EDatabaseError&) {
    return 0;
  } catch (const rtl::Exception& e) {
    Fail("parsing raised an error that is not the filter's", rtl::StringToUtf8(e.ClassName() + u": " + e.Message()));
  }
  static const std::vector<db::TRecordBuffer> records = Records();
  const db::TFilterOptions options[] = {{}, {db::foCaseInsensitive}, {db::foNoPartialCompare},
                                        {db::foCaseInsensitive, db::foNoPartialCompare}};
  try {
    for (const db::TRecordBuffer& record : records)
      for (const db::TFilterOptions& o : options) filter->Evaluate(record, o);
  } catch (const rtl::Exception& e) {
    Fail("evaluating raised", rtl::StringToUtf8(e.ClassName() + u": " + e.Message()));
  }
  return 0;
}
