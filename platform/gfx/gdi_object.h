#pragma once
// The objects a device context selects and DeleteObject frees: pens, brushes and regions
// made by the Create... calls. Stock objects (GetStockObject, GetSysColorBrush) belong to
// the process and survive DeleteObject.

namespace gfx {

class TGdiObject {
 public:
  TGdiObject() = default;
  TGdiObject(const TGdiObject&) = default;
  TGdiObject& operator=(const TGdiObject&) = default;
  virtual ~TGdiObject() = default;

  bool Stock() const { return FStock; }
  void MarkStock() { FStock = true; }

 private:
  bool FStock = false;
};

using HGDIOBJ = TGdiObject*;

// Frees an object made by a Create... call; stock objects and null are left alone and
// answer false.
bool DeleteObject(HGDIOBJ Object);

}  // namespace gfx
