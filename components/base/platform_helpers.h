#pragma once
// The library's named entry points over the window system, drawing, data-set bookmarks
// and the locale. The rest of the library calls these instead of the platform, so the
// platform is replaced at this one seam.

#include <bitset>

#include "platform/db/dataset.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/published.h"
#include "platform/rtl/variant.h"
#include "platform/ui/controls.h"
#include "platform/win/types.h"

namespace vd {

using gfx::TPoint;
using gfx::TRect;
using win::HWND;

// A set of the character codes 0 to 255.
using TCharSet256Vd = std::bitset<256>;

// --- Behaviour of their own.

// The control's client rectangle: its window's client area when the window exists, else
// (0, 0, width, height); then adjusted as the control adjusts its client area.
TRect GetClientRectVd(ui::TWinControl* Control);
// The user locale's first day of the week: 0 for Monday up to 6 for Sunday.
int GetFirstDayOfWeekVd();
// On systems from 5.1 on, with the shadow wanted, adds CS_DROPSHADOW to the window class
// style of Params, else removes it; answers whether the system is 5.1 or later.
bool SetDropShadowStyleVd(ui::TWinControl* DropDownForm, ui::TCreateParams& Params, bool ShadowWanted);
// Removes one pending message of that number for the window; a WM_QUIT removed is posted
// again with its exit code, so the quit request is not lost.
void RemovePendingMessageVd(HWND Wnd, win::UINT Msg);
// The data set of the data source that a published class-typed property holds; nullptr
// for any other property, and when reading it fails.
db::TDataSet* GetDataSetOfDataSourcePropVd(rtl::TObject* Instance, const rtl::TPropInfo* PropInfo);
rtl::Integer CompareBookmarksVd(db::TDataSet* DataSet, const db::TBookmark& Bookmark1,
                                const db::TBookmark& Bookmark2);
// False for an empty bookmark, else the data set's test.
bool BookmarkValidVd(db::TDataSet* DataSet, const db::TBookmark& Bookmark);
// Codes above 255 are never in the set.
bool WideCharInSetVd(rtl::Char C, const TCharSet256Vd& CharSet);
// The 8-bit code page is UTF-8, which has no lead bytes: always false.
bool IsLeadByteCharVd(rtl::Char C);
TPoint LParamToPointVd(win::LPARAM Param);
gfx::TColor MakeColorRGBVd(rtl::Byte Red, rtl::Byte Green, rtl::Byte Blue);
rtl::Char MiddleDotCharVd();
TRect OffsetRectEdgesVd(const TRect& Rect, int DeltaLeft, int DeltaTop, int DeltaRight, int DeltaBottom);
TRect MoveRectToVd(const TRect& Rect, int Left, int Top);
TRect MoveRectToPointVd(const TRect& Rect, TPoint TopLeft);
TRect EmptyRectVd();
bool IsRectEmptyVd(const TRect& Rect);
// The mouse position on the screen; (0, 0) when it cannot be read.
TPoint GetCursorPosVd();
// The character index at an edit control's caret.
int GetCaretCharIndexVd(ui::TWinControl* Edit);
// A polygon region made from a copy of the points.
gfx::HRGN CreatePolygonRgnVd(const TPoint* Points, int Count, int FillMode);

// --- Thin wrappers.

void FreeObjectVd(rtl::TObject* Obj);
void DebugOutputVd(const rtl::String& Text);
rtl::Cardinal GetTickCountVd();
win::DWORD GetMessageTimeVd();
win::LRESULT SendMessageVd(HWND Wnd, win::UINT Msg, win::WPARAM WParam, win::LPARAM LParam);
bool InvalidateRectVd(HWND Wnd, const TRect* Rect, bool Erase);
bool ValidateRectVd(HWND Wnd, const TRect* Rect);
int ScrollWindowExVd(HWND Wnd, int DX, int DY, const TRect* Scroll, const TRect* Clip, gfx::HRGN UpdateRegion,
                     TRect* Update, win::UINT Flags);
HWND SetFocusVd(HWND Wnd);
bool IsChildVd(HWND Parent, HWND Wnd);
void CopyRectVd(TRect& Dest, const TRect& Source);
win::LPARAM SmallPointToLParamVd(win::LPARAM Value);
win::LPARAM LParamToSmallPointVd(win::LPARAM Value);
void RectLPtoDPVd(gfx::HDC DC, TRect& Rect);
void PolyPolylineVd(gfx::TCanvas* Canvas, const std::vector<TPoint>& Points, const std::vector<gfx::DWORD>& Counts);
// The selection of an edit control (EM_GETSEL / EM_SETSEL).
void GetEditSelVd(ui::TWinControl* Edit, int& SelStart, int& SelEnd);
void SetEditSelVd(ui::TWinControl* Edit, int SelStart, int SelEnd);
void PostQuitMessageVd(int ExitCode);
rtl::String AnsiUpperCaseVd(const rtl::String& S);
rtl::String AnsiLowerCaseVd(const rtl::String& S);
int AnsiCompareStrVd(const rtl::String& S1, const rtl::String& S2);
int AnsiCompareTextVd(const rtl::String& S1, const rtl::String& S2);
int TextLengthVd(const rtl::String& S);
// A bitmap resource by name (the caller owns it), and one loaded into a bitmap there is.
rtl::Owned<gfx::TBitmap> LoadBitmapVd(win::HINSTANCE Instance, const rtl::String& Name);
void LoadBitmapFromResourceNameVd(gfx::TBitmap* Bitmap, const rtl::String& Name);
void VarArrayRedimVd(rtl::Variant& A, rtl::Integer HighBound);
void RecreateWndVd(ui::TWinControl* Control);
void NoOperationVd(rtl::TObject* Obj);
// Every control of ControlClass (or a descendant) that Owner owns, directly or through
// owned components, hears the message, depth first, each before the components it owns.
void BroadcastToComponentsVd(rtl::TComponent* Owner, const rtl::TClass* ControlClass, win::UINT Msg,
                             win::WPARAM WParam, win::LPARAM LParam);

}  // namespace vd
