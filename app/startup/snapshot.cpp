/*
 * Polls the viewer from a timer in the message loop and saves the screen and the page once both
 * are ready. The constructor arms the timer, Tick tests for readiness or the time limit, Save
 * writes the files, and Finish records the result and asks the loop to end. FExitCode carries that
 * result to RunDisplay, which reads it after the loop returns.
 */
#include "app/startup/snapshot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/viewer/viewer.h"
#include "platform/rtl/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/web_browser.h"

namespace app {

namespace {

constexpr rtl::Cardinal kTickMs = 100;

bool WriteFile(const std::string& Path, const std::string& Bytes, std::string& Error) {
  FILE* file = std::fopen(Path.c_str(), "wb");
  if (file == nullptr) {
    Error = "cannot write " + Path + ": " + std::strerror(errno);
    return false;
  }
  // Buffered bytes may be written out only at the close, so its result counts as much as the
  // write's; the file is closed even after a short write.
  const bool written = std::fwrite(Bytes.data(), 1, Bytes.size(), file) == Bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) Error = "cannot write " + Path + ": " + std::strerror(errno);
  return written && closed;
}

}  // namespace

TFirstSlideSnapshot::TFirstSlideSnapshot(std::string Folder, TSnapshotWriters Writers)
    : FFolder(std::move(Folder)),
      FWriters(std::move(Writers)),
      FTimer(rtl::Create<ui::TTimer>(nullptr)),
      FStarted(rtl::GetTickCount64()) {
  while (FFolder.size() > 1 && FFolder.back() == '/') FFolder.pop_back();
  FTimer->SetInterval(kTickMs);
  FTimer->SetOnTimer(ui::TNotifyEvent(this, &TFirstSlideSnapshot::Tick));
  FTimer->SetEnabled(true);
}

TFirstSlideSnapshot::~TFirstSlideSnapshot() = default;

void TFirstSlideSnapshot::Tick(rtl::TObject*) {
  if (FExitCode >= 0) return;
  const rtl::UInt64 now = rtl::GetTickCount64();
  ui::TWebBrowser* browser = frmViewer != nullptr ? frmViewer->WebBroser() : nullptr;
  // The tests run left to right: the viewer is touched only when it exists, and the page is
  // fetched only after the browser reports it complete.
  const bool complete = browser != nullptr && frmViewer->Visible() &&
                        browser->ReadyState() == ui::READYSTATE_COMPLETE && !FWriters.Page().empty();
  if (complete && FWriters.Drawn()) {
    std::string error;
    if (Save(error)) {
      Finish(0);
    } else {
      std::fprintf(stderr, "clinic_display: %s\n", error.c_str());
      Finish(1);
    }
    return;
  }
  // Checked after readiness, so a slide found drawn on a late tick is still saved. With a start at
  // 5000, the first tick at 65000 or later gives up.
  if (now - FStarted >= SlideTimeout) {
    std::fprintf(stderr, "clinic_display: no slide was shown within %llu seconds; nothing was saved\n",
                 static_cast<unsigned long long>(SlideTimeout / 1000));
    Finish(1);
  }
}

bool TFirstSlideSnapshot::Save(std::string& Error) {
  if (::mkdir(FFolder.c_str(), 0777) != 0 && errno != EEXIST) {
    Error = "cannot make the folder " + FFolder + ": " + std::strerror(errno);
    return false;
  }
  const std::string screen = FFolder + "/screen.png";
  const std::string page = FFolder + "/page.html";
  if (!FWriters.Screen(screen, Error)) return false;
  if (!WriteFile(page, FWriters.Page(), Error)) return false;
  std::printf("screen: %s\npage: %s\n", screen.c_str(), page.c_str());
  std::fflush(stdout);
  return true;
}

void TFirstSlideSnapshot::Finish(int Code) {
  FExitCode = Code;
  FTimer->SetEnabled(false);
  ui::Application()->Terminate();
}

}  // namespace app
