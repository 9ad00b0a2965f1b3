// Cursors: handles to the system shapes (one per shape, made when first asked for) and
// to images registered by the program or made from an image. The back end is told when
// the shape shown changes.

#include "platform/win/cursor.h"

#include "platform/win/internal.h"

namespace win {
namespace {

constexpr UINT_PTR SystemCursorIds[] = {IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,        IDC_CROSS,  IDC_UPARROW,
                                        IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,      IDC_SIZENS, IDC_SIZEALL,
                                        IDC_NO,       IDC_HAND,     IDC_APPSTARTING, IDC_HELP};

// Resource names compare without regard to case.
rtl::String ResourceKey(const rtl::String& Name) {
  rtl::String Key = Name;
  for (char16_t& C : Key)
    if (C >= u'a' && C <= u'z') C = static_cast<char16_t>(C - u'a' + u'A');
  return Key;
}

HCURSOR AddCursor(TCursorRecord Record) {
  TInputState& In = Input();
  const HCURSOR Handle = In.NextCursor++;
  In.Cursors.emplace(Handle, std::move(Record));
  return Handle;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE Instance, UINT_PTR Id) {
  if (Instance != 0) return 0;
  bool Known = false;
  for (UINT_PTR System : SystemCursorIds) Known = Known || System == Id;
  if (!Known) return 0;
  for (const auto& [Handle, Record] : Input().Cursors)
    if (Record.SystemId == Id) return Handle;
  TCursorRecord Record;
  Record.SystemId = Id;
  return AddCursor(std::move(Record));
}

HCURSOR LoadCursor(HINSTANCE Instance, const rtl::String& Name) {
  (void)Instance;
  TInputState& In = Input();
  const auto It = In.NamedCursorImages.find(ResourceKey(Name));
  if (It == In.NamedCursorImages.end()) return 0;
  // Each load makes its own handle, so destroying one leaves the others working.
  return AddCursor(It->second);
}

void RegisterCursorImage(const rtl::String& Name, std::shared_ptr<const gfx::TSurface> Image, TPoint HotSpot) {
  TInputState& In = Input();
  if (!Image) {
    In.NamedCursorImages.erase(ResourceKey(Name));
    return;
  }
  TCursorRecord Record;
  Record.Image = std::move(Image);
  Record.HotSpot = HotSpot;
  In.NamedCursorImages[ResourceKey(Name)] = std::move(Record);
}

HCURSOR CreateCursorFromImage(std::shared_ptr<const gfx::TSurface> Image, TPoint HotSpot) {
  if (!Image) return 0;
  TCursorRecord Record;
  Record.Image = std::move(Image);
  Record.HotSpot = HotSpot;
  return AddCursor(std::move(Record));
}

bool DestroyCursor(HCURSOR Cursor) {
  TInputState& In = Input();
  const auto It = In.Cursors.find(Cursor);
  if (It == In.Cursors.end()) return false;
  if (It->second.SystemId != 0) return true;
  In.Cursors.erase(It);
  // The shape shown must never be a freed handle.
  if (In.Current == Cursor) SetCursor(0);
  return true;
}

UINT_PTR CursorSystemId(HCURSOR Cursor) {
  TWindowSystem* S = SystemOrNull();
  if (!S) return 0;
  const auto It = S->Input.Cursors.find(Cursor);
  return It == S->Input.Cursors.end() ? 0 : It->second.SystemId;
}

std::shared_ptr<const gfx::TSurface> CursorImage(HCURSOR Cursor, TPoint* HotSpot) {
  TWindowSystem* S = SystemOrNull();
  if (HotSpot) *HotSpot = {};
  if (!S) return nullptr;
  const auto It = S->Input.Cursors.find(Cursor);
  if (It == S->Input.Cursors.end()) return nullptr;
  if (HotSpot) *HotSpot = It->second.HotSpot;
  return It->second.Image;
}

// Code that shows a busy cursor also runs where no window system is installed (services
// called from tests without windows): there is nothing to show then.
HCURSOR SetCursor(HCURSOR Cursor) {
  TWindowSystem* S = SystemOrNull();
  if (!S) return 0;
  const HCURSOR Previous = S->Input.Current;
  if (Cursor == Previous) return Previous;
  S->Input.Current = Cursor;
  if (S->Backend) S->Backend->CursorChanged(Cursor);
  return Previous;
}

HCURSOR GetCursor() {
  TWindowSystem* S = SystemOrNull();
  return S ? S->Input.Current : 0;
}

int ShowCursor(bool Show) {
  TWindowSystem* S = SystemOrNull();
  if (!S) return Show ? 0 : -1;
  S->Input.ShowCount += Show ? 1 : -1;
  return S->Input.ShowCount;
}

}  // namespace win
