#pragma once
// The HTML layout: a document whose table gets one row per event (time, thread, level,
// logger, context, message) and a full-width row for the event's error message. Texts
// from the events and the title are escaped, so a message holding markup shows as text.

#include "logging/layout.h"

namespace logging {

class TLogHTMLLayout : public TLogCustomLayout {
  RTL_CLASS(TLogHTMLLayout, TLogCustomLayout)
 public:
  // "text/html"
  String ContentType() const override;
  // The document type, head with title and style, session start time, table head row.
  String Header() const override;
  // The table, body and document end.
  String Footer() const override;
  String Format(const TLogEvent& Event) override;
  // false: the error message gets its own row.
  bool IgnoresException() const override;
  // "title": a non-empty value becomes the title.
  void SetOption(const String& Name, const String& Value) override;

  const String& Title() const { return FTitle; }

 private:
  String FTitle;
};

// Text with &, <, >, " and ' written as character references.
String HTMLEscape(const String& Text);

}  // namespace logging
