#pragma once
// The demo's way of showing the display where nobody looks at a screen: once the first
// slide's page is complete and the screen shows it drawn, the whole screen is saved as
// "screen.png" and the page as "page.html" in a folder, their paths are printed, and the
// program ends the normal way (so the settings are written as at any exit). A display
// that shows no slide within the time limit ends the program with a failure instead.

#include <functional>
#include <string>

#include "platform/rtl/object.h"
#include "platform/ui/timer.h"

namespace app {

// The environment variable naming the folder; the program takes snapshots only when set.
inline constexpr const char16_t* SnapshotVariable = u"CLINIC_DISPLAY_SNAPSHOT";

struct TSnapshotWriters {
  // Writes the whole screen as PNG to Path; false with the reason in Error.
  std::function<bool(const std::string& Path, std::string& Error)> Screen;
  // The bytes of the page the viewer's browser shows now (empty when it shows none).
  std::function<std::string()> Page;
  // Whether the viewer's page is on the screen now, painted (a complete page can still be
  // blank there for a while, the longer the busier the machine).
  std::function<bool()> Drawn;
};

class TFirstSlideSnapshot : public rtl::TObject {
  RTL_CLASS(TFirstSlideSnapshot, rtl::TObject)
 public:
  TFirstSlideSnapshot(std::string Folder, TSnapshotWriters Writers);
  ~TFirstSlideSnapshot() override;

  // 0 once the snapshot is saved; 1 when it failed or no slide came in time; -1 before.
  int ExitCode() const { return FExitCode; }

  // How long the first slide may take to be shown and drawn (milliseconds of the
  // program's clock).
  static constexpr rtl::UInt64 SlideTimeout = 60000;
  // A painted page of doctors shows at least this many colours on its monitor; an
  // unpainted one, its background's alone.
  static constexpr int DrawnColours = 16;

 private:
  void Tick(rtl::TObject* Sender);
  void Finish(int Code);
  bool Save(std::string& Error);

  std::string FFolder;
  TSnapshotWriters FWriters;
  rtl::Owned<ui::TTimer> FTimer;
  rtl::UInt64 FStarted = 0;
  int FExitCode = -1;
};

}  // namespace app
