/*
 * Encodes a surface as PNG through cairo and passes the bytes piece by piece to a sink.
 * SavePngFile is WritePng with a sink that writes to a file, so both share the same checks and
 * encoder.
 */
#include "platform/gfx/png_writer.h"

#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace gfx {

namespace {

// Closure is the TPngSink given to WritePng; a refusal becomes a write error, which makes cairo
// stop.
cairo_status_t WriteToSink(void* Closure, const unsigned char* Data, unsigned int Length) {
  return (*static_cast<const TPngSink*>(Closure))(Data, Length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Runs only if an exception leaves SavePngFile early. The normal path releases the file and closes
// it by hand to see the result of fclose.
struct TFileCloser {
  void operator()(std::FILE* File) const { std::fclose(File); }
};

}  // namespace

bool WritePng(const TSurface& Image, const TPngSink& Sink, std::string& Error) {
  if (Image.CairoSurface() == nullptr || Image.Width() == 0 || Image.Height() == 0) {
    Error = "there is no image";
    return false;
  }
  // Pending drawing has to reach the pixels before they are encoded.
  Image.Flush();
  const cairo_status_t status = cairo_surface_write_to_png_stream(Image.CairoSurface(), WriteToSink,
                                                                  const_cast<TPngSink*>(&Sink));
  if (status == CAIRO_STATUS_SUCCESS) return true;
  Error = cairo_status_to_string(status);
  return false;
}

bool SavePngFile(const TSurface& Image, const std::string& Path, std::string& Error) {
  std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(Path.c_str(), "wb"));
  if (!file) {
    Error = std::strerror(errno);
    return false;
  }
  int writeError = 0;
  const TPngSink sink = [&](const std::uint8_t* Data, std::size_t Length) {
    if (std::fwrite(Data, 1, Length, file.get()) == Length) return true;
    // Saved at once, since later library calls may overwrite errno.
    writeError = errno;
    return false;
  };
  bool written = WritePng(Image, sink, Error);
  // A full disk may show only when the buffered rest goes out.
  if (std::fclose(file.release()) != 0 && written) {
    writeError = errno;
    written = false;
  }
  // The system's reason replaces cairo's general write error; failures of the encoder itself keep
  // cairo's text.
  if (!written && writeError != 0) Error = std::strerror(writeError);
  return written;
}

}  // namespace gfx
