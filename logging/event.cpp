/*
 * Builds logging events and holds the process-wide values they share. An event stores its level,
 * logger, error texts and time stamp, while the remaining properties are looked up on request.
 * Start time and process texts live in one State object, which InitializeEventState must fill
 * before the accessors have anything to give; without it they return fallbacks.
 */
#include "logging/event.h"

#include <string>

#include "logging/logger.h"
#include "logging/ndc.h"
#include "logging/utf8_writer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/sys/process.h"

namespace logging {

namespace {

struct TEventState {
  TDateTime StartTime = 0;
  String AppName;
  String UserName;
  String HostName;
  std::string AppNameAscii;
  std::string UserNameAscii;
  std::string HostNameAscii;
};

const std::string EventEmptyBytes;

// Null before InitializeEventState and after FinalizeEventState; each accessor checks for that.
TEventState* State = nullptr;

// A namespace-level object, because the accessors return references that must outlive the call.
const String EmptyText;

}  // namespace

TLogEvent::TLogEvent(TLogLevel* Level, TLogLogger* Logger, String Message, const rtl::Exception* Err)
    : TLogEvent(Level, Logger, std::move(Message), Err, rtl::Now()) {}

TLogEvent::TLogEvent(TLogLevel* Level, TLogLogger* Logger, String Message, const rtl::Exception* Err,
                     TDateTime TimeStamp)
    : FLevel(Level), FLogger(Logger), FMessage(std::move(Message)), FTimeStamp(TimeStamp) {
  // Class name and message are copied out, so the event keeps no pointer to the exception.
  if (Err != nullptr) {
    FErrorClass = Err->ClassName();
    FErrorMessage = Err->Message();
  }
}

TLogEvent::TLogEvent(TLogLevel* Level, TLogLogger* Logger, TBorrowedMessage Message, const rtl::Exception* Err)
    : TLogEvent(Level, Logger, String(), Err, rtl::Now()) {
  // Message is a by-value parameter, but Text is a reference, so this is the address of the
  // caller's string and stays good as long as that string lives.
  FMessageRef = &Message.Text;
}

Integer TLogEvent::ElapsedTime() const {
  // Time stamps count days: an event half a day after the start gives 0.5 * 86,400,000 =
  // 43,200,000.
  return static_cast<Integer>(rtl::Round((FTimeStamp - LogStartTime()) * rtl::MSecsPerDay));
}

const String& TLogEvent::LoggerName() const { return FLogger != nullptr ? FLogger->Name() : EmptyText; }

String TLogEvent::NDC() const { return FLogger != nullptr ? TLogNDC::Peek() : String(); }

// Looked up at the time of the call, so it names the thread that asks; NDC likewise reads the
// context at that moment.
rtl::Cardinal TLogEvent::ThreadId() const { return sys::GetCurrentThreadId(); }

const String& TLogEvent::AppName() const { return LogAppName(); }

const String& TLogEvent::UserName() const { return LogUserName(); }

const String& TLogEvent::HostName() const { return LogHostName(); }

TDateTime LogStartTime() { return State != nullptr ? State->StartTime : 0; }

const String& LogAppName() { return State != nullptr ? State->AppName : EmptyText; }

const String& LogUserName() { return State != nullptr ? State->UserName : EmptyText; }

const String& LogHostName() { return State != nullptr ? State->HostName : EmptyText; }

const std::string& LogAppNameAscii() { return State != nullptr ? State->AppNameAscii : EventEmptyBytes; }

const std::string& LogUserNameAscii() { return State != nullptr ? State->UserNameAscii : EventEmptyBytes; }

const std::string& LogHostNameAscii() { return State != nullptr ? State->HostNameAscii : EventEmptyBytes; }

void InitializeEventState() {
  // A repeated call refreshes the existing object in place instead of allocating another.
  if (State == nullptr) State = new TEventState;
  State->StartTime = rtl::Now();
  State->UserName = sys::GetUserName();
  State->AppName = sys::ApplicationName();
  State->HostName = sys::GetComputerName();
  // The byte copies come from the texts just read, so they must follow them.
  State->AppNameAscii = AsciiBytesOf(State->AppName);
  State->UserNameAscii = AsciiBytesOf(State->UserName);
  State->HostNameAscii = AsciiBytesOf(State->HostName);
}

void FinalizeEventState() {
  // References handed out earlier to the texts in State dangle from here on.
  delete State;
  State = nullptr;
}

}  // namespace logging
