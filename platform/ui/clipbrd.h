#pragma once
// TClipboard: the framework's face of the window system's clipboard. Open and Close nest;
// every operation opens and closes around itself, so a caller that opens first makes
// several puts one change (the first put of an opening empties the clipboard, the window
// system's rule). Texts go in as CF_UNICODETEXT and are read from it, or from CF_TEXT
// when only that is there; pictures travel as CF_BITMAP.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/persistent.h"
#include "platform/ui/control_types.h"
#include "platform/win/clipboard.h"

namespace ui {

// Raised when the clipboard cannot be opened: "Cannot open clipboard: <reason>".
class EClipboardException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

class TClipboard : public rtl::TPersistent {
  RTL_CLASS(TClipboard, rtl::TPersistent)
 public:
  // Raises EClipboardException when another window holds the clipboard open or there is
  // no window system.
  void Open();
  // Unbalanced closes are ignored.
  void Close();
  bool IsOpen() const { return FOpenRefCount > 0; }
  void Clear();

  bool HasFormat(UINT Format) const;
  int FormatCount() const;
  // The formats there are, in the window system's order; 0 past the end.
  UINT Formats(int Index) const;

  String AsText();
  void SetAsText(const String& Value);
  // A block the clipboard keeps owning (do not free it); 0 when the format is absent.
  win::HANDLE GetAsHandle(UINT Format);
  // The clipboard takes ownership of Value.
  void SetAsHandle(UINT Format, win::HANDLE Value);

  // Puts a picture (the graphic it holds) or any graphic on the clipboard as CF_BITMAP;
  // other sources go to the base rule.
  void Assign(rtl::TPersistent* Source) override;

 protected:
  // Reads CF_BITMAP into a TPicture (as a bitmap) or a TBitmap.
  void AssignTo(rtl::TPersistent* Dest) override;

 private:
  HWND OwnerWindow() const;
  void PutBitmap(const gfx::TSurface& Image);

  int FOpenRefCount = 0;
  HWND FOpenedBy = 0;
};

// The process-wide clipboard object, made on first use.
TClipboard* Clipboard();
// Replaces the process-wide object (tests, a derived class); answers the previous one,
// which the caller then owns.
TClipboard* SetClipboard(TClipboard* NewClipboard);

}  // namespace ui
