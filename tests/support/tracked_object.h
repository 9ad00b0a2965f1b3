#pragma once
// An object that counts its frees in a counter the test owns, so a test sees which owner
// freed what and when.

#include "platform/rtl/object.h"

class TTracked : public rtl::TObject {
 public:
  explicit TTracked(int& Freed) : FFreed(Freed) {}
  void Destroy() override { ++FFreed; }

 private:
  int& FFreed;
};
