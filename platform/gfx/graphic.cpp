/*
 * Keeps a process-wide table of graphic classes, found by file extension or by the leading bytes
 * of a stream, and builds on it the loading of graphics and the picture that holds one. One mutex
 * guards both lists of the table. Loaders create an object of the class found, fill it, and only
 * then hand it over, so a failure frees the new object and leaves the picture's old one in place.
 * A picture owns its graphic and passes that graphic's change events on as its own.
 */
#include "platform/gfx/graphic.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/gfx/bitmap.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strings.h"

namespace gfx {

namespace {

struct TFileFormat {
  rtl::String Extension;
  rtl::String Description;
  const rtl::TClass* GraphicClass;
};

struct TSignature {
  std::vector<rtl::Byte> Bytes;
  const rtl::TClass* GraphicClass;
};

// Made on first use with the built-in kinds and never torn down, so nothing runs at
// start-up or exit.
struct TRegistry {
  std::mutex Lock;
  std::vector<TFileFormat> Formats;
  std::vector<TSignature> Signatures;
};

TRegistry& Registry() {
  // The language runs this initialiser once even when several threads arrive together; the mutex
  // covers use after that.
  static TRegistry* registry = [] {
    auto* r = new TRegistry;
    r->Formats = {{u"bmp", u"Bitmaps", TBitmap::StaticClass()},
                  {u"png", u"Portable Network Graphics", TPngImage::StaticClass()},
                  {u"ico", u"Icons", TIcon::StaticClass()}};
    r->Signatures = {{{'B', 'M'}, TBitmap::StaticClass()},
                     {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, TPngImage::StaticClass()},
                     {{0, 0, 1, 0}, TIcon::StaticClass()}};
    return r;
  }();
  return *registry;
}

TGraphic* NewGraphic(const rtl::TClass* GraphicClass) {
  rtl::TObject* object = GraphicClass->Create();
  // A registered class may create something that is not a graphic; it is freed here before
  // raising. Otherwise the caller owns the result.
  auto* graphic = dynamic_cast<TGraphic*>(object);
  if (graphic == nullptr) {
    rtl::Free(object);
    throw EInvalidGraphic(SInvalidImage);
  }
  return graphic;
}

rtl::String ExtensionOf(const rtl::String& FileName) {
  rtl::String ext = rtl::ExtractFileExt(FileName);
  // The table stores extensions without the dot, so ".png" becomes "png". Case stays, as the
  // lookup ignores it.
  if (!ext.empty() && ext[0] == u'.') ext.erase(0, 1);
  return ext;
}

}  // namespace

// --- TGraphic

void TGraphic::SetSize(rtl::Integer AWidth, rtl::Integer AHeight) {
  SetWidth(AWidth);
  SetHeight(AHeight);
}

void TGraphic::SetTransparent(bool Value) {
  // Setting the same value neither marks the graphic modified nor fires the event.
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed(this);
}

void TGraphic::SetModified(bool Value) {
  // Setting true fires OnChange even if already modified; setting false clears the flag silently.
  if (Value)
    Changed(this);
  else
    FModified = false;
}

void TGraphic::Changed(rtl::TObject*) {
  FModified = true;
  if (FOnChange) FOnChange(this);
}

void TGraphic::LoadFromFile(const rtl::String& FileName) {
  rtl::TFileStream stream(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const rtl::String& FileName) {
  rtl::TFileStream stream(FileName, rtl::fmCreate);
  SaveToStream(&stream);
}

// --- Registry

void RegisterFileFormat(const rtl::String& Extension, const rtl::String& Description, const rtl::TClass* GraphicClass) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  // This adds an extension only, no signature, so streams are not recognised as a class registered
  // this way.
  r.Formats.push_back({Extension, Description, GraphicClass});
}

void UnregisterGraphicClass(const rtl::TClass* GraphicClass) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  // Only the exact class is removed, not its descendants. A built-in kind stays gone until
  // registered again, as the table is filled just once.
  std::erase_if(r.Formats, [&](const TFileFormat& f) { return f.GraphicClass == GraphicClass; });
  std::erase_if(r.Signatures, [&](const TSignature& s) { return s.GraphicClass == GraphicClass; });
}

const rtl::TClass* FindGraphicClassByExtension(const rtl::String& Extension) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  // The latest registration of an extension wins, as a replacement should.
  for (auto it = r.Formats.rbegin(); it != r.Formats.rend(); ++it)
    if (rtl::SameText(it->Extension, Extension)) return it->GraphicClass;
  return nullptr;
}

const rtl::TClass* FindGraphicClassForStream(rtl::TStream* Stream) {
  if (Stream == nullptr) return nullptr;
  rtl::Byte head[16] = {};
  const rtl::Int64 start = Stream->Position();
  const int got = Stream->Read(head, sizeof head);
  // Going back to the start lets the loader read the signature bytes again.
  Stream->SetPosition(start);
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  // The first match wins. Comparing the length first keeps a short stream from matching on the
  // zeroes that pad head: three bytes can match "BM" but not the eight-byte PNG signature.
  for (const TSignature& s : r.Signatures)
    if (got >= static_cast<int>(s.Bytes.size()) && std::equal(s.Bytes.begin(), s.Bytes.end(), head))
      return s.GraphicClass;
  return nullptr;
}

rtl::String GraphicExtension(const rtl::TClass* GraphicClass) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  // Searches in registration order, unlike the lookup by extension, so a base class shared by the
  // built-in kinds answers "bmp".
  for (const TFileFormat& f : r.Formats)
    if (f.GraphicClass->InheritsFrom(GraphicClass)) return f.Extension;
  return {};
}

rtl::String GraphicFileMask(const rtl::TClass* GraphicClass) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  rtl::String mask;
  for (const TFileFormat& f : r.Formats) {
    // Descendants count too, so a common base class gives "*.bmp;*.png;*.ico" from the built-in
    // kinds.
    if (!f.GraphicClass->InheritsFrom(GraphicClass)) continue;
    if (!mask.empty()) mask += u';';
    mask += u"*." + f.Extension;
  }
  return mask;
}

rtl::String GraphicFilter(const rtl::TClass* GraphicClass) {
  TRegistry& r = Registry();
  // Matching entries are copied under the lock, so the text is put together without holding it.
  std::vector<TFileFormat> formats;
  {
    std::lock_guard<std::mutex> guard(r.Lock);
    for (const TFileFormat& f : r.Formats)
      if (f.GraphicClass->InheritsFrom(GraphicClass)) formats.push_back(f);
  }
  rtl::String all, each;
  for (const TFileFormat& f : formats) {
    if (!all.empty()) all += u';';
    all += u"*." + f.Extension;
    each += u'|' + f.Description + u" (*." + f.Extension + u")|*." + f.Extension;
  }
  // Two or more formats get a leading entry for all: "All (*.bmp;*.png)|*.bmp;*.png|Bitmaps
  // (*.bmp)|*.bmp|..." and so on. A single one is returned without its leading bar, and none gives
  // an empty string.
  if (formats.size() > 1) return u"All (" + all + u")|" + all + each;
  return each.empty() ? each : each.substr(1);
}

TGraphic* LoadGraphicFromStream(rtl::TStream* Stream) {
  // A null stream also finds no class and raises here. The caller owns the graphic returned.
  const rtl::TClass* cls = FindGraphicClassForStream(Stream);
  if (cls == nullptr) throw EInvalidGraphic(SInvalidImage);
  TGraphic* graphic = NewGraphic(cls);
  try {
    graphic->LoadFromStream(Stream);
  } catch (...) {
    rtl::Free(graphic);
    throw;
  }
  return graphic;
}

// --- TPicture

void TPicture::Destroy() {
  rtl::FreeAndNil(FGraphic);
  rtl::TPersistent::Destroy();
}

// Takes ownership of Graphic, which may be null. The member is switched before the old graphic is
// freed, so it does not point at a dead object meanwhile. The handler is attached after loading,
// so the picture reports one change for the whole replacement.
void TPicture::Take(TGraphic* Graphic) {
  TGraphic* old = FGraphic;
  FGraphic = Graphic;
  rtl::Free(old);
  if (FGraphic != nullptr) FGraphic->SetOnChange(rtl::TNotifyEvent(this, &TPicture::Changed));
  Changed(this);
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (Value == FGraphic) return;
  if (Value == nullptr) {
    Take(nullptr);
    return;
  }
  // The picture keeps a copy of the same run-time class; Value stays with the caller.
  TGraphic* copy = NewGraphic(Value->ClassType());
  try {
    copy->Assign(Value);
  } catch (...) {
    rtl::Free(copy);
    throw;
  }
  Take(copy);
}

TBitmap* TPicture::Bitmap() {
  // Asking for the bitmap of an empty picture, or of one holding another kind, discards what it
  // held, puts in a new bitmap and fires OnChange.
  if (dynamic_cast<TBitmap*>(FGraphic) == nullptr) Take(rtl::Create<TBitmap>());
  return static_cast<TBitmap*>(FGraphic);
}

rtl::Integer TPicture::Width() const { return FGraphic != nullptr ? FGraphic->Width() : 0; }

rtl::Integer TPicture::Height() const { return FGraphic != nullptr ? FGraphic->Height() : 0; }

void TPicture::LoadFromFile(const rtl::String& FileName) {
  const rtl::String ext = ExtensionOf(FileName);
  // The class comes from the extension alone; the content is not looked at to choose it.
  const rtl::TClass* cls = FindGraphicClassByExtension(ext);
  if (cls == nullptr) throw EInvalidGraphic(rtl::Format(SUnknownExtension, {ext}));
  TGraphic* graphic = NewGraphic(cls);
  try {
    graphic->LoadFromFile(FileName);
  } catch (...) {
    rtl::Free(graphic);
    throw;
  }
  Take(graphic);
}

void TPicture::SaveToFile(const rtl::String& FileName) {
  // An empty picture creates no file.
  if (FGraphic != nullptr) FGraphic->SaveToFile(FileName);
}

// The load finishes before Take runs, so an exception keeps the current graphic.
void TPicture::LoadFromStream(rtl::TStream* Stream) { Take(LoadGraphicFromStream(Stream)); }

void TPicture::SaveToStream(rtl::TStream* Stream) {
  if (FGraphic != nullptr) FGraphic->SaveToStream(Stream);
}

void TPicture::Assign(rtl::TPersistent* Source) {
  if (Source == nullptr) {
    SetGraphic(nullptr);
  } else if (auto* picture = dynamic_cast<TPicture*>(Source)) {
    // An empty source empties this picture. Assigning a picture to itself ends in SetGraphic's
    // same-pointer check.
    SetGraphic(picture->Graphic());
  } else if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(graphic);
  } else {
    rtl::TPersistent::Assign(Source);
  }
}

void TPicture::AssignTo(rtl::TPersistent* Dest) {
  // With nothing to copy, or a target that is not a graphic, the inherited method decides.
  if (auto* graphic = dynamic_cast<TGraphic*>(Dest); graphic != nullptr && FGraphic != nullptr) {
    graphic->Assign(FGraphic);
    return;
  }
  rtl::TPersistent::AssignTo(Dest);
}

void TPicture::Changed(rtl::TObject*) {
  // Listeners get the picture as sender, not the graphic that changed.
  if (FOnChange) FOnChange(this);
}

}  // namespace gfx
