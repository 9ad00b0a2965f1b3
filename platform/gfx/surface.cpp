#include "platform/gfx/surface.h"

#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace gfx {

namespace {

// Images of a window or a screen run to megabytes. Their pixels get a mapping of their
// own, advised onto huge pages: first touching an image in 4 KB pages takes a fault per
// page, which costs a visible part of a second for a screen-sized image on a busy
// virtual machine; a huge page takes one fault for 2 MB. A fresh mapping reads as zero,
// as cairo's own images do.
constexpr std::size_t kSurfaceHugePage = std::size_t{2} << 20;
constexpr std::size_t kSurfaceMappedBytes = std::size_t{1} << 20;

struct TSurfaceMapping {
  void* Base;
  std::size_t Size;
};

const cairo_user_data_key_t kSurfaceMappingKey{};

// A window made again at the size of one just freed (a form shown anew, a paint buffer)
// takes the freed mapping rather than faulting in a new one: the last few are kept,
// never more than a couple of screens' worth.
constexpr std::size_t kKeptMappings = 4;
constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

class TKeptMappings {
 public:
  // A kept mapping of at least Size bytes and not much more, holding what its last image
  // left; null when none fits.
  TSurfaceMapping* Take(std::size_t Size) {
    TSurfaceMapping* found = nullptr;
    {
      std::lock_guard<std::mutex> lock(FLock);
      for (std::size_t i = 0; i < FCount; ++i)
        if (FKept[i]->Size >= Size && FKept[i]->Size - Size <= Size / 4 + kSurfaceHugePage) {
          found = FKept[i];
          FBytes -= found->Size;
          FKept[i] = FKept[--FCount];
          break;
        }
    }
    return found;
  }
  // Keeps Mapping, dropping the oldest kept ones to make room; false when it is not kept.
  bool Keep(TSurfaceMapping* Mapping) {
    if (Mapping->Size > kKeptBytes) return false;
    std::lock_guard<std::mutex> lock(FLock);
    while (FCount > 0 && (FCount == kKeptMappings || FBytes + Mapping->Size > kKeptBytes)) {
      TSurfaceMapping* oldest = FKept[0];
      FBytes -= oldest->Size;
      std::move(FKept + 1, FKept + FCount, FKept);
      --FCount;
      ::munmap(oldest->Base, oldest->Size);
      delete oldest;
    }
    FKept[FCount++] = Mapping;
    FBytes += Mapping->Size;
    return true;
  }

 private:
  std::mutex FLock;
  TSurfaceMapping* FKept[kKeptMappings] = {};
  std::size_t FCount = 0;
  std::size_t FBytes = 0;
};

// Images may be freed at exit after statics are gone, so the keeper never is.
TKeptMappings& KeptMappings() {
  static TKeptMappings* kept = new TKeptMappings;
  return *kept;
}

void SurfaceUnmap(void* Data) {
  auto* mapping = static_cast<TSurfaceMapping*>(Data);
  ::munmap(mapping->Base, mapping->Size);
  delete mapping;
}

void SurfaceRelease(void* Data) {
  auto* mapping = static_cast<TSurfaceMapping*>(Data);
  if (!KeptMappings().Keep(mapping)) SurfaceUnmap(mapping);
}

// Zeroed says whether the pixels must read as zero; an image its maker fills at once skips
// clearing a kept mapping first, which for a window's image is a write of megabytes.
cairo_surface_t* NewImage(int Width, int Height, bool Zeroed) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, Width);
  const std::size_t bytes = stride > 0 ? static_cast<std::size_t>(stride) * static_cast<std::size_t>(Height) : 0;
  if (bytes < kSurfaceMappedBytes) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
  // One huge page more than needed, so that the pixels can start on a huge-page boundary.
  const std::size_t size = bytes + kSurfaceHugePage;
  TSurfaceMapping* mapping = KeptMappings().Take(size);
  const bool reused = mapping != nullptr;
  if (mapping == nullptr) {
    void* base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
    mapping = new TSurfaceMapping{base, size};
  }
  const auto start =
      (reinterpret_cast<std::uintptr_t>(mapping->Base) + kSurfaceHugePage - 1) & ~(kSurfaceHugePage - 1);
  auto* pixels = reinterpret_cast<unsigned char*>(start);
  ::madvise(pixels, bytes, MADV_HUGEPAGE);
  // Only the pixels are cleared: the rest of the mapping (the alignment's slack) is never read.
  if (reused && Zeroed) std::memset(pixels, 0, bytes);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, Width, Height, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kSurfaceMappingKey, mapping, &SurfaceRelease) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    SurfaceUnmap(mapping);
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
  }
  return surface;
}

int SurfaceSide(int Side) { return std::max(Side, 0); }

// A new image, or EOutOfResources when cairo cannot make it (a side beyond the longest, no
// memory for it): never an image without pixels, which every drawing would write through.
cairo_surface_t* CheckedImage(int Width, int Height, bool Zeroed = true) {
  const bool makable = Width <= TSurface::kMaxSide && Height <= TSurface::kMaxSide;
  cairo_surface_t* surface = makable ? NewImage(Width, Height, Zeroed) : nullptr;
  if (surface != nullptr && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
  if (surface != nullptr) cairo_surface_destroy(surface);
  throw rtl::EOutOfResources(u"Out of system resources: no image of " + rtl::IntToStr(Width) + u" x " +
                             rtl::IntToStr(Height) + u" pixels");
}

}  // namespace

TSurface::TSurface(int Width, int Height)
    : FWidth(SurfaceSide(Width)), FHeight(SurfaceSide(Height)), FSurface(CheckedImage(FWidth, FHeight)) {
  CacheData();
}

TSurface::TSurface(int Width, int Height, rtl::Cardinal Fill)
    : FWidth(SurfaceSide(Width)), FHeight(SurfaceSide(Height)), FSurface(CheckedImage(FWidth, FHeight, false)) {
  CacheData();
  Clear(Fill);
}

void TSurface::CacheData() {
  FData = cairo_image_surface_get_data(FSurface);
  FStride = cairo_image_surface_get_stride(FSurface);
}

TSurface::~TSurface() { cairo_surface_destroy(FSurface); }

void TSurface::SetSize(int Width, int Height) {
  Width = SurfaceSide(Width);
  Height = SurfaceSide(Height);
  if (Width == FWidth && Height == FHeight) return;
  cairo_surface_t* next = CheckedImage(Width, Height);
  Flush();
  cairo_surface_flush(next);
  const int rows = std::min(Height, FHeight);
  const int bytes = std::min(Width, FWidth) * 4;
  unsigned char* dst = cairo_image_surface_get_data(next);
  const unsigned char* src = cairo_image_surface_get_data(FSurface);
  const int dst_stride = cairo_image_surface_get_stride(next);
  const int src_stride = cairo_image_surface_get_stride(FSurface);
  if (dst != nullptr && src != nullptr)
    for (int y = 0; y < rows; ++y) std::memcpy(dst + y * dst_stride, src + y * src_stride, bytes);
  cairo_surface_mark_dirty(next);
  cairo_surface_destroy(FSurface);
  FSurface = next;
  CacheData();
  FWidth = Width;
  FHeight = Height;
}

void TSurface::Clear(rtl::Cardinal ARGB) {
  Flush();
  // One row is filled and copied to the others: a block copy runs at memory speed in every
  // build, where a pixel-by-pixel fill of a screen-sized image in an unoptimised build takes
  // tens of milliseconds (and the headless screen is cleared for every new screen).
  if (FWidth > 0 && FHeight > 0) {
    auto* first = reinterpret_cast<rtl::Cardinal*>(ScanLine(0));
    std::fill(first, first + FWidth, ARGB);
    const std::size_t bytes = static_cast<std::size_t>(FWidth) * sizeof(rtl::Cardinal);
    for (int y = 1; y < FHeight; ++y) std::memcpy(ScanLine(y), first, bytes);
  }
  MarkDirty();
}

COLORREF TSurface::Pixel(int X, int Y) const {
  const rtl::Cardinal argb = PixelARGB(X, Y);
  return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

void TSurface::SetPixel(int X, int Y, COLORREF Color) {
  SetPixelARGB(X, Y, 0xFF000000u | ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF));
}

rtl::Cardinal TSurface::PixelARGB(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
  Flush();
  return reinterpret_cast<const rtl::Cardinal*>(ScanLine(Y))[X];
}

void TSurface::SetPixelARGB(int X, int Y, rtl::Cardinal ARGB) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  Flush();
  reinterpret_cast<rtl::Cardinal*>(ScanLine(Y))[X] = ARGB;
  MarkDirty();
}

void TSurface::MarkDirty() { cairo_surface_mark_dirty(FSurface); }

void TSurface::Flush() const { cairo_surface_flush(FSurface); }

}  // namespace gfx
