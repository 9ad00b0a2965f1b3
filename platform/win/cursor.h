#pragma once
// Cursors and the caret. A cursor is a handle to a shape: one of the system shapes
// (LoadCursor with IDC_*), or an image with a hot spot made by CreateIconIndirect or
// loaded by name from the cursor files registered by the program. The back end shows
// the current one; headless keeps it for tests.

#include <memory>

#include "platform/gfx/surface.h"
#include "platform/rtl/types.h"
#include "platform/win/types.h"

namespace win {

// System cursor ids.
constexpr UINT_PTR IDC_ARROW = 32512;
constexpr UINT_PTR IDC_IBEAM = 32513;
constexpr UINT_PTR IDC_WAIT = 32514;
constexpr UINT_PTR IDC_CROSS = 32515;
constexpr UINT_PTR IDC_UPARROW = 32516;
constexpr UINT_PTR IDC_SIZENWSE = 32642;
constexpr UINT_PTR IDC_SIZENESW = 32643;
constexpr UINT_PTR IDC_SIZEWE = 32644;
constexpr UINT_PTR IDC_SIZENS = 32645;
constexpr UINT_PTR IDC_SIZEALL = 32646;
constexpr UINT_PTR IDC_NO = 32648;
constexpr UINT_PTR IDC_HAND = 32649;
constexpr UINT_PTR IDC_APPSTARTING = 32650;
constexpr UINT_PTR IDC_HELP = 32651;

// A system cursor (Instance 0, Id one of IDC_*), or a cursor image registered under
// Name with RegisterCursorImage. 0 when there is none: the caller reports the failure.
HCURSOR LoadCursor(HINSTANCE Instance, UINT_PTR Id);
HCURSOR LoadCursor(HINSTANCE Instance, const rtl::String& Name);
// Registers an image (ARGB, premultiplied) with its hot spot under a resource name, for
// LoadCursor by name (the program's own cursors: what resources were).
void RegisterCursorImage(const rtl::String& Name, std::shared_ptr<const gfx::TSurface> Image, TPoint HotSpot);
HCURSOR CreateCursorFromImage(std::shared_ptr<const gfx::TSurface> Image, TPoint HotSpot);
// System cursors are never destroyed; destroying another frees it.
bool DestroyCursor(HCURSOR Cursor);
// The system cursor id a cursor shows (IDC_*), 0 for an image cursor or none.
UINT_PTR CursorSystemId(HCURSOR Cursor);
std::shared_ptr<const gfx::TSurface> CursorImage(HCURSOR Cursor, TPoint* HotSpot = nullptr);

// The shape shown now; answers the previous one.
HCURSOR SetCursor(HCURSOR Cursor);
HCURSOR GetCursor();
int ShowCursor(bool Show);

// --- The caret: one per thread, owned by a window, blinking is not emulated (it is
// shown steadily while visible). Hidden while its window paints.
// Bitmap 0 makes a solid caret, 1 a grey one (the classic values).
bool CreateCaret(HWND Wnd, UINT_PTR Bitmap, int Width, int Height);
bool DestroyCaret();
bool ShowCaret(HWND Wnd);
bool HideCaret(HWND Wnd);
bool SetCaretPos(int X, int Y);
bool GetCaretPos(TPoint& P);
// Tests: the caret's owner, rectangle (client coordinates) and whether it shows.
struct TCaretState {
  HWND Owner = 0;
  TRect Rect{};
  bool Visible = false;
};
TCaretState CaretState();

}  // namespace win
