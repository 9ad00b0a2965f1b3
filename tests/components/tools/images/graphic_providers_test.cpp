/*
 * Checks how a registry of provider classes chooses a graphic class from the first bytes of some
 * data, and how blob fields become graphics and pictures through it. The registry outlives a
 * single test, so the fixture rebuilds it afterwards and tests can add providers of their own.
 * Bitmaps are saved to bytes, given an eight-byte header in some cases, stored in the blob of a
 * one-record memory table and loaded back. A provider whose graphic fails to load covers the error
 * path, and a global flag shows that the graphic was freed.
 */
#include "components/tools/images/graphic_providers.h"

#include <gtest/gtest.h>

#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

namespace {

using namespace vd;

class TFirstProvider : public TGraphicProviderVd {
  RTL_CLASS(TFirstProvider, TGraphicProviderVd)
};

bool g_brokenFreed = false;

// A graphic whose data always fails to load with an error other than an invalid graphic.
class TBrokenGraphic : public gfx::TBitmap {
  RTL_CLASS(TBrokenGraphic, gfx::TBitmap)
 public:
  void LoadFromStream(rtl::TStream*) override { throw rtl::EReadError(u"disk gone"); }
  void Destroy() override {
    // Kept in a global because the object itself is gone by the time the test looks.
    g_brokenFreed = true;
    gfx::TBitmap::Destroy();
  }
};

// Claims data beginning with "XX".
class TBrokenProvider : public TGraphicProviderVd {
 public:
  struct TClassOps : TGraphicProviderVd::TClassOps {
    const rtl::TClass* GetImageClassForStream(const std::uint8_t* Start, std::size_t Count) const override {
      // Count is tested first, so data shorter than two bytes is not indexed past its end. Null
      // means that this class does not recognise the data.
      return Count >= 2 && Start[0] == 'X' && Start[1] == 'X' ? TBrokenGraphic::StaticClass() : nullptr;
    }
  };
  RTL_CLASS_WITH_OPS(TBrokenProvider, TGraphicProviderVd, TClassOps)
};

rtl::TBytes BitmapBytes(int Width, int Height) {
  auto bitmap = rtl::MakeOwned<gfx::TBitmap>(Width, Height);
  rtl::TMemoryStream stream;
  bitmap->SaveToStream(&stream);
  const auto* p = static_cast<const std::uint8_t*>(stream.Memory());
  // Copies the bytes out, since the memory belongs to the local stream and goes with it on return.
  return rtl::TBytes(p, p + stream.Size());
}

// Puts eight bytes before the data: 1, 0, 0, 1 and then Length with its lowest byte first, so
// 0x0102 is written as 2, 1, 0, 0. Length is a separate argument so that a test can make it
// disagree with the data.
rtl::TBytes WithHeader(const rtl::TBytes& Data, std::uint32_t Length) {
  rtl::TBytes bytes{1, 0, 0, 1, static_cast<std::uint8_t>(Length), static_cast<std::uint8_t>(Length >> 8),
                    static_cast<std::uint8_t>(Length >> 16), static_cast<std::uint8_t>(Length >> 24)};
  bytes.insert(bytes.end(), Data.begin(), Data.end());
  return bytes;
}

// A blob and a text field in a one-record table; the registry back to the tool unit's own
// (the bitmap provider alone) afterwards.
class GraphicProviders : public ::testing::Test {
 protected:
  GraphicProviders() {
    FData->FieldDefs()->Add(u"Pic", db::ftBlob);
    FData->FieldDefs()->Add(u"Name", db::ftString, 10);
    FData->Open();
    FData->Append();
    Blob = dynamic_cast<db::TBlobField*>(FData->FieldByName(u"Pic"));
  }
  ~GraphicProviders() override {
    // Drops whatever the test registered. The registry has to be made again before the bitmap
    // provider can go in, and a test that counts providers relies on finding exactly one at its
    // start.
    FreeGraphicProvidersVd();
    CreateGraphicProvidersVd();
    RegisterGraphicProviderVd(TBMPGraphicProviderVd::StaticClass());
  }

  rtl::Owned<db::TMemoryDataSet> FData{rtl::Create<db::TMemoryDataSet>(nullptr)};
  db::TBlobField* Blob = nullptr;
};

TEST_F(GraphicProviders, TheLatestRegisteredIsAskedFirstAndNoneTwice) {
  ASSERT_EQ(GraphicProviderCountVd(), 1);
  RegisterGraphicProviderVd(TFirstProvider::StaticClass());
  RegisterGraphicProviderVd(TBrokenProvider::StaticClass());
  // The second registration of this class adds nothing: the count is 3 for the bitmap, plain and
  // broken providers, not 4.
  RegisterGraphicProviderVd(TFirstProvider::StaticClass());
  EXPECT_EQ(GraphicProviderCountVd(), 3);
  const std::uint8_t bm[] = {'B', 'M'};
  const std::uint8_t xx[] = {'X', 'X'};
  // The plain provider answers nothing and inherits that from the base class.
  EXPECT_EQ(GetGraphicClassForStreamVd(bm, 2), gfx::TBitmap::StaticClass());
  EXPECT_EQ(GetGraphicClassForStreamVd(xx, 2), TBrokenGraphic::StaticClass());
  // One byte is too short for either two-byte signature, so no provider claims it.
  EXPECT_EQ(GetGraphicClassForStreamVd(bm, 1), nullptr);
}

TEST_F(GraphicProviders, BlobsLoadAsBitmapsWithOrWithoutTheirHeader) {
  const rtl::TBytes bmp = BitmapBytes(3, 2);
  struct {
    const char* Name;
    rtl::TBytes Bytes;
    bool Header;
    int Width;
  } const cases[] = {
      {"bitmap", bmp, true, 3},
      {"header", WithHeader(bmp, static_cast<std::uint32_t>(bmp.size())), true, 3},
      // A wrong length: the data is read from the first byte, which no bitmap starts with.
      {"wrong length", WithHeader(bmp, static_cast<std::uint32_t>(bmp.size() + 1)), true, 0},
      // The header is only looked for when the field says pictures carry one.
      {"header not declared", WithHeader(bmp, static_cast<std::uint32_t>(bmp.size())), false, 0},
      {"other bytes", rtl::TBytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, true, 0},
  };
  for (const auto& c : cases) {
    Blob->SetGraphicHeader(c.Header);
    Blob->SetAsBytes(c.Bytes);
    rtl::Owned<gfx::TGraphic> graphic = LoadGraphicFromFieldVd(Blob);
    // Unreadable data still gives a bitmap, not null; the width of 0 is what shows that nothing
    // was loaded.
    ASSERT_NE(graphic, nullptr) << c.Name;
    auto* bitmap = dynamic_cast<gfx::TBitmap*>(graphic.get());
    ASSERT_NE(bitmap, nullptr) << c.Name;
    EXPECT_EQ(bitmap->Width(), c.Width) << c.Name;
    EXPECT_TRUE(bitmap->IgnorePalette()) << c.Name;
  }
}

TEST_F(GraphicProviders, NoFieldOrNoBlobGivesNothing) {
  EXPECT_EQ(LoadGraphicFromFieldVd(nullptr), nullptr);
  EXPECT_EQ(LoadGraphicFromFieldVd(FData->FieldByName(u"Name")), nullptr);
  auto picture = rtl::MakeOwned<gfx::TPicture>();
  auto bitmap = rtl::MakeOwned<gfx::TBitmap>(4, 4);
  // The picture starts with a graphic, so the null at the end proves that a field without a blob
  // clears the old content instead of leaving it.
  picture->SetGraphic(bitmap.get());
  LoadPictureFromFieldVd(FData->FieldByName(u"Name"), picture.get());
  EXPECT_EQ(picture->Graphic(), nullptr);
}

TEST_F(GraphicProviders, OtherLoadErrorsFreeTheGraphicAndPassOn) {
  RegisterGraphicProviderVd(TBrokenProvider::StaticClass());
  Blob->SetAsBytes(rtl::TBytes{'X', 'X', 1, 2});
  g_brokenFreed = false;
  EXPECT_THROW(LoadGraphicFromFieldVd(Blob), rtl::EReadError);
  EXPECT_TRUE(g_brokenFreed);
}

TEST_F(GraphicProviders, APictureFromABlob) {
  Blob->SetAsBytes(BitmapBytes(5, 4));
  rtl::Owned<gfx::TPicture> picture = PictureFromFieldVd(Blob);
  EXPECT_EQ(picture->Width(), 5);
  // A cleared blob still gives a picture that holds a graphic, but an empty one, unlike a missing
  // or non-blob field, for which the graphic loader returns null.
  Blob->Clear();
  picture = PictureFromFieldVd(Blob);
  ASSERT_NE(picture->Graphic(), nullptr);
  EXPECT_TRUE(picture->Graphic()->Empty());
}

}  // namespace
