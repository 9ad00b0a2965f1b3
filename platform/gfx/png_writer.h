#pragma once
// Every PNG the program makes is encoded here: pictures saved to streams, snapshots of
// windows and pictures of the screen, whichever window system drew them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/surface.h"

namespace gfx {

// Takes the next piece of the encoded image; answers false when it cannot, which ends
// the writing.
using TPngSink = std::function<bool(const std::uint8_t* Data, std::size_t Length)>;

// Encodes Image as PNG into Sink. Answers false with the reason in Error when the image
// is empty or the sink refused a piece.
bool WritePng(const TSurface& Image, const TPngSink& Sink, std::string& Error);

// Writes Image to the file Path as a PNG; answers false with the reason in Error.
bool SavePngFile(const TSurface& Image, const std::string& Path, std::string& Error);

}  // namespace gfx
