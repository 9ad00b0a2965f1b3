/*
 * Stateless free functions, most of which pass their arguments to a single platform call and hand
 * back its answer. The others add a little around that call: a fallback when there is no window
 * handle or cursor position, the return of a quit message taken from the queue, or the unpacking
 * of a packed result into plain integers. Rectangle functions returning a TRect leave their
 * argument as it was, while RectLPtoDPVd and CopyRectVd write through a reference. Controls,
 * canvases and component owners are used without a null test, so callers pass live objects.
 */
#include "components/base/platform_helpers.h"

#include "platform/db/data_source.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/glyphs.h"
#include "platform/gfx/region.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/strings.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/process.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

TRect GetClientRectVd(ui::TWinControl* Control) {
  TRect rect{};
  // Handle() is asked for only when a window already exists. A control of 200 by 100 without one
  // starts from (0, 0, 200, 100), and both branches then go through AdjustClientRect.
  if (Control->HandleAllocated())
    win::GetClientRect(Control->Handle(), rect);
  else
    rect = TRect{0, 0, Control->Width(), Control->Height()};
  Control->AdjustClientRect(rect);
  return rect;
}

int GetFirstDayOfWeekVd() {
  const rtl::String day = rtl::GetLocaleInfo(rtl::LOCALE_USER_DEFAULT, rtl::LOCALE_IFIRSTDAYOFWEEK);
  // The locale answers with a digit as text, so "6" gives 6. An empty answer counts as 0, the same
  // as Monday.
  return day.empty() ? 0 : day[0] - u'0';
}

bool SetDropShadowStyleVd(ui::TWinControl*, ui::TCreateParams& Params, bool ShadowWanted) {
  const bool supported = sys::CheckWin32Version(5, 1);
  // The bit is cleared as well as set, because Params may arrive with it already on. The result
  // tells only of system support: on 5.1 with ShadowWanted false the bit goes and the answer is
  // still true.
  if (supported && ShadowWanted)
    Params.WindowClass.style |= win::CS_DROPSHADOW;
  else
    Params.WindowClass.style &= ~win::CS_DROPSHADOW;
  return supported;
}

void RemovePendingMessageVd(HWND Wnd, win::UINT Msg) {
  win::MSG message;
  // PeekMessage hands out WM_QUIT whatever the message filter says, hence the check on what was
  // really taken. With nothing pending the first operand is false and the unfilled message is not
  // read.
  if (win::PeekMessage(message, Wnd, Msg, Msg, win::PM_REMOVE) && message.message == win::WM_QUIT)
    win::PostQuitMessage(static_cast<int>(message.wParam));
}

db::TDataSet* GetDataSetOfDataSourcePropVd(rtl::TObject* Instance, const rtl::TPropInfo* PropInfo) {
  if (Instance == nullptr || PropInfo == nullptr || PropInfo->Kind != rtl::tkClass || PropInfo->GetObject == nullptr)
    return nullptr;
  // Reading the property runs its getter, which may throw; a std::exception becomes nullptr, while
  // anything else thrown passes through. The cast also yields nullptr when the property is unset
  // or holds some other class.
  try {
    auto* source = dynamic_cast<db::TDataSource*>(PropInfo->GetObject(Instance));
    return source != nullptr ? source->DataSet() : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

rtl::Integer CompareBookmarksVd(db::TDataSet* DataSet, const db::TBookmark& Bookmark1,
                                const db::TBookmark& Bookmark2) {
  return DataSet->CompareBookmarks(Bookmark1, Bookmark2);
}

bool BookmarkValidVd(db::TDataSet* DataSet, const db::TBookmark& Bookmark) {
  return !Bookmark.empty() && DataSet->BookmarkValid(Bookmark);
}

// The range test has to come first, since bitset::test throws for a position of 256 or more.
bool WideCharInSetVd(rtl::Char C, const TCharSet256Vd& CharSet) { return C <= 0xFF && CharSet.test(C); }

bool IsLeadByteCharVd(rtl::Char C) {
  static const TCharSet256Vd kLeadBytes;
  return WideCharInSetVd(C, kLeadBytes);
}

TPoint LParamToPointVd(win::LPARAM Param) { return win::LParamToPoint(Param); }

gfx::TColor MakeColorRGBVd(rtl::Byte Red, rtl::Byte Green, rtl::Byte Blue) {
  // Red takes the lowest byte and blue the third: (255, 128, 0) gives 0x0080FF.
  return static_cast<gfx::TColor>(Red | Green << 8 | Blue << 16);
}

rtl::Char MiddleDotCharVd() { return u'\u00B7'; }

// Each edge moves by its own delta, so (0, 0, 10, 10) with 2, 2, -2, -2 shrinks to (2, 2, 8, 8).
// Nothing stops the edges from crossing.
TRect OffsetRectEdgesVd(const TRect& Rect, int DeltaLeft, int DeltaTop, int DeltaRight, int DeltaBottom) {
  return TRect{Rect.Left + DeltaLeft, Rect.Top + DeltaTop, Rect.Right + DeltaRight, Rect.Bottom + DeltaBottom};
}

TRect MoveRectToVd(const TRect& Rect, int Left, int Top) {
  return TRect{Left, Top, Left + Rect.Width(), Top + Rect.Height()};
}

TRect MoveRectToPointVd(const TRect& Rect, TPoint TopLeft) { return MoveRectToVd(Rect, TopLeft.X, TopLeft.Y); }

TRect EmptyRectVd() { return TRect{0, 0, 0, 0}; }

// A rectangle with crossed edges counts as empty too, as does one of zero width such as (5, 0, 5,
// 10).
bool IsRectEmptyVd(const TRect& Rect) { return Rect.Left >= Rect.Right || Rect.Top >= Rect.Bottom; }

TPoint GetCursorPosVd() {
  TPoint p{};
  if (!win::GetCursorPos(p)) return TPoint{0, 0};
  return p;
}

int GetCaretCharIndexVd(ui::TWinControl* Edit) {
  TPoint caret{};
  win::GetCaretPos(caret);
  // The caret position is in client coordinates, as EM_CHARFROMPOS expects. An edit control
  // answers with the character index in the low word and the line in the high word, so the index
  // returned lies between 0 and 65535.
  const win::LRESULT answer = Edit->Perform(win::EM_CHARFROMPOS, 0, win::PointToLParam(caret));
  return win::LOWORD(static_cast<std::uintptr_t>(answer));
}

gfx::HRGN CreatePolygonRgnVd(const TPoint* Points, int Count, int FillMode) {
  // Points must hold at least Count elements, and Count must not be negative.
  const std::vector<TPoint> copy(Points, Points + Count);
  return gfx::CreatePolygonRgn(copy.data(), Count, FillMode);
}

void FreeObjectVd(rtl::TObject* Obj) { rtl::Free(Obj); }

void DebugOutputVd(const rtl::String& Text) { sys::OutputDebugString(Text); }

rtl::Cardinal GetTickCountVd() { return rtl::GetTickCount(); }

win::DWORD GetMessageTimeVd() { return win::GetMessageTime(); }

win::LRESULT SendMessageVd(HWND Wnd, win::UINT Msg, win::WPARAM WParam, win::LPARAM LParam) {
  return win::SendMessage(Wnd, Msg, WParam, LParam);
}

bool InvalidateRectVd(HWND Wnd, const TRect* Rect, bool Erase) { return win::InvalidateRect(Wnd, Rect, Erase); }

bool ValidateRectVd(HWND Wnd, const TRect* Rect) { return win::ValidateRect(Wnd, Rect); }

int ScrollWindowExVd(HWND Wnd, int DX, int DY, const TRect* Scroll, const TRect* Clip, gfx::HRGN UpdateRegion,
                     TRect* Update, win::UINT Flags) {
  return win::ScrollWindowEx(Wnd, DX, DY, Scroll, Clip, UpdateRegion, Update, Flags);
}

HWND SetFocusVd(HWND Wnd) { return win::SetFocus(Wnd); }

bool IsChildVd(HWND Parent, HWND Wnd) { return win::IsChild(Parent, Wnd); }

void CopyRectVd(TRect& Dest, const TRect& Source) { Dest = Source; }

// A small point is already carried as an LPARAM here, so the conversion in either direction
// returns its value unchanged.
win::LPARAM SmallPointToLParamVd(win::LPARAM Value) { return Value; }

win::LPARAM LParamToSmallPointVd(win::LPARAM Value) { return Value; }

void RectLPtoDPVd(gfx::HDC DC, TRect& Rect) {
  // Only two opposite corners are converted and they are not reordered, so a mapping mode whose y
  // axis points up can leave Top greater than Bottom.
  TPoint corners[2] = {{Rect.Left, Rect.Top}, {Rect.Right, Rect.Bottom}};
  gfx::LPtoDP(DC, corners, 2);
  Rect = TRect{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
}

void PolyPolylineVd(gfx::TCanvas* Canvas, const std::vector<TPoint>& Points, const std::vector<gfx::DWORD>& Counts) {
  Canvas->PolyPolyline(Points, Counts);
}

void GetEditSelVd(ui::TWinControl* Edit, int& SelStart, int& SelEnd) {
  win::DWORD start = 0;
  win::DWORD end = 0;
  // The bounds come back through the pointers because the message's packed result has just 16 bits
  // for each. Both start at 0, which is what the caller gets if the control writes nothing.
  Edit->Perform(win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start), reinterpret_cast<win::LPARAM>(&end));
  SelStart = static_cast<int>(start);
  SelEnd = static_cast<int>(end);
}

void SetEditSelVd(ui::TWinControl* Edit, int SelStart, int SelEnd) {
  // Negative values keep their meaning for EM_SETSEL: 0 and -1 select the whole text, and a start
  // of -1 drops the selection.
  Edit->Perform(win::EM_SETSEL, static_cast<win::WPARAM>(SelStart), SelEnd);
}

void PostQuitMessageVd(int ExitCode) { win::PostQuitMessage(ExitCode); }

rtl::String AnsiUpperCaseVd(const rtl::String& S) { return rtl::AnsiUpperCase(S); }

rtl::String AnsiLowerCaseVd(const rtl::String& S) { return rtl::AnsiLowerCase(S); }

int AnsiCompareStrVd(const rtl::String& S1, const rtl::String& S2) { return rtl::AnsiCompareStr(S1, S2); }

int AnsiCompareTextVd(const rtl::String& S1, const rtl::String& S2) { return rtl::AnsiCompareText(S1, S2); }

int TextLengthVd(const rtl::String& S) { return static_cast<int>(S.size()); }

rtl::Owned<gfx::TBitmap> LoadBitmapVd(win::HINSTANCE, const rtl::String& Name) { return gfx::LoadBitmap(nullptr, Name); }

void LoadBitmapFromResourceNameVd(gfx::TBitmap* Bitmap, const rtl::String& Name) {
  // The gfx:: qualifier picks the platform's function of the same name instead of this one.
  gfx::LoadBitmapFromResourceNameVd(Bitmap, Name);
}

void VarArrayRedimVd(rtl::Variant& A, rtl::Integer HighBound) { rtl::VarArrayRedim(A, HighBound); }

void RecreateWndVd(ui::TWinControl* Control) { Control->RecreateWnd(); }

void NoOperationVd(rtl::TObject*) {}

void BroadcastToComponentsVd(rtl::TComponent* Owner, const rtl::TClass* ControlClass, win::UINT Msg,
                             win::WPARAM WParam, win::LPARAM LParam) {
  for (int i = 0; i < Owner->ComponentCount(); ++i) {
    rtl::TComponent* component = Owner->Components(i);
    // Components that are no controls are sifted out before the class test, which also accepts
    // descendants of ControlClass.
    auto* control = dynamic_cast<ui::TControl*>(component);
    if (control != nullptr && control->InheritsFrom(ControlClass)) control->Perform(Msg, WParam, LParam);
    // The descent is made for every component, matching or not, since one that is no control may
    // still own controls. It ends at components that own nothing.
    BroadcastToComponentsVd(component, ControlClass, Msg, WParam, LParam);
  }
}

}  // namespace vd
