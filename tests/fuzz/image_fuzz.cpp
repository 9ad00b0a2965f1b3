// Feeds arbitrary bytes to the BMP and the icon readers. Besides memory and
// undefined-behaviour faults it stops on broken promises:
// - each reader reads the image or raises EInvalidGraphic;
// - a BMP that reads writes as a 32-bit file that reads back at the same size.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gfx/bmp_codec.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/graphic_errors.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sys_unit.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "image_fuzz: %s %s\n", what, detail.c_str());
  std::abort();
}

[[noreturn]] void FailWith(const char* reader, const rtl::Exception& e) {
  Fail(reader, rtl::StringToUtf8(u"raised " + e.ClassName() + u": " + e.Message()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const rtl::TBytes bytes(data, data + size);
  try {
    rtl::TBytesStream stream(bytes);
    gfx::TSurface image;
    gfx::ReadBmp(stream, image);
    rtl::TBytesStream written;
    gfx::WriteBmp(written, image, 32);
    written.SetPosition(0);
    gfx::TSurface back;
    gfx::ReadBmp(written, back);
    if (back.Width() != image.Width() || back.Height() != image.Height()) Fail("a written BMP reads another size");
  } catch (const gfx::EInvalidGraphic&) {
  } catch (const rtl::Exception& e) {
    FailWith("the BMP reader", e);
  }
  try {
    rtl::TBytesStream stream(bytes);
    rtl::Owned<gfx::TIcon> icon(rtl::Create<gfx::TIcon>());
    icon->LoadFromStream(&stream);
  } catch (const gfx::EInvalidGraphic&) {
  } catch (const rtl::Exception& e) {
    FailWith("the icon reader", e);
  }
  return 0;
}
