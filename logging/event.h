#pragma once
// One logging event: made by a logger for each message it dispatches and gone when the
// logging call returns. Appenders, filters and layouts read it; the properties below the
// fields are worked out when asked, so an event nobody formats costs nothing more.

#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/types.h"

namespace logging {

using rtl::Integer;
using rtl::String;
using rtl::TDateTime;

class TLogLevel;
class TLogLogger;

class TLogEvent : public rtl::TPersistent {
  RTL_CLASS(TLogEvent, rtl::TPersistent)
 public:
  // Stamped with the current time. Err, when given, supplies the error class and message.
  TLogEvent(TLogLevel* Level, TLogLogger* Logger, String Message, const rtl::Exception* Err = nullptr);
  TLogEvent(TLogLevel* Level, TLogLogger* Logger, String Message, const rtl::Exception* Err, TDateTime TimeStamp);
  // A message the event refers to instead of copying it: the logger's own dispatch, whose
  // caller's text outlives the event.
  struct TBorrowedMessage {
    const String& Text;
  };
  TLogEvent(TLogLevel* Level, TLogLogger* Logger, TBorrowedMessage Message, const rtl::Exception* Err);

  const String& ErrorClass() const { return FErrorClass; }
  const String& ErrorMessage() const { return FErrorMessage; }
  TLogLevel* Level() const { return FLevel; }
  TLogLogger* Logger() const { return FLogger; }
  const String& Message() const { return *FMessageRef; }
  TDateTime TimeStamp() const { return FTimeStamp; }

  // Milliseconds from the framework's start to the time stamp, rounded.
  Integer ElapsedTime() const;
  // '' without a logger.
  const String& LoggerName() const;
  // The calling thread's nested context; '' without a logger.
  String NDC() const;
  rtl::Cardinal ThreadId() const;
  const String& AppName() const;
  const String& UserName() const;
  const String& HostName() const;

 private:
  String FErrorClass;
  String FErrorMessage;
  TLogLevel* FLevel;
  TLogLogger* FLogger;
  String FMessage;
  // FMessage, or the borrowed text. Events are never copied, so this stays valid.
  const String* FMessageRef = &FMessage;
  TDateTime FTimeStamp;
};

// The process-wide texts and the start time events refer to, read once at start-up: the
// executable's file name, the account and the host, from the platform. The user name is
// '' when the platform cannot tell it; so is the host name.
TDateTime LogStartTime();
const String& LogAppName();
const String& LogUserName();
const String& LogHostName();
// The same three as bytes when they are all ASCII, else none: entries written as UTF-8
// copy them instead of encoding the texts again each time.
const std::string& LogAppNameAscii();
const std::string& LogUserNameAscii();
const std::string& LogHostNameAscii();

// Start time now, texts read; texts cleared. Run by the framework's initialization.
void InitializeEventState();
void FinalizeEventState();

}  // namespace logging
