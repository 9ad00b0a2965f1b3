#pragma once
// Graphics: the abstract picture kinds a canvas can draw (bitmaps, PNG images, icons),
// the registry that picks a kind by file extension or by the first bytes of a stream,
// and TPicture, the holder of one graphic of any kind.

#include <vector>

#include "platform/gfx/graphic_errors.h"
#include "platform/gfx/types.h"
#include "platform/rtl/event.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/stream_persist.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace gfx {

class TCanvas;
class TBitmap;

using HPALETTE = void*;

class TGraphic : public rtl::TPersistent, public rtl::IStreamPersist {
  RTL_CLASS(TGraphic, rtl::TPersistent)
 public:
  virtual bool Empty() const = 0;
  virtual rtl::Integer Width() const = 0;
  virtual void SetWidth(rtl::Integer Value) = 0;
  virtual rtl::Integer Height() const = 0;
  virtual void SetHeight(rtl::Integer Value) = 0;
  virtual void SetSize(rtl::Integer AWidth, rtl::Integer AHeight);
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  // 32-bit surfaces need no palette; there is never one to select or realise.
  HPALETTE Palette() const { return nullptr; }
  bool Modified() const { return FModified; }
  void SetModified(bool Value);

  // Read the graphic from the stream's position; data it cannot read raises
  // EInvalidGraphic.
  void LoadFromStream(rtl::TStream* Stream) override = 0;
  void SaveToStream(rtl::TStream* Stream) override = 0;
  void LoadFromFile(const rtl::String& FileName);
  void SaveToFile(const rtl::String& FileName);

  const rtl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const rtl::TNotifyEvent& Value) { FOnChange = Value; }

 protected:
  friend class TCanvas;
  // Draws the graphic stretched into Rect; Opacity 255 is opaque.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect, rtl::Byte Opacity) = 0;
  virtual void Changed(rtl::TObject* Sender);
  // Lets a graphic that holds another one draw it.
  static void DrawGraphic(TGraphic* Graphic, TCanvas* ACanvas, const TRect& Rect, rtl::Byte Opacity) {
    Graphic->Draw(ACanvas, Rect, Opacity);
  }

 private:
  bool FTransparent = false;
  bool FModified = false;
  rtl::TNotifyEvent FOnChange;
};

// A PNG image, read and written by cairo; drawn with its alpha.
class TPngImage : public TGraphic {
  RTL_CLASS(TPngImage, TGraphic)
 public:
  TPngImage();
  void Destroy() override;
  void Assign(rtl::TPersistent* Source) override;
  bool Empty() const override;
  rtl::Integer Width() const override;
  void SetWidth(rtl::Integer Value) override;
  rtl::Integer Height() const override;
  void SetHeight(rtl::Integer Value) override;
  void LoadFromStream(rtl::TStream* Stream) override;
  void SaveToStream(rtl::TStream* Stream) override;
  TBitmap* Bitmap() const { return FBitmap; }

 protected:
  void AssignTo(rtl::TPersistent* Dest) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect, rtl::Byte Opacity) override;

 private:
  TBitmap* FBitmap = nullptr;
};

// An icon: the largest image of an .ico file, its mask made transparent. Saving writes a
// one-image file.
class TIcon : public TGraphic {
  RTL_CLASS(TIcon, TGraphic)
 public:
  TIcon();
  void Destroy() override;
  void Assign(rtl::TPersistent* Source) override;
  bool Empty() const override;
  rtl::Integer Width() const override;
  void SetWidth(rtl::Integer Value) override;
  rtl::Integer Height() const override;
  void SetHeight(rtl::Integer Value) override;
  bool Transparent() const override { return true; }
  void LoadFromStream(rtl::TStream* Stream) override;
  void SaveToStream(rtl::TStream* Stream) override;
  TBitmap* Bitmap() const { return FBitmap; }

 protected:
  void AssignTo(rtl::TPersistent* Dest) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect, rtl::Byte Opacity) override;

 private:
  TBitmap* FBitmap = nullptr;
};

// --- The registry of graphic kinds.
// Extension without the dot ("bmp"), a description for file dialogs, and the class.
void RegisterFileFormat(const rtl::String& Extension, const rtl::String& Description, const rtl::TClass* GraphicClass);
void UnregisterGraphicClass(const rtl::TClass* GraphicClass);
// The class registered for a file's extension (case-insensitive), or null.
const rtl::TClass* FindGraphicClassByExtension(const rtl::String& Extension);
// The class whose signature the stream's next bytes carry, or null; the position is kept.
const rtl::TClass* FindGraphicClassForStream(rtl::TStream* Stream);
// The default extension of a class ("bmp") and its filter for file dialogs
// ("Bitmaps (*.bmp)|*.bmp").
rtl::String GraphicExtension(const rtl::TClass* GraphicClass);
rtl::String GraphicFilter(const rtl::TClass* GraphicClass);
rtl::String GraphicFileMask(const rtl::TClass* GraphicClass);
// A new graphic of the class that reads the stream, loaded from it; EInvalidGraphic when
// no registered signature matches.
TGraphic* LoadGraphicFromStream(rtl::TStream* Stream);

class TPicture : public rtl::TPersistent, public rtl::IStreamPersist {
  RTL_CLASS(TPicture, rtl::TPersistent)
 public:
  TPicture() = default;
  void Destroy() override;
  void Assign(rtl::TPersistent* Source) override;

  TGraphic* Graphic() const { return FGraphic; }
  // Takes a copy of Value (of the same class); null empties the picture.
  void SetGraphic(TGraphic* Value);
  // The graphic as a bitmap; a picture holding something else is replaced by an empty
  // bitmap first.
  TBitmap* Bitmap();
  rtl::Integer Width() const;
  rtl::Integer Height() const;

  // By extension; EInvalidGraphic for an unknown one.
  void LoadFromFile(const rtl::String& FileName);
  void SaveToFile(const rtl::String& FileName);
  // By signature.
  void LoadFromStream(rtl::TStream* Stream) override;
  void SaveToStream(rtl::TStream* Stream) override;

  const rtl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const rtl::TNotifyEvent& Value) { FOnChange = Value; }

 protected:
  void AssignTo(rtl::TPersistent* Dest) override;
  virtual void Changed(rtl::TObject* Sender);

 private:
  void Take(TGraphic* Graphic);

  TGraphic* FGraphic = nullptr;
  rtl::TNotifyEvent FOnChange;
};

}  // namespace gfx
