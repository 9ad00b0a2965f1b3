#pragma once
// What an object that can write itself to a stream and read itself back offers to others
// that hold bytes, so that two libraries that do not know each other (a picture and a blob
// field) can still copy one into the other. Found with rtl::Supports.

#include "platform/rtl/streams.h"

namespace rtl {

class IStreamPersist {
 public:
  // Reads from the stream's position.
  virtual void LoadFromStream(TStream* Stream) = 0;
  // Writes at the stream's position.
  virtual void SaveToStream(TStream* Stream) = 0;

 protected:
  ~IStreamPersist() = default;
};

}  // namespace rtl
