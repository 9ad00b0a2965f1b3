// TClipboard over the window system's clipboard.

#include "platform/ui/clipbrd.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphic.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/backend.h"
#include "platform/win/window.h"

namespace ui {

namespace {

TClipboard* GClipboard = nullptr;

// The reason the window system gives for a clipboard someone else holds open, in the
// words the system's own error text uses.
constexpr char16_t kAccessDenied[] = u"Access is denied.";

// The bytes of a block, at most its size: a block may be larger than what it holds, so
// readers stop at the terminator themselves.
std::string BlockBytes(win::HGLOBAL Block) {
  const std::size_t size = win::GlobalSize(Block);
  const void* data = win::GlobalLock(Block);
  if (data == nullptr) return {};
  std::string bytes(static_cast<const char*>(data), size);
  win::GlobalUnlock(Block);
  return bytes;
}

String UnicodeText(win::HGLOBAL Block) {
  const std::string bytes = BlockBytes(Block);
  String text(bytes.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
  return text.substr(0, text.find(u'\0'));
}

String AnsiText(win::HGLOBAL Block) {
  const std::string bytes = BlockBytes(Block);
  // The ANSI code page is UTF-8 here.
  return rtl::Utf8ToString(std::string_view(bytes).substr(0, bytes.find('\0')));
}

// Opens in the constructor and closes in the destructor, so an error between leaves the
// clipboard as balanced as it found it.
class TOpened {
 public:
  explicit TOpened(TClipboard* Clipboard) : FClipboard(Clipboard) { FClipboard->Open(); }
  ~TOpened() { FClipboard->Close(); }
  TOpened(const TOpened&) = delete;
  TOpened& operator=(const TOpened&) = delete;

 private:
  TClipboard* FClipboard;
};

// A bitmap copy of any graphic: bitmaps as they are, others drawn on a white bitmap of
// their size.
rtl::Owned<gfx::TBitmap> AsBitmap(gfx::TGraphic* Graphic) {
  auto bitmap = rtl::MakeOwned<gfx::TBitmap>();
  if (auto* source = dynamic_cast<gfx::TBitmap*>(Graphic)) {
    bitmap->Assign(source);
    return bitmap;
  }
  bitmap->SetSize(Graphic->Width(), Graphic->Height());
  if (!Graphic->Empty()) bitmap->Canvas()->Draw(0, 0, Graphic);
  return bitmap;
}

void CopySurfaceInto(const gfx::TSurface& Image, gfx::TBitmap* Bitmap) {
  Bitmap->SetSize(Image.Width(), Image.Height());
  Image.Flush();
  const std::size_t rowBytes = static_cast<std::size_t>(Image.Width()) * 4;
  for (int y = 0; y < Image.Height(); ++y) std::memcpy(Bitmap->ScanLine(y), Image.ScanLine(y), rowBytes);
  Bitmap->Image().MarkDirty();
  Bitmap->SetModified(true);
}

}  // namespace

TClipboard* Clipboard() {
  if (GClipboard == nullptr) GClipboard = rtl::Create<TClipboard>();
  return GClipboard;
}

TClipboard* SetClipboard(TClipboard* NewClipboard) {
  TClipboard* old = GClipboard;
  GClipboard = NewClipboard;
  return old;
}

HWND TClipboard::OwnerWindow() const {
  // The application's hidden window holds the clipboard for the program, as it is the
  // one window that lives as long as the program does.
  if (Application() != nullptr && win::WindowSystemInstalled()) return Application()->Handle();
  return 0;
}

void TClipboard::Open() {
  // An opening whose window is gone (the window system it was made in is gone too) is
  // no opening any more: start afresh rather than believe the clipboard is ours.
  if (FOpenRefCount > 0 && (!win::WindowSystemInstalled() || (FOpenedBy != 0 && !win::IsWindow(FOpenedBy))))
    FOpenRefCount = 0;
  if (FOpenRefCount == 0) {
    const HWND owner = OwnerWindow();
    if (!win::WindowSystemInstalled() || !win::OpenClipboard(owner))
      throw EClipboardException(u"Cannot open clipboard: " + String(kAccessDenied));
    FOpenedBy = owner;
  }
  ++FOpenRefCount;
}

void TClipboard::Close() {
  if (FOpenRefCount == 0) return;
  if (--FOpenRefCount == 0) {
    win::CloseClipboard();
    FOpenedBy = 0;
  }
}

void TClipboard::Clear() {
  TOpened opened(this);
  win::EmptyClipboard();
}

bool TClipboard::HasFormat(UINT Format) const { return win::IsClipboardFormatAvailable(Format); }

int TClipboard::FormatCount() const { return win::CountClipboardFormats(); }

UINT TClipboard::Formats(int Index) const {
  if (Index < 0) return 0;
  UINT format = win::EnumClipboardFormats(0);
  for (int i = 0; i < Index && format != 0; ++i) format = win::EnumClipboardFormats(format);
  return format;
}

String TClipboard::AsText() {
  TOpened opened(this);
  if (win::HANDLE block = win::GetClipboardData(win::CF_UNICODETEXT)) return UnicodeText(block);
  if (win::HANDLE block = win::GetClipboardData(win::CF_TEXT)) return AnsiText(block);
  return {};
}

void TClipboard::SetAsText(const String& Value) {
  const std::size_t bytes = (Value.size() + 1) * sizeof(char16_t);
  const win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_DDESHARE, bytes);
  if (block == 0) throw rtl::EOutOfResources(u"Out of memory while putting text on the clipboard");
  void* data = win::GlobalLock(block);
  std::memcpy(data, Value.c_str(), bytes);
  win::GlobalUnlock(block);
  try {
    SetAsHandle(win::CF_UNICODETEXT, block);
  } catch (const rtl::Exception&) {
    win::GlobalFree(block);
    throw;
  }
}

win::HANDLE TClipboard::GetAsHandle(UINT Format) {
  TOpened opened(this);
  return win::GetClipboardData(Format);
}

void TClipboard::SetAsHandle(UINT Format, win::HANDLE Value) {
  TOpened opened(this);
  win::SetClipboardData(Format, Value);
}

void TClipboard::PutBitmap(const gfx::TSurface& Image) {
  TOpened opened(this);
  win::SetClipboardBitmap(Image);
}

void TClipboard::Assign(rtl::TPersistent* Source) {
  gfx::TGraphic* graphic = nullptr;
  if (auto* picture = dynamic_cast<gfx::TPicture*>(Source))
    graphic = picture->Graphic();
  else
    graphic = dynamic_cast<gfx::TGraphic*>(Source);
  if (graphic == nullptr) {
    // An empty picture clears the clipboard, as putting "nothing" should.
    if (dynamic_cast<gfx::TPicture*>(Source) != nullptr) {
      Clear();
      return;
    }
    rtl::TPersistent::Assign(Source);
    return;
  }
  rtl::Owned<gfx::TBitmap> bitmap = AsBitmap(graphic);
  PutBitmap(bitmap->Image());
}

void TClipboard::AssignTo(rtl::TPersistent* Dest) {
  auto* picture = dynamic_cast<gfx::TPicture*>(Dest);
  auto* bitmap = dynamic_cast<gfx::TBitmap*>(Dest);
  if (picture == nullptr && bitmap == nullptr) {
    rtl::TPersistent::AssignTo(Dest);
    return;
  }
  std::unique_ptr<gfx::TSurface> image;
  {
    TOpened opened(this);
    image = win::GetClipboardBitmap();
  }
  // Without a picture on the clipboard the destination is left as it is, as the
  // classic copy from a clipboard holding no bitmap does nothing either.
  if (!image) return;
  if (picture != nullptr) {
    auto copy = rtl::MakeOwned<gfx::TBitmap>();
    CopySurfaceInto(*image, copy.get());
    picture->SetGraphic(copy.get());
  } else {
    CopySurfaceInto(*image, bitmap);
  }
}

}  // namespace ui
