/*
 * Builds small bitmaps pixel by pixel, puts them into an image list and reads the target's pixels
 * back to see what each kind of draw leaves there. Most tests share one glyph with a transparent
 * border and one plain silver target, so a pixel that is still silver was not painted. The later
 * tests turn to lifetime: a change link and a component that uses the list must both hear of what
 * happens to it, and neither may keep a pointer to a list that is gone.
 */
#include "platform/gfx/image_list.h"

#include <gtest/gtest.h>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/pen_brush.h"

namespace gfx {
namespace {

// A 4 x 3 image: fuchsia (the mask colour) around a blue 2 x 1 bar at (1, 1).
rtl::Owned<TBitmap> Glyph() {
  // Right and bottom edges are exclusive, so Rect(1, 1, 3, 2) paints just the pixels (1, 1) and
  // (2, 1).
  auto bitmap = rtl::MakeOwned<TBitmap>(4, 3);
  bitmap->Canvas()->Brush()->SetColor(clFuchsia);
  bitmap->Canvas()->FillRect(Rect(0, 0, 4, 3));
  bitmap->Canvas()->Brush()->SetColor(clBlue);
  bitmap->Canvas()->FillRect(Rect(1, 1, 3, 2));
  return bitmap;
}

// Silver differs from the glyph's blue and fuchsia, so 0xC0C0C0 read back means the draw left that
// pixel alone.
rtl::Owned<TBitmap> Target() {
  auto target = rtl::MakeOwned<TBitmap>(12, 12);
  target->Canvas()->Brush()->SetColor(clSilver);
  target->Canvas()->FillRect(Rect(0, 0, 12, 12));
  return target;
}

TEST(ImageList, TakesItsSizeFromTheFirstBitmap) {
  auto list = rtl::MakeOwned<TImageList>(nullptr);
  // A list made without a size has no handle until its first image arrives, and that image then
  // fixes the size.
  EXPECT_FALSE(list->HandleAllocated());
  auto glyph = Glyph();
  EXPECT_EQ(list->AddMasked(glyph.get(), clFuchsia), 0);
  EXPECT_EQ(list->Width(), 4);
  EXPECT_EQ(list->Height(), 3);
  EXPECT_TRUE(list->HandleAllocated());
  // A strip of two images once the size is known.
  auto strip = rtl::MakeOwned<TBitmap>(8, 3);
  // The strip is 8 wide and an image 4, so it is cut into two. The answer is the index of the
  // first one added, 1, and the count goes from 1 to 3.
  EXPECT_EQ(list->AddMasked(strip.get(), clWhite), 1);
  EXPECT_EQ(list->Count(), 3);
  list->Delete(1);
  EXPECT_EQ(list->Count(), 2);
  // Two images are left, so index 5 is past the end and must throw, not be ignored.
  EXPECT_THROW(list->Delete(5), rtl::EInvalidOperation);
}

TEST(ImageList, DrawsEnabledWithTheMaskColourTransparent) {
  auto list = rtl::MakeOwned<TImageList>(nullptr);
  auto glyph = Glyph();
  list->AddMasked(glyph.get(), clFuchsia);
  auto target = Target();
  list->Draw(target->Canvas(), 5, 5, 0);
  // COLORREF keeps red in its low byte, so 0xFF0000 is blue. The glyph's pixel (1, 1) drawn at (5,
  // 5) lands on (6, 6).
  EXPECT_EQ(target->Image().Pixel(6, 6), 0xFF0000u);
  EXPECT_EQ(target->Image().Pixel(7, 6), 0xFF0000u);
  EXPECT_EQ(target->Image().Pixel(5, 5), 0xC0C0C0u);  // transparent corner
  EXPECT_EQ(target->Image().Pixel(8, 7), 0xC0C0C0u);
}

TEST(ImageList, DrawsDisabledAsAnEmbossedShape) {
  auto list = rtl::MakeOwned<TImageList>(nullptr);
  auto glyph = Glyph();
  list->AddMasked(glyph.get(), clFuchsia);
  auto target = Target();
  // The last argument turns the enabled look off. The shape is then drawn twice, in the highlight
  // colour one pixel down and right and in the shadow colour at its own place.
  list->Draw(target->Canvas(), 5, 5, 0, false);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(target->Image().Pixel(6, 6), shadow);
  EXPECT_EQ(target->Image().Pixel(7, 6), shadow);
  EXPECT_EQ(target->Image().Pixel(8, 7), highlight);  // the bar one pixel down and right
  EXPECT_EQ(target->Image().Pixel(6, 7), 0xC0C0C0u);  // under the bar's left end: nothing
  EXPECT_EQ(target->Image().Pixel(5, 5), 0xC0C0C0u);
}

TEST(ImageList, BlendMaskAndBackgroundForms) {
  auto list = rtl::MakeOwned<TImageList>(nullptr);
  auto glyph = Glyph();
  list->AddMasked(glyph.get(), clFuchsia);
  auto target = Target();
  HDC dc = target->DC();
  // Blue blended half with red.
  ImageList_DrawEx(list.get(), 0, dc, 0, 0, 0, 0, CLR_NONE, 0x0000FF, ILD_BLEND50);
  // Half of blue 0xFF0000 and half of red 0x0000FF give about 127 in each channel; the tolerance
  // of 1 allows for either rounding.
  const COLORREF blended = target->Image().Pixel(1, 1);
  EXPECT_NEAR(GetRValue(blended), 127, 1);
  EXPECT_NEAR(GetBValue(blended), 127, 1);
  EXPECT_EQ(target->Image().Pixel(0, 0), 0xC0C0C0u);
  // The mask: black where the image shows, white where it is transparent.
  ImageList_DrawEx(list.get(), 0, dc, 0, 4, 0, 0, CLR_NONE, CLR_NONE, ILD_MASK);
  // The mask is drawn at (0, 4), so the bar's first pixel (1, 1) is read at (1, 5).
  EXPECT_EQ(target->Image().Pixel(1, 5), 0x000000u);
  EXPECT_EQ(target->Image().Pixel(0, 4), 0xFFFFFFu);
  // A background colour fills the transparent pixels; CLR_DEFAULT takes the list's.
  list->SetBkColor(clYellow);
  ImageList_DrawEx(list.get(), 0, dc, 6, 0, 0, 0, CLR_DEFAULT, CLR_NONE, ILD_NORMAL);
  EXPECT_EQ(target->Image().Pixel(6, 0), 0x00FFFFu);
  EXPECT_EQ(target->Image().Pixel(7, 1), 0xFF0000u);
  // The list holds one image, so index 3 draws nothing and answers false.
  EXPECT_FALSE(ImageList_DrawEx(list.get(), 3, dc, 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL));
}

// An image with alpha of its own may keep colour in its clear pixels: a plain draw still
// leaves what is under them as it was, as it does under a premultiplied image's.
TEST(ImageList, ClearPixelsLeaveTheTargetWhateverColourTheyHold) {
  // The words written below are ARGB, not COLORREF: 0x00FF0000 is red with zero alpha, and
  // 0xFF0000FF is opaque blue, which reads back as COLORREF 0xFF0000. Flush comes before the raw
  // writes and MarkDirty after them, so that the surface and its memory agree.
  auto bitmap = rtl::MakeOwned<TBitmap>(4, 3);
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetAlphaFormat(afDefined);
  TSurface& pixels = bitmap->Image();
  pixels.Flush();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) reinterpret_cast<rtl::Cardinal*>(pixels.ScanLine(y))[x] = 0x00FF0000u;
  reinterpret_cast<rtl::Cardinal*>(pixels.ScanLine(1))[1] = 0xFF0000FFu;
  pixels.MarkDirty();
  auto list = rtl::MakeOwned<TImageList>(nullptr);
  // With no mask bitmap, the transparency can come only from the bitmap's own alpha.
  list->Add(bitmap.get(), nullptr);
  auto target = Target();
  ASSERT_TRUE(ImageList_DrawEx(list.get(), 0, target->DC(), 5, 5, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL));
  EXPECT_EQ(target->Image().Pixel(6, 6), 0xFF0000u);
  EXPECT_EQ(target->Image().Pixel(5, 5), 0xC0C0C0u);
  EXPECT_EQ(target->Image().Pixel(8, 7), 0xC0C0C0u);
}

TEST(ImageList, GetBitmapCopiesOneImage) {
  auto list = rtl::MakeOwned<TImageList>(nullptr);
  auto glyph = Glyph();
  list->AddMasked(glyph.get(), clFuchsia);
  auto copy = rtl::MakeOwned<TBitmap>();
  ASSERT_TRUE(list->GetBitmap(0, copy.get()));
  EXPECT_EQ(copy->Width(), 4);
  EXPECT_EQ(copy->Image().Pixel(1, 1), 0xFF0000u);
  // The copy has no transparency to show, so the masked corner comes out white, not fuchsia.
  EXPECT_EQ(copy->Image().Pixel(0, 0), 0xFFFFFFu);
  EXPECT_FALSE(list->GetBitmap(1, copy.get()));
}

TEST(ImageList, ChangeLinksHearOfChangesUntilTheyGo) {
  auto list = rtl::MakeOwned<TImageList>(nullptr, 4, 3);
  int heard = 0;
  rtl::TObject* sender = nullptr;
  auto link = rtl::MakeOwned<TChangeLink>();
  // The handler writes to locals by reference; they are declared before the link and so outlive
  // it.
  link->SetOnChange(rtl::TNotifyEvent([&](rtl::TObject* Sender) {
    ++heard;
    sender = Sender;
  }));
  list->RegisterChanges(link.get());
  auto glyph = Glyph();
  list->AddMasked(glyph.get(), clFuchsia);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(sender, list.get());
  list->SetBkColor(clRed);
  EXPECT_EQ(heard, 2);
  // Clear below changes the list again, and a link still registered would raise the count to 3.
  link.reset();  // unregisters itself
  list->Clear();
  EXPECT_EQ(heard, 2);

  // A link outliving its list is left without a sender.
  auto other = rtl::MakeOwned<TChangeLink>();
  list->RegisterChanges(other.get());
  list.reset();
  EXPECT_EQ(other->Sender(), nullptr);
}

// Holds a list it does not own and drops the pointer when that very component is reported as being
// removed. Other components and other operations leave the pointer as it is.
class ListWatcher : public rtl::TComponent {
 public:
  using rtl::TComponent::TComponent;
  TCustomImageList* Images = nullptr;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override {
    rtl::TComponent::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == Images) Images = nullptr;
  }
};

TEST(ImageList, FreeNotificationTellsWhoUsesTheList) {
  auto watcher = rtl::MakeOwned<ListWatcher>(nullptr);
  auto list = rtl::MakeOwned<TImageList>(nullptr);
  watcher->Images = list.get();
  // Neither component owns the other, so this request is what brings the list's removal to the
  // watcher.
  list->FreeNotification(watcher.get());
  list.reset();
  EXPECT_EQ(watcher->Images, nullptr);
}

}  // namespace
}  // namespace gfx
