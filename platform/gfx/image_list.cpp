/*
 * Keeps equally sized 32-bit surfaces and draws them by index. Add and AddMasked turn a mask
 * bitmap or a key colour into one flag per source pixel, and AddImages uses those flags while
 * cutting the source into tiles. Normal drawing runs from Draw through DoDraw to ImageList_DrawEx,
 * which applies background, blend or mask style and hands the pixels to Blend; the disabled look
 * is built in DoDraw itself. Methods that alter images or settings end in Change, which tells the
 * registered links and then OnChange. Links and lists point at each other, so each detaches from
 * the other when destroyed.
 */
#include "platform/gfx/image_list.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"

namespace gfx {

namespace {

constexpr rtl::Cardinal kOpaque = 0xFF000000u;

// A COLORREF keeps red in its low byte while the surfaces keep it in bits 16 to 23, so red and
// blue trade places: 0x0000FF becomes 0xFFFF0000.
rtl::Cardinal ArgbOf(COLORREF C) { return kOpaque | GetRValue(C) << 16 | GetGValue(C) << 8 | GetBValue(C); }

// The two markers are caught before conversion. Masking to 24 bits then keeps a real colour from
// being mistaken for CLR_NONE or CLR_DEFAULT.
COLORREF ColorRefOf(TColor Color) {
  if (Color == clNone) return CLR_NONE;
  if (Color == clDefault) return CLR_DEFAULT;
  return static_cast<COLORREF>(ColorToRGB(Color)) & 0xFFFFFF;
}

// Undoes premultiplication with rounding: a channel of 64 at alpha 128 gives (16320 + 64) / 128 =
// 128. Alpha 0 yields black instead of a division by zero, and the cap holds channels larger than
// their alpha to 255.
COLORREF StraightColor(rtl::Cardinal ARGB) {
  const rtl::Cardinal a = ARGB >> 24;
  auto un = [a](rtl::Cardinal c) { return a == 0 ? 0u : std::min<rtl::Cardinal>(255, (c * 255 + a / 2) / a); };
  return un(ARGB >> 16 & 0xFF) | un(ARGB >> 8 & 0xFF) << 8 | un(ARGB & 0xFF) << 16;
}

// Blits Image onto DC at (X, Y) through its alpha.
// Whether every pixel of Image's top left Width x Height with no alpha is zero.
bool ClearPixelsAreZero(const TSurface& Image, int Width, int Height) {
  for (int y = 0; y < Height; ++y) {
    const auto* row = reinterpret_cast<const rtl::Cardinal*>(Image.ScanLine(y));
    // A pixel with zero alpha but colour bits left would add that colour to the destination in a
    // premultiplied blend.
    for (int x = 0; x < Width; ++x)
      if (row[x] >> 24 == 0 && row[x] != 0) return false;
  }
  return true;
}

void Blend(HDC DC, const TSurface& Image, int X, int Y, int Width, int Height) {
  // The context wants a mutable surface, but here it serves purely as the source of the blend, so
  // the cast does not lead to a write.
  TDeviceContext from(const_cast<TSurface*>(&Image));
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  DC->AlphaBlend(X, Y, Width, Height, &from, 0, 0, Width, Height, blend);
}

}  // namespace

// --- TChangeLink

void TChangeLink::Destroy() {
  // Without this the list would keep a pointer to the destroyed link and call it on its next
  // change.
  if (FSender != nullptr) FSender->UnRegisterChanges(this);
  rtl::TObject::Destroy();
}

// Handlers receive the image list as sender, not the link.
void TChangeLink::Change() {
  if (FOnChange) FOnChange(FSender);
}

// --- TCustomImageList

TCustomImageList::TCustomImageList(rtl::TComponent* AOwner, rtl::Integer AWidth, rtl::Integer AHeight)
    : rtl::TComponent(AOwner), FWidth(std::max(1, AWidth)), FHeight(std::max(1, AHeight)), FSizeSet(true) {}

void TCustomImageList::Destroy() {
  // Links may outlive the list; clearing their sender stops their own Destroy from calling back
  // into it.
  for (TChangeLink* link : FChangeLinks) link->SetSender(nullptr);
  FChangeLinks.clear();
  FImages.clear();
  rtl::TComponent::Destroy();
}

// Copies size, settings and pixels, but neither the change links nor OnChange, so listeners stay
// with the list they registered on.
void TCustomImageList::Assign(rtl::TPersistent* Source) {
  auto* list = dynamic_cast<TCustomImageList*>(Source);
  if (list == nullptr) {
    rtl::TComponent::Assign(Source);
    return;
  }
  // Assigning a list to itself would otherwise clear the very images about to be copied.
  if (list == this) return;
  FWidth = list->FWidth;
  FHeight = list->FHeight;
  FSizeSet = list->FSizeSet;
  FBkColor = list->FBkColor;
  FBlendColor = list->FBlendColor;
  FDrawingStyle = list->FDrawingStyle;
  FImageType = list->FImageType;
  FMasked = list->FMasked;
  FImages.clear();
  for (const auto& image : list->FImages) {
    // Each surface is duplicated, four bytes per pixel, so later edits to one list do not show in
    // the other.
    auto copy = std::make_unique<TSurface>(image->Width(), image->Height());
    for (int y = 0; y < image->Height(); ++y) std::copy_n(image->ScanLine(y), image->Width() * 4, copy->ScanLine(y));
    copy->MarkDirty();
    FImages.push_back(std::move(copy));
  }
  FHandleAllocated = !FImages.empty();
  Change();
}

// A real change of size drops all images, since stored tiles must match FWidth x FHeight. Setting
// the current size keeps them, but still marks the size as chosen, so AddImages will not take it
// from the first bitmap.
void TCustomImageList::SetSize(rtl::Integer AWidth, rtl::Integer AHeight) {
  AWidth = std::max(1, AWidth);
  AHeight = std::max(1, AHeight);
  FSizeSet = true;
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  FImages.clear();
  Change();
}

void TCustomImageList::SetBkColor(TColor Value) {
  // Returning early on an equal value spares listeners a pointless repaint; the setters below do
  // the same.
  if (Value == FBkColor) return;
  FBkColor = Value;
  Change();
}

void TCustomImageList::SetBlendColor(TColor Value) {
  if (Value == FBlendColor) return;
  FBlendColor = Value;
  Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
  if (Value == FDrawingStyle) return;
  FDrawingStyle = Value;
  Change();
}

void TCustomImageList::SetImageType(TImageType Value) {
  if (Value == FImageType) return;
  FImageType = Value;
  Change();
}

void TCustomImageList::SetMasked(bool Value) {
  if (Value == FMasked) return;
  FMasked = Value;
  Change();
}

// Returns the index of the first tile added, or -1 for a null or empty bitmap. In a masked list
// Transparent must hold one flag per source pixel, row by row; an unmasked list does not look at
// it.
rtl::Integer TCustomImageList::AddImages(TBitmap* Image, const std::vector<bool>& Transparent) {
  if (Image == nullptr || Image->Empty()) return -1;
  if (FImages.empty() && !FSizeSet) {
    FWidth = Image->Width();
    FHeight = Image->Height();
    FSizeSet = true;
  }
  const TSurface& source = Image->Image();
  source.Flush();
  // Source alpha is kept just for 32-bit bitmaps that declare it; otherwise the alpha byte is
  // forced to 255.
  const bool alpha = Image->PixelFormat() == pf32bit && Image->AlphaFormat() != afIgnored;
  // With 16 pixel tiles a 64 pixel strip gives four; one of 70 also gives four and its last 6
  // columns are dropped. A strip narrower than a tile still gives one, filled as far as the source
  // reaches.
  const int pieces = std::max(1, Image->Width() / FWidth);
  const rtl::Integer first = Count();
  for (int piece = 0; piece < pieces; ++piece) {
    auto image = std::make_unique<TSurface>(FWidth, FHeight);
    for (int y = 0; y < std::min(FHeight, source.Height()); ++y) {
      const auto* src = reinterpret_cast<const rtl::Cardinal*>(source.ScanLine(y));
      auto* dst = reinterpret_cast<rtl::Cardinal*>(image->ScanLine(y));
      for (int x = 0; x < FWidth; ++x) {
        const int sx = piece * FWidth + x;
        if (sx >= source.Width()) break;
        const bool clear = FMasked && Transparent[static_cast<size_t>(y) * source.Width() + sx];
        dst[x] = clear ? 0 : alpha ? src[sx] : (src[sx] | kOpaque);
      }
    }
    image->MarkDirty();
    FImages.push_back(std::move(image));
  }
  FHandleAllocated = true;
  Change();
  return first;
}

// White mask pixels mark transparent ones. Image pixels beyond the edge of a smaller mask stay
// unflagged, as does the whole image when Mask is null.
rtl::Integer TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (Image == nullptr) return -1;
  std::vector<bool> transparent(static_cast<size_t>(Image->Width()) * Image->Height(), false);
  if (Mask != nullptr) {
    Mask->Image().Flush();
    for (int y = 0; y < std::min(Image->Height(), Mask->Height()); ++y)
      for (int x = 0; x < std::min(Image->Width(), Mask->Width()); ++x)
        transparent[static_cast<size_t>(y) * Image->Width() + x] =
            (StraightColor(Mask->Image().PixelARGB(x, y)) & 0xFFFFFF) == 0xFFFFFF;
  }
  return AddImages(Image, transparent);
}

// The match is exact, so a shade one step off the key stays visible. Colours are compared after
// undoing premultiplication, which makes a pixel of zero alpha count as black. clDefault uses the
// bitmap's own transparent colour.
rtl::Integer TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (Image == nullptr) return -1;
  if (MaskColor == clDefault) MaskColor = Image->TransparentColor();
  const COLORREF key = static_cast<COLORREF>(ColorToRGB(MaskColor)) & 0xFFFFFF;
  std::vector<bool> transparent(static_cast<size_t>(Image->Width()) * Image->Height(), false);
  Image->Image().Flush();
  for (int y = 0; y < Image->Height(); ++y)
    for (int x = 0; x < Image->Width(); ++x)
      transparent[static_cast<size_t>(y) * Image->Width() + x] =
          (StraightColor(Image->Image().PixelARGB(x, y)) & 0xFFFFFF) == key;
  return AddImages(Image, transparent);
}

// Delete and Image throw on a bad index through this, whereas GetBitmap, Draw and ImageList_DrawEx
// test it themselves and return quietly.
void TCustomImageList::CheckIndex(rtl::Integer Index) const {
  if (Index < 0 || Index >= Count()) throw rtl::EInvalidOperation(u"Invalid ImageList Index");
}

void TCustomImageList::Delete(rtl::Integer Index) {
  CheckIndex(Index);
  FImages.erase(FImages.begin() + Index);
  Change();
}

void TCustomImageList::Clear() {
  if (FImages.empty()) return;
  FImages.clear();
  Change();
}

const TSurface& TCustomImageList::Image(rtl::Integer Index) const {
  CheckIndex(Index);
  return *FImages[static_cast<size_t>(Index)];
}

bool TCustomImageList::GetBitmap(rtl::Integer Index, TBitmap* Image) {
  if (Image == nullptr || Index < 0 || Index >= Count()) return false;
  Image->SetSize(FWidth, FHeight);
  // Without a usable background colour the bitmap is filled with white. The image is then drawn
  // with no background of its own, so the fill shows through its clear pixels.
  const COLORREF bk = FBkColor == clNone || FBkColor == clDefault ? 0xFFFFFF : ColorRefOf(FBkColor);
  Image->Image().Clear(ArgbOf(bk));
  ImageList_DrawEx(this, Index, Image->DC(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
  Image->SetModified(true);
  return true;
}

void TCustomImageList::Draw(TCanvas* Canvas, rtl::Integer X, rtl::Integer Y, rtl::Integer Index, bool Enabled) {
  Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, rtl::Integer X, rtl::Integer Y, rtl::Integer Index,
                            TDrawingStyle ADrawingStyle, TImageType AImageType, bool Enabled) {
  if (Canvas == nullptr || Index < 0 || Index >= Count()) return;
  // Indexed by the drawing style, so the entries must keep the order of TDrawingStyle.
  static constexpr unsigned styles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  unsigned style = styles[ADrawingStyle];
  if (AImageType == itMask) style |= ILD_MASK;
  DoDraw(Index, Canvas, X, Y, style, Enabled);
}

void TCustomImageList::DoDraw(rtl::Integer Index, TCanvas* Canvas, rtl::Integer X, rtl::Integer Y, unsigned Style,
                              bool Enabled) {
  // The handle must be valid before it is fetched, and Changing is paired with Changed after the
  // last blend.
  Canvas->RequiredState({csHandleValid});
  Canvas->Changing();
  HDC dc = Canvas->Handle();
  if (Enabled) {
    ImageList_DrawEx(this, Index, dc, X, Y, 0, 0, ColorRefOf(FBkColor), ColorRefOf(FBlendColor), Style);
  } else {
    // The disabled look: the image's ink (every visible pixel that is not white) embossed,
    // in the highlight colour one pixel down and right, then in the shadow colour.
    const TSurface& image = Image(Index);
    image.Flush();
    // Builds a one-colour silhouette: a pixel at least half opaque (alpha 128 and up) and not
    // white becomes solid Color, any other becomes zero.
    auto ink_in = [&](COLORREF Color) {
      auto holder = std::make_unique<TSurface>(FWidth, FHeight);
      TSurface& ink = *holder;
      for (int y = 0; y < FHeight; ++y) {
        const auto* src = reinterpret_cast<const rtl::Cardinal*>(image.ScanLine(y));
        auto* dst = reinterpret_cast<rtl::Cardinal*>(ink.ScanLine(y));
        for (int x = 0; x < FWidth; ++x)
          dst[x] = (src[x] >> 24) >= 0x80 && (StraightColor(src[x]) & 0xFFFFFF) != 0xFFFFFF ? ArgbOf(Color) : 0;
      }
      ink.MarkDirty();
      return holder;
    };
    // The highlight goes first so that the shadow covers it where they overlap. Each temporary
    // surface lives until its full statement ends, hence past the Blend that reads it.
    Blend(dc, *ink_in(GetSysColor(COLOR_BTNHIGHLIGHT)), X + 1, Y + 1, FWidth, FHeight);
    Blend(dc, *ink_in(GetSysColor(COLOR_BTNSHADOW)), X, Y, FWidth, FHeight);
  }
  Canvas->Changed();
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  if (Value == nullptr) return;
  Value->SetSender(this);
  // Registering twice leaves a single entry, so a link is told once per change.
  if (std::find(FChangeLinks.begin(), FChangeLinks.end(), Value) == FChangeLinks.end()) FChangeLinks.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  auto it = std::find(FChangeLinks.begin(), FChangeLinks.end(), Value);
  // A link this list does not hold is left alone, its sender included.
  if (it == FChangeLinks.end()) return;
  FChangeLinks.erase(it);
  Value->SetSender(nullptr);
}

void TCustomImageList::Change() {
  // A link may unregister itself while told; walk a copy.
  const std::vector<TChangeLink*> links = FChangeLinks;
  for (TChangeLink* link : links) link->Change();
  // The list's own handler runs after the links.
  if (FOnChange) FOnChange(this);
}

// --- The classic calls

bool ImageList_DrawEx(HIMAGELIST ImageList, int I, HDC DC, int X, int Y, int DX, int DY, COLORREF Bk, COLORREF Fg,
                      unsigned Style) {
  if (ImageList == nullptr || DC == nullptr || I < 0 || I >= ImageList->Count()) return false;
  const TSurface& image = ImageList->Image(I);
  // Zero or negative DX and DY mean the full image; larger values are cut to its size, so reads
  // stay inside the surface.
  const int width = DX > 0 ? std::min(DX, image.Width()) : image.Width();
  const int height = DY > 0 ? std::min(DY, image.Height()) : image.Height();
  if (Bk == CLR_DEFAULT) Bk = ColorRefOf(ImageList->BkColor());
  // Comes after the default is resolved, so the transparent style overrides the list's background
  // too.
  if ((Style & ILD_TRANSPARENT) != 0) Bk = CLR_NONE;
  if (Fg == CLR_DEFAULT) Fg = GetSysColor(COLOR_HIGHLIGHT);

  image.Flush();
  // When both blend bits are set, 50 percent wins.
  const int blend_percent = (Style & ILD_BLEND50) != 0 ? 50 : (Style & ILD_BLEND25) != 0 ? 25 : 0;
  // A plain draw over a clear background puts the image's pixels as they are and zero where
  // they are clear: when its clear pixels are zero already (as premultiplied pixels are),
  // the list's own image is blended, with no copy made each draw (a grid's indicator
  // draws one per row it repaints).
  if ((Style & ILD_MASK) == 0 && blend_percent == 0 && Bk == CLR_NONE && ClearPixelsAreZero(image, width, height)) {
    Blend(DC, image, X, Y, width, height);
    return true;
  }
  TSurface out(width, height);
  for (int y = 0; y < height; ++y) {
    const auto* src = reinterpret_cast<const rtl::Cardinal*>(image.ScanLine(y));
    auto* dst = reinterpret_cast<rtl::Cardinal*>(out.ScanLine(y));
    for (int x = 0; x < width; ++x) {
      rtl::Cardinal p = src[x];
      if ((Style & ILD_MASK) != 0) {
        // The mask: black where the image shows, white where it is transparent.
        dst[x] = p >> 24 == 0 ? 0xFFFFFFFFu : kOpaque;
        continue;
      }
      if (p >> 24 == 0) {
        dst[x] = Bk == CLR_NONE ? 0 : ArgbOf(Bk);
        continue;
      }
      if (blend_percent != 0) {
        if (Fg == CLR_NONE) {
          // Blending with the destination: the image shows through at the rest.
          const rtl::Cardinal keep = 100 - static_cast<rtl::Cardinal>(blend_percent);
          auto part = [keep](rtl::Cardinal c) { return c * keep / 100; };
          p = part(p >> 24) << 24 | part(p >> 16 & 0xFF) << 16 | part(p >> 8 & 0xFF) << 8 | part(p & 0xFF);
        } else {
          // Mixing needs straight colours, and the result is fully opaque. At 25 percent a channel
          // of 200 mixed with 100 gives (15000 + 2500) / 100 = 175.
          const COLORREF c = StraightColor(p);
          auto mix = [blend_percent](int a, int b) {
            return static_cast<rtl::Cardinal>((a * (100 - blend_percent) + b * blend_percent) / 100);
          };
          p = kOpaque | mix(GetRValue(c), GetRValue(Fg)) << 16 | mix(GetGValue(c), GetGValue(Fg)) << 8 |
              mix(GetBValue(c), GetBValue(Fg));
        }
      }
      dst[x] = p;
    }
  }
  out.MarkDirty();
  Blend(DC, out, X, Y, width, height);
  return true;
}

// Draws at full size, with the list's own background colour and, for blend styles, the system
// highlight colour.
bool ImageList_Draw(HIMAGELIST ImageList, int I, HDC DC, int X, int Y, unsigned Style) {
  return ImageList_DrawEx(ImageList, I, DC, X, Y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, Style);
}

// A null list counts as empty.
int ImageList_GetImageCount(HIMAGELIST ImageList) { return ImageList != nullptr ? ImageList->Count() : 0; }

}  // namespace gfx
