// The test's script (dialog answers) and what the driver records (the message log).

#include <algorithm>
#include <utility>

#include "platform/rtl/utf.h"
#include "platform/win/headless/headless.h"

namespace win::headless {

namespace {

std::string Quoted(const rtl::String& Text) { return "\"" + rtl::StringToUtf8(Text) + "\""; }

std::string Describe(const TDialogRequest& Request) {
  return rtl::StringToUtf8(Request.Kind) + ": " + Quoted(Request.Caption) + " — " + Quoted(Request.Text);
}

}  // namespace

// --- Dialogs.

void THeadless::AnswerNext(TDialogAnswer Answer, rtl::String Match) {
  FAnswers.emplace_back(std::move(Answer), std::move(Match));
}

// Shares one queue with the scripted answers, so the order of the AnswerNext and ShowNextDialog
// calls is the order in which dialogs use them up.
void THeadless::ShowNextDialog(rtl::String Match) { FAnswers.emplace_back(std::nullopt, std::move(Match)); }

void THeadless::AnswerNextMessageBox(int Result, rtl::String Match) {
  TDialogAnswer answer;
  answer.Result = Result;
  AnswerNext(std::move(answer), std::move(Match));
}

// Takes one script entry per dialog, oldest first. The request is recorded before any check, so
// Dialogs() also holds one that fails the test.
std::optional<TDialogAnswer> THeadless::Answer(const TDialogRequest& Request) {
  FDialogs.push_back(Request);
  // Fail throws, so front() below is not reached with an empty queue.
  if (FAnswers.empty()) Fail("Unexpected " + Describe(Request));
  auto [answer, match] = std::move(FAnswers.front());
  // Removed before the match is checked: an entry that does not fit is used up too.
  FAnswers.pop_front();
  if (!match.empty() && Request.Caption.find(match) == rtl::String::npos &&
      Request.Text.find(match) == rtl::String::npos)
    Fail(Describe(Request) + " came where the script expected one showing " + Quoted(match));
  return answer;
}

// --- Message log.

void THeadless::StartLog() {
  FLogging = true;
  // A second observer would chain to the first and log each message twice; later calls just set
  // the flag again.
  if (FLogObserverInstalled) return;
  FLogObserverInstalled = true;
  // Whoever observed before keeps hearing every message.
  auto previous = std::make_shared<TMessageObserver>();
  *previous = SetMessageObserver([this, previous](const TMessageRecord& Record) {
    if (FLogging) FLog.push_back(Record);
    // The earlier observer is known only once SetMessageObserver returns, after this lambda is
    // built, hence the shared holder.
    if (*previous) (*previous)(Record);
  });
}

// The observer stays installed and the records stay until ClearLog, so a later StartLog appends to
// them.
void THeadless::StopLog() { FLogging = false; }

void THeadless::ClearLog() { FLog.clear(); }

std::vector<TMessageRecord> THeadless::Log(HWND Wnd) const {
  std::vector<TMessageRecord> result;
  std::copy_if(FLog.begin(), FLog.end(), std::back_inserter(result),
               [Wnd](const TMessageRecord& Record) { return Wnd == 0 || Record.Wnd == Wnd; });
  return result;
}

// Filter selects but neither reorders nor removes repeats: a log of 5, 7, 5, 9 with Filter {7, 5}
// gives 5, 7, 5.
std::vector<UINT> THeadless::Messages(HWND Wnd, const std::vector<UINT>& Filter) const {
  std::vector<UINT> result;
  for (const TMessageRecord& record : FLog) {
    if (Wnd != 0 && record.Wnd != Wnd) continue;
    if (!Filter.empty() && std::find(Filter.begin(), Filter.end(), record.Msg) == Filter.end()) continue;
    result.push_back(record.Msg);
  }
  return result;
}

}  // namespace win::headless
