#pragma once
// The clipboard with registered formats, several formats at once, and movable global
// memory blocks in the classic shape. The back end owns the store: headless keeps it in
// the process, the real back end offers every format to other programs.

#include <cstddef>
#include <memory>

#include "platform/gfx/surface.h"
#include "platform/rtl/types.h"
#include "platform/win/types.h"

namespace win {

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_HDROP = 15;
constexpr UINT CF_LOCALE = 16;

// Global memory: blocks the clipboard takes ownership of.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT Flags, std::size_t Bytes);
void* GlobalLock(HGLOBAL Block);
bool GlobalUnlock(HGLOBAL Block);
std::size_t GlobalSize(HGLOBAL Block);
// Answers 0 on success, the block on failure (as the classic call).
HGLOBAL GlobalFree(HGLOBAL Block);

// Ids from 0xC000 up, the same id for the same name (case-insensitive); 0 for "".
UINT RegisterClipboardFormat(const rtl::String& Name);
rtl::String GetClipboardFormatName(UINT Format);

// Opening nests per window; another owner's open clipboard fails the open.
bool OpenClipboard(HWND Owner);
bool CloseClipboard();
bool EmptyClipboard();
// Takes ownership of Data (a global block, or for CF_BITMAP an HBITMAP as number:
// see SetClipboardBitmap). Answers Data, 0 when the clipboard is not open.
HANDLE SetClipboardData(UINT Format, HANDLE Data);
// A block the clipboard keeps owning; 0 when the format is not there. Texts asked in a
// text format they were not put in come converted (CF_UNICODETEXT <-> CF_TEXT / OEM).
HANDLE GetClipboardData(UINT Format);
bool IsClipboardFormatAvailable(UINT Format);
int CountClipboardFormats();
// The format after Format (0 = the first), 0 at the end.
UINT EnumClipboardFormats(UINT Format);
HWND GetClipboardOwner();
// Pictures travel as a copy of the surface.
bool SetClipboardBitmap(const gfx::TSurface& Image);
std::unique_ptr<gfx::TSurface> GetClipboardBitmap();

}  // namespace win
