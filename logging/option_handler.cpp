#include "logging/option_handler.h"

namespace logging {

String TLogOptionHandler::GetOption(const String& Name) const {
  if (!FOptions) return String();
  const rtl::Integer Index = FOptions->IndexOfName(Name);
  return Index >= 0 ? FOptions->ValueFromIndex(Index) : String();
}

void TLogOptionHandler::SetOption(const String& Name, const String& Value) {
  if (!FOptions) Init();
  // Written as a whole line: assigning an empty value through Values would delete the
  // pair, and every pair is kept, empty ones included.
  const rtl::Integer Index = FOptions->IndexOfName(Name);
  String Line = Name;
  Line += u'=';
  Line += Value;
  if (Index >= 0)
    FOptions->SetStrings(Index, Line);
  else
    FOptions->Add(Line);
}

void TLogOptionHandler::Init() { FOptions = rtl::MakeOwned<rtl::TStringList>(); }

}  // namespace logging
