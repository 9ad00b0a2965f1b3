#pragma once
// The clipboard's state. Internal to platform/win. Global memory blocks and registered
// format names are process-wide (clipboard.cpp): they exist before any window system is
// installed and format ids stay the same for the life of the process.

#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/rtl/types.h"
#include "platform/win/types.h"

namespace win {

struct TClipboardState {
  TClipboardState() = default;
  // Frees the blocks the clipboard still owns.
  ~TClipboardState();
  TClipboardState(const TClipboardState&) = delete;
  TClipboardState& operator=(const TClipboardState&) = delete;

  // Formats on the clipboard in the order they were put, with their blocks (owned here).
  std::vector<std::pair<UINT, HGLOBAL>> Formats;
  // Text formats made on request from the text put in another text format (owned here,
  // dropped whenever the contents change).
  std::vector<std::pair<UINT, HGLOBAL>> Synthesized;
  std::shared_ptr<gfx::TSurface> Bitmap;
  HWND Owner = 0;
  // Who holds it open and how deep; the first format put during one opening empties it.
  HWND OpenBy = 0;
  int OpenCount = 0;
  bool PutSinceOpen = false;
  // The contents changed during the present opening: the back end hears of it on close.
  bool Changed = false;
};

}  // namespace win
