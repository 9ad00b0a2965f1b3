// Showing a slide in the browser: the page goes into the browser's document in place,
// once the browser has a blank document ready for it.
#include <string>

#include "app/viewer/viewer.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/scope.h"
#include "platform/win/queue.h"

namespace app {

void TfrmViewer::ShowSlide() {
  // A tick handled inside the browser wait below lands here again: the running show
  // builds the newest slide once more when it is done, and arms the timer itself.
  if (FShowingSlide) {
    FShowSlideAgain = true;
    return;
  }
  // A timetable never loaded is not known to be empty: the hall sees the blank page, not
  // a page saying that nobody receives today.
  TfrmDM* module = DataModule();
  if (module == nullptr || !module->ScheduleLoaded()) {
    ShowBlankPage();
    return;
  }
  FShowingSlide = true;
  try {
    do {
      FShowSlideAgain = false;
      rtl::TMemoryStream stream;
      try {
        BuildPage(&stream);
      } catch (const rtl::EFOpenError& e) {
        if (!TemplateErrorIsNew(e)) return EndSlideShow();
        throw;
      } catch (const ETemplateEncodingError& e) {
        if (!TemplateErrorIsNew(e)) return EndSlideShow();
        throw;
      }
      FTemplateError.clear();
      ShowStream(&stream);
    } while (FShowSlideAgain);
  } catch (...) {
    EndSlideShow();
    throw;
  }
  FShowingSlide = false;
  // The interval counts from the moment the slide is drawn: on a slow machine, or with a
  // large page, a timer started when the page is handed over would replace every slide
  // before it appears and leave the hall blank. A page kept for a browser without a
  // document (a hidden window) is drawn by nobody, so its timer starts at once.
  if (!FHasPendingPage && FWebBroser->ReadyState() != ui::READYSTATE_COMPLETE) {
    FSlideDrawPending = true;
    FtmSlideInterval->SetEnabled(false);
    return;
  }
  ArmSlideTimer();
}

void TfrmViewer::ArmSlideTimer() {
  FSlideDrawPending = false;
  if (FSlideInterval > 0 && FSlidePeopleCount < RecordCount()) {
    FtmSlideInterval->SetInterval(static_cast<rtl::Cardinal>(Milliseconds(FSlideInterval, 1000)));
    FtmSlideInterval->SetEnabled(true);
  }
}

void TfrmViewer::EndSlideShow() {
  FShowingSlide = false;
  FShowSlideAgain = false;
}

bool TfrmViewer::TemplateErrorIsNew(const rtl::Exception& E) {
  // The message names the file. The page shown stays, whichever way this goes.
  Logger()->Error(u"The page of the slide cannot be built: " + E.Message());
  if (E.Message() == FTemplateError) return false;
  FTemplateError = E.Message();
  return true;
}

logging::TLogLogger* TfrmViewer::Logger() const { return logging::TLogLogger::GetLogger(u"TfrmViewer"); }

void TfrmViewer::ShowBlankPage() {
  FHasPendingPage = false;
  FPendingPage.clear();
  if (FBlankShown) return;
  FBlankShown = true;
  ClearBrowser(FWebBroser);
}

void TfrmViewer::ShowStream(rtl::TStream* Stream) {
  EnsureDocument(FWebBroser);
  Stream->SetPosition(0);
  if (FWebBroser->Document() == nullptr || FAwaitingDocument) {
    // No blank document to take the page yet (a hidden window does not wait for one):
    // keep the newest page for the moment the browser reports its document complete.
    std::string bytes;
    char buffer[8192];
    for (;;) {
      const rtl::Integer n = Stream->Read(buffer, static_cast<rtl::Integer>(sizeof(buffer)));
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    FPendingPage = std::move(bytes);
    FHasPendingPage = true;
    return;
  }
  FHasPendingPage = false;
  FPendingPage.clear();
  FBlankShown = false;
  FWebBroser->Document()->LoadFromStream(Stream, u"utf-8");
}

void TfrmViewer::BrowserDocumentComplete(rtl::TObject*, const rtl::String&) {
  if (FAwaitingDocument) {
    FAwaitingDocument = false;
    LoadPendingPage();
    return;
  }
  if (FSlideDrawPending) ArmSlideTimer();
}

void TfrmViewer::LoadPendingPage() {
  if (!FHasPendingPage || FWebBroser->Document() == nullptr) return;
  const std::string bytes = std::move(FPendingPage);
  FPendingPage.clear();
  FHasPendingPage = false;
  FBlankShown = false;
  FWebBroser->Document()->Load(bytes, u"utf-8");
}

void TfrmViewer::EnsureDocument(ui::TWebBrowser* Browser) {
  if (Browser->Document() == nullptr) ClearBrowser(Browser);
}

void TfrmViewer::ClearBrowser(ui::TWebBrowser* Browser) {
  if (Browser == FWebBroser) FAwaitingDocument = true;
  Browser->Navigate(u"about:blank");
  if (Browser->ReadyState() == ui::READYSTATE_COMPLETE || !Visible()) return;
  // Wait for the blank page, handling messages meanwhile, but not for ever: a browser
  // that never completes must not freeze the display. The timer only wakes the wait at
  // the limit.
  const rtl::UInt64 deadline = rtl::GetTickCount64() + ClearBrowserTimeout;
  const win::UINT_PTR timer =
      win::SetTimer(0, 0, ClearBrowserTimeout, [](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {});
  {
    rtl::ScopeExit stop([&] {
      if (timer != 0) win::KillTimer(0, timer);
    });
    while (Browser->ReadyState() != ui::READYSTATE_COMPLETE && Visible() && rtl::GetTickCount64() < deadline &&
           !ui::Application()->Terminated())
      ui::Application()->HandleMessage();
  }
  if (Browser == FWebBroser && Browser->ReadyState() == ui::READYSTATE_COMPLETE) FAwaitingDocument = false;
}

void TfrmViewer::RestartTimer(ui::TTimer* Timer, rtl::Integer Interval) {
  if (Timer->Enabled()) Timer->SetEnabled(false);
  Timer->SetInterval(Interval > 0 ? static_cast<rtl::Cardinal>(Interval) : 0);
  if (Interval > 0) Timer->SetEnabled(true);
}

}  // namespace app
