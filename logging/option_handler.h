#pragma once
// The base of every configurable part of the framework: loggers, layouts, filters, error
// handlers, appenders. Reference counted; rtl::Create runs Construct, which runs Init, so
// an object made by class name and one made by a constructor start from the same
// defaults. Descendants chain Init to set theirs and override SetOption to act on the
// names they know after storing the pair here.

#include "logging/interfaces.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/string_list.h"

namespace logging {

class TLogOptionHandler : public rtl::TInterfacedObject, public virtual ILogOptionHandler {
  RTL_CLASS(TLogOptionHandler, rtl::TInterfacedObject)
 public:
  String GetOption(const String& Name) const override;
  // Stores the pair, an empty value included; names compare without regard to case.
  void SetOption(const String& Name, const String& Value) override;
  // Creates the option list; descendants chain to it and then set their defaults.
  void Init() override;

 protected:
  void Construct() override { Init(); }

  rtl::Owned<rtl::TStringList> FOptions;
};

}  // namespace logging
