#pragma once
// What the image control's tests share: a shown form, a one-row table whose "Pic" blob
// holds a 20 × 10 red bitmap, a probe image that paints into a recording context, and
// bitmaps of any size and colour.

#include <gtest/gtest.h>

#include "components/edit/image/db_image.h"
#include "platform/db/dataset.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd::testing {

class TProbeImage : public TDBImageVd {
 public:
  using TDBImageVd::PaintWindow;
  using TDBImageVd::SetDroppedDownState;
  using TDBImageVd::TDBImageVd;
};

inline rtl::Owned<gfx::TBitmap> SolidBitmap(int Width, int Height, gfx::TColor Color = gfx::clRed) {
  rtl::Owned<gfx::TBitmap> bitmap(rtl::Create<gfx::TBitmap>());
  bitmap->SetSize(Width, Height);
  bitmap->Canvas()->Brush()->SetColor(Color);
  bitmap->Canvas()->FillRect(gfx::TRect{0, 0, Width, Height});
  return bitmap;
}

// Name (string, 20) and Pic (blob), one row ("Ann", a 20 × 10 bitmap).
class DBImageTest : public TStdTest {
 protected:
  DBImageTest() {
    DataSet->FieldDefs()->Add(u"Name", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"Pic", db::ftBlob);
    DataSet->AddRecordData({rtl::Variant(rtl::String(u"Ann")), rtl::Variant::Null()});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    DataSet->Edit();
    StoreBitmap(SolidBitmap(20, 10).get());
    DataSet->Post();
  }
  ~DBImageTest() override {
    // The controls go before the table they may be bound to.
    rtl::Free(Form);
    Form = nullptr;
  }

  db::TField* Field(const char16_t* Name) const { return DataSet->FieldByName(Name); }
  void StoreBitmap(gfx::TBitmap* Bitmap) {
    rtl::TMemoryStream stream;
    Bitmap->SaveToStream(&stream);
    stream.SetPosition(0);
    dynamic_cast<db::TBlobField*>(Field(u"Pic"))->LoadFromStream(&stream);
  }
  // The graphic the blob field holds now, or nullptr.
  rtl::Owned<gfx::TBitmap> StoredBitmap() {
    auto* blob = dynamic_cast<db::TBlobField*>(Field(u"Pic"));
    if (blob->IsNull()) return nullptr;
    rtl::TMemoryStream stream;
    blob->SaveToStream(&stream);
    stream.SetPosition(0);
    rtl::Owned<gfx::TBitmap> bitmap(rtl::Create<gfx::TBitmap>());
    bitmap->LoadFromStream(&stream);
    return bitmap;
  }

  TProbeImage* MakeImage(int Left = 10, int Top = 10, int Width = 100, int Height = 100) {
    auto* image = Make<TProbeImage>(Left, Top, Width, Height);
    image->SetName(u"Image" + rtl::IntToStr(++FImages));
    return image;
  }
  TProbeImage* MakeBound(const char16_t* FieldName = u"Pic") {
    TProbeImage* image = MakeImage();
    image->SetDataSource(Source.get());
    image->SetDataField(FieldName);
    return image;
  }

  // Paints the image's client area into a recording context.
  void Paint(TProbeImage* Image) {
    Log.Clear();
    gfx::TSurface surface{Image->ClientWidth(), Image->ClientHeight()};
    gfx::TDeviceContext dc{&surface};
    dc.SetRecorder(&Log);
    Image->PaintWindow(&dc);
  }
  std::vector<gfx::TRect> Blits() const {
    std::vector<gfx::TRect> result;
    for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkBlit)) result.push_back(r.Rect);
    return result;
  }

  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  gfx::TDrawLog Log;

 private:
  int FImages = 0;
};

}  // namespace vd::testing
