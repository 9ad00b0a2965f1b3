/*
 * Tests a set of small helpers over the platform layer: registering cursors, a memory stream with
 * rounded capacity, an object list with optional ownership, and functions for characters,
 * messages, controls, window styles and data-source properties. The groups are independent of each
 * other. Those that need windows or cursors hold a headless platform object for the length of the
 * test. Several tests change state shared by the process, such as the cursor slots, the reported
 * system version and the format settings, and put it back so that the others start from the usual
 * values.
 */
#include "components/base/platform_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/base/cursors.h"
#include "components/base/memory_stream.h"
#include "components/base/object_list.h"
#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/sys/process.h"
#include "platform/ui/edit.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/cursor.h"
#include "platform/win/headless/headless.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "tests/support/tracked_object.h"

namespace {

using rtl::String;

// --- Cursors.

class CursorTable : public ::testing::Test {
 protected:
  // Makes a 4 by 4 image loadable under the name TESTHAND, with its hot spot at (1, 1), so that
  // the tests need no real cursor resource.
  CursorTable() {
    auto image = std::make_shared<gfx::TSurface>(4, 4);
    win::RegisterCursorImage(u"TESTHAND", image, {1, 1});
  }
  // Empties the slots a test has filled, since the next test expects the search to begin at slot
  // 1. This body runs while H still exists.
  ~CursorTable() override {
    for (int slot : FUsed) ui::Screen()->SetCursors(slot, 0);
  }
  std::vector<int> FUsed;
  win::headless::THeadless H;
};

TEST_F(CursorTable, RegistersIntoTheFirstFreeSlots) {
  const int first = vd::LoadRegisterCursorVd(u"TESTHAND");
  FUsed.push_back(first);
  const int second = vd::LoadRegisterCursorVd(u"TESTHAND");
  FUsed.push_back(second);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // A free slot answers the default cursor, as the test of the unknown name shows, so a different
  // handle proves that slot 1 was filled.
  EXPECT_NE(ui::Screen()->Cursors(1), ui::Screen()->Cursors(ui::crDefault));
}

TEST_F(CursorTable, AFullTableNamesTheCursor) {
  const win::HCURSOR hand = win::LoadCursor(0, win::IDC_HAND);
  // Occupies the slots from 1 to 32767, leaving the search no free one. Which cursor fills them
  // does not matter. Each slot is noted in FUsed, or the full table would make later registrations
  // fail.
  for (int slot = 1; slot <= 32767; ++slot) {
    ui::Screen()->SetCursors(slot, hand);
    FUsed.push_back(slot);
  }
  try {
    vd::LoadRegisterCursorVd(u"TESTHAND");
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"LoadRegisterCursorVd could not register cursor - \"TESTHAND\"");
  }
}

TEST_F(CursorTable, AnUnknownNameCannotBeLoaded) {
  try {
    vd::LoadRegisterCursorVd(u"NOSUCHCURSOR");
    FAIL();
  } catch (const rtl::EOutOfResources& e) {
    EXPECT_EQ(e.Message(), u"Cannot load cursor resource");
  }
  // The failed load has not used up a slot.
  EXPECT_EQ(ui::Screen()->Cursors(1), ui::Screen()->Cursors(ui::crDefault));
}

// --- Memory stream.

struct CapacityCase {
  // The capacity grows in steps of twice this number; values below 1 switch the rounding off.
  int HalfDelta;
  int Written;      // bytes written to an empty stream
  int SetTo;        // then a capacity set explicitly (-1: none)
  int Capacity;
};

class MemoryStreamCapacity : public ::testing::TestWithParam<CapacityCase> {};

// With a half delta of 4096 the step is 8192, so 1 byte gives 8192, and 8193 bytes need two steps,
// 16384. A half delta of 16 gives 32 for a single byte. With 0 or -3 the capacity is the requested
// size itself.
TEST_P(MemoryStreamCapacity, RoundsToTwiceTheHalfDelta) {
  const CapacityCase& c = GetParam();
  rtl::Owned<vd::TMemoryStreamVd> stream(rtl::Create<vd::TMemoryStreamVd>());
  stream->SetHalfMemoryDelta(c.HalfDelta);
  const std::vector<char> bytes(static_cast<size_t>(c.Written), 'x');
  if (c.Written > 0) stream->WriteBuffer(bytes.data(), c.Written);
  // A capacity given explicitly follows the write, so a request for 100 after 100 written bytes
  // cuts the block from 8192 to exactly 100.
  if (c.SetTo >= 0) stream->SetCapacity(c.SetTo);
  EXPECT_EQ(stream->Capacity(), c.Capacity);
  // A capacity of zero must also release the block, not just report an empty one.
  if (c.Capacity == 0) {
    EXPECT_EQ(stream->Memory(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MemoryStreamCapacity,
                         ::testing::Values(CapacityCase{4096, 1, -1, 8192}, CapacityCase{4096, 8193, -1, 16384},
                                           // a request equal to the size stays exact
                                           CapacityCase{4096, 100, 100, 100}, CapacityCase{4096, 100, 0, 0},
                                           CapacityCase{16, 1, -1, 32},
                                           // no rounding below 1, no division by zero
                                           CapacityCase{0, 5, -1, 5}, CapacityCase{-3, 9000, -1, 9000}));

// A block past the size where it grows by huge pages keeps every byte through its moves,
// has room for what was written, and is still cut back and freed as any other.
TEST(MemoryStreamVd, ALargeBlockKeepsItsBytesAndIsCutBackExactly) {
  rtl::Owned<vd::TMemoryStreamVd> stream(rtl::Create<vd::TMemoryStreamVd>());
  stream->SetHalfMemoryDelta(65536);
  // Not a multiple of the growth step of 131072, so writes end in the middle of a step and blocks
  // are moved while partly filled.
  constexpr int kPiece = 300007;
  std::vector<char> piece(kPiece);
  // The division rounds down, so the total written is at most three times the size at which large
  // growth begins.
  const int pieces = 3 * vd::TMemoryStreamVd::kHugeFrom / kPiece;
  for (int p = 0; p < pieces; ++p) {
    // The pattern depends on the piece as well as on the offset: piece 0 starts with 0 and piece 1
    // with 31. Bytes that ended up in a neighbouring piece would therefore show.
    for (int i = 0; i < kPiece; ++i) piece[static_cast<size_t>(i)] = static_cast<char>((p * 31 + i) % 251);
    stream->WriteBuffer(piece.data(), kPiece);
    ASSERT_GE(stream->Capacity(), stream->Size());
  }
  const auto* bytes = static_cast<const char*>(stream->Memory());
  for (int p = 0; p < pieces; ++p)
    for (int i = 0; i < kPiece; i += 997)
      ASSERT_EQ(bytes[static_cast<size_t>(p) * kPiece + static_cast<size_t>(i)], static_cast<char>((p * 31 + i) % 251));
  // Slightly above the threshold, so the shrunken block is still a large one when its capacity is
  // checked.
  const rtl::Int64 cut = vd::TMemoryStreamVd::kHugeFrom + 5;
  stream->SetSize(cut);
  EXPECT_EQ(stream->Size(), cut);
  // Cut back to its ordinary step: a block that shrinks keeps no huge page to spare.
  EXPECT_GE(stream->Capacity(), cut);
  // The spare room must stay below one ordinary step, 2 * 65536 = 131072 bytes.
  EXPECT_LT(stream->Capacity(), cut + 2 * stream->HalfMemoryDelta());
  const rtl::Int64 last = cut - 1;
  // Finds the expected value for the last byte kept: the quotient is the number of its piece and
  // the remainder its offset there.
  EXPECT_EQ(static_cast<const char*>(stream->Memory())[last], static_cast<char>((last / kPiece * 31 + last % kPiece) % 251));
  stream->Clear();
  EXPECT_EQ(stream->Capacity(), 0);
  EXPECT_EQ(stream->Memory(), nullptr);
}

// --- Object list.

TEST(ObjectListVd, OwnsItsItemsOnlyWhenAsked) {
  int freed = 0;
  // Each object adds one to freed when it is destroyed, which makes ownership visible.
  auto* a = rtl::Create<TTracked>(freed);
  auto* b = rtl::Create<TTracked>(freed);
  {
    rtl::Owned<vd::TObjectListVd> list(rtl::Create<vd::TObjectListVd>());
    list->Add(a);
    list->Add(b);
    list->Clear();
    EXPECT_EQ(freed, 0);
    // Put back so that the list is destroyed with an item in it; neither Clear nor the destructor
    // may free what the list does not own.
    list->Add(a);
  }
  EXPECT_EQ(freed, 0);
  {
    // This list takes ownership, so leaving the block destroys both objects. They must not be
    // touched after that.
    rtl::Owned<vd::TObjectListVd> owning(rtl::Create<vd::TObjectListVd>(true));
    owning->Add(a);
    owning->Add(b);
  }
  EXPECT_EQ(freed, 2);
}

// --- Characters, messages, controls.

TEST(CharSet, CodesAbove255AreNeverMembers) {
  vd::TCharSet256Vd all;
  // With the whole set filled, a refusal can come only from the range check on the character code.
  all.set();
  EXPECT_TRUE(vd::WideCharInSetVd(u'\u00FF', all));
  EXPECT_FALSE(vd::WideCharInSetVd(u'\u0100', all));
  EXPECT_FALSE(vd::IsLeadByteCharVd(u'\u0081'));
}

class HelpersWithWindows : public ::testing::Test {
 protected:
  win::headless::THeadless H;
};

TEST_F(HelpersWithWindows, RemovesOnePendingMessageAndKeepsAQuitRequest) {
  win::HWND wnd = ui::Application()->Handle();
  win::PostMessage(wnd, win::WM_USER + 1, 1, 0);
  win::PostMessage(wnd, win::WM_USER + 1, 2, 0);
  // One call takes one message, the oldest: of the two posted, the one with parameter 2 must
  // remain.
  vd::RemovePendingMessageVd(wnd, win::WM_USER + 1);
  win::MSG msg;
  ASSERT_TRUE(win::PeekMessage(msg, wnd, win::WM_USER + 1, win::WM_USER + 1, win::PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(win::PeekMessage(msg, wnd, win::WM_USER + 1, win::WM_USER + 1, win::PM_NOREMOVE));

  win::PostQuitMessage(7);
  // Taking the quit request out must not lose it, or the message loop would never end; it has to
  // be found again with its exit code 7.
  vd::RemovePendingMessageVd(0, win::WM_QUIT);
  ASSERT_TRUE(win::PeekMessage(msg, 0, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

class TIndentedPanel : public ui::TCustomControl {
 public:
  explicit TIndentedPanel(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  // Takes 3 from the left and right and 2 from the top, so a 50 by 30 panel ends up with {3, 2,
  // 47, 30}.
  void AdjustClientRect(gfx::TRect& Rect) override { Rect = gfx::TRect{Rect.Left + 3, Rect.Top + 2, Rect.Right - 3, Rect.Bottom}; }
};

TEST_F(HelpersWithWindows, ClientRectWithAndWithoutAWindowIncludesTheControlsAdjustment) {
  rtl::Owned<ui::TForm> form(rtl::Create<ui::TForm>(nullptr));
  auto* panel = rtl::Create<TIndentedPanel>(form.get());
  panel->SetBounds(0, 0, 50, 30);
  EXPECT_FALSE(panel->HandleAllocated());
  // Without a window the rectangle has to come from the bounds alone; the same numbers are
  // expected again once the handle exists.
  EXPECT_EQ(vd::GetClientRectVd(panel), (gfx::TRect{3, 2, 47, 30}));
  panel->SetParent(form.get());
  panel->HandleNeeded();
  ASSERT_TRUE(panel->HandleAllocated());
  EXPECT_EQ(vd::GetClientRectVd(panel), (gfx::TRect{3, 2, 47, 30}));
  auto* plain = rtl::Create<ui::TCustomControl>(form.get());
  EXPECT_EQ(vd::GetClientRectVd(plain), (gfx::TRect{0, 0, 0, 0}));
}

TEST_F(HelpersWithWindows, EditSelectionAndCaretGoThroughTheEditsMessages) {
  rtl::Owned<ui::TForm> form(rtl::Create<ui::TForm>(nullptr));
  form->SetBounds(100, 100, 300, 200);
  auto* edit = rtl::Create<ui::TEdit>(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 200, 21);
  edit->SetText(u"hello world");
  form->Show();
  edit->SetFocus();
  // Lets the pending messages from showing and focusing run before the selection is set.
  H.Pump();
  vd::SetEditSelVd(edit, 2, 5);
  // Starting values that no selection can have, so an untouched output would be noticed.
  int start = -1;
  int end = -1;
  vd::GetEditSelVd(edit, start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 5);
  // An empty selection is just a caret, so its position must be reported as 4.
  vd::SetEditSelVd(edit, 4, 4);
  EXPECT_EQ(vd::GetCaretCharIndexVd(edit), 4);
}

TEST(DropShadow, OnlyFrom5Point1AndOnlyWhenWanted) {
  struct Case {
    int Major, Minor;
    bool Wanted, Answer, Shadow;
  };
  const sys::TOSVersion saved = sys::OSVersion();
  // The answer and the style bit are separate results. Version 5.0 answers false and loses the bit
  // although it was wanted; 6.1 answers true because the system could show a shadow, but the bit
  // is cleared as it was not wanted.
  for (const Case& c : {Case{5, 0, true, false, false}, Case{5, 1, true, true, true}, Case{6, 1, false, true, false}}) {
    sys::SetOSVersion({c.Major, c.Minor});
    ui::TCreateParams params;
    // Both bits are set beforehand, so the helper must actively clear the shadow and leave the
    // other style alone.
    params.WindowClass.style = win::CS_DROPSHADOW | win::CS_SAVEBITS;
    EXPECT_EQ(vd::SetDropShadowStyleVd(nullptr, params, c.Wanted), c.Answer) << c.Major << "." << c.Minor;
    EXPECT_EQ((params.WindowClass.style & win::CS_DROPSHADOW) != 0, c.Shadow) << c.Major << "." << c.Minor;
    EXPECT_NE(params.WindowClass.style & win::CS_SAVEBITS, 0u);
  }
  sys::SetOSVersion(saved);
}

TEST(FirstDayOfWeek, FollowsTheFormatSettings) {
  const rtl::Byte saved = rtl::FormatSettings().FirstDayOfWeek;
  rtl::FormatSettings().FirstDayOfWeek = 6;
  EXPECT_EQ(vd::GetFirstDayOfWeekVd(), 6);
  rtl::FormatSettings().FirstDayOfWeek = 0;
  // Zero is passed through unchanged and not replaced by a default.
  EXPECT_EQ(vd::GetFirstDayOfWeekVd(), 0);
  rtl::FormatSettings().FirstDayOfWeek = saved;
}

// --- Data-source properties.

class TSourceHolder : public rtl::TPersistent {
  // Publishes one property for each situation the helper meets: a data source, one held under a
  // more general type, a getter that raises an error, and a number.
  RTL_CLASS(TSourceHolder, rtl::TPersistent)
  RTL_PUBLISHED(TSourceHolder, rtl::TPersistent, RTL_PROP(Source), RTL_PROP(Other), RTL_PROP(Broken), RTL_PROP(Count))

 public:
  db::TDataSource* Source() const { return FSource; }
  void SetSource(db::TDataSource* Value) { FSource = Value; }
  rtl::TComponent* Other() const { return FOther; }
  void SetOther(rtl::TComponent* Value) { FOther = Value; }
  db::TDataSource* Broken() const { throw rtl::Exception(u"cannot read"); }
  void SetBroken(db::TDataSource*) {}
  int Count() const { return 1; }
  void SetCount(int) {}

  db::TDataSource* FSource = nullptr;
  rtl::TComponent* FOther = nullptr;
};

TEST(DataSourceProperty, AnswersTheDataSetOrNone) {
  // Owns the data set and the source and frees them at the end. The holder just points to them
  // and, being declared later, goes first.
  rtl::Owned<rtl::TComponent> owner(rtl::Create<rtl::TComponent>(nullptr));
  auto* dataSet = rtl::Create<db::TMemoryDataSet>(owner.get());
  auto* source = rtl::Create<db::TDataSource>(owner.get());
  source->SetDataSet(dataSet);
  rtl::Owned<TSourceHolder> holder(rtl::Create<TSourceHolder>());
  holder->FSource = source;
  holder->FOther = source;

  auto dataSetOf = [&](const char16_t* Prop) {
    return vd::GetDataSetOfDataSourcePropVd(holder.get(), rtl::GetPropInfo(holder.get(), Prop));
  };
  EXPECT_EQ(dataSetOf(u"Source"), dataSet);
  // A data source held through a property of another class still counts.
  EXPECT_EQ(dataSetOf(u"Other"), dataSet);
  // The property still holds a component, but one that is no data source, so the actual object
  // decides and not the declared type.
  holder->FOther = dataSet;
  EXPECT_EQ(dataSetOf(u"Other"), nullptr);
  // The getter's exception must not reach the caller; an unreadable property counts as having no
  // data set.
  EXPECT_EQ(dataSetOf(u"Broken"), nullptr);
  EXPECT_EQ(dataSetOf(u"Count"), nullptr);
  holder->FSource = nullptr;
  EXPECT_EQ(dataSetOf(u"Source"), nullptr);
}

}  // namespace
