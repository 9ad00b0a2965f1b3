#pragma once
// The start every fuzz target over forms and grids shares: the units they need, measured
// text without Pango, and the default locale, taken down again before the leak check.

#include <cstdlib>

#include "grids/start/grid_units.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/win_unit.h"

namespace guifuzz {

// For LLVMFuzzerInitialize, before the target's warm-up input.
inline void InitializeUnits() {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, win::WinUnit, ui::UiUnit});
  // Every input measures text with the headless system's fixed engine; the units measure
  // with it too, so Pango (and fontconfig's caches, which outlive the leak check) never
  // start.
  gfx::SetTextEngine(gfx::FixedTextEngine());
  vd::InitializeGridUnits();
  rtl::FormatSettings() = rtl::TFormatSettings{};
  // The units' finalisation frees the process-wide caches (the text engines' too) before
  // the leak check at exit, which runs after the handlers registered later than it.
  std::atexit([] { rtl::Units::Finalize(); });
}

}  // namespace guifuzz
