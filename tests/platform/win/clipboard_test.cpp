// The clipboard: global memory blocks, registered formats, opening and ownership, several
// formats at once and text converted between its formats.

#include "platform/win/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/rtl/utf.h"
#include "platform/win/headless/headless.h"
#include "platform/win/window.h"

namespace {

using namespace win;

// Copies by the string's length, so embedded zeros survive and no terminator is added: Block("x")
// is one byte long. A larger Size leaves room after the text. The caller owns the block until
// SetClipboardData accepts it.
HGLOBAL Block(const std::string& Bytes, std::size_t Size = 0) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, std::max(Size, Bytes.size()));
  std::memcpy(GlobalLock(block), Bytes.data(), Bytes.size());
  GlobalUnlock(block);
  return block;
}

// One unit more than size() takes in the terminator that c_str() guarantees, so u"text" makes a
// block of 10 bytes.
HGLOBAL WideBlock(const rtl::String& Text) {
  return Block(std::string(reinterpret_cast<const char*>(Text.c_str()), (Text.size() + 1) * sizeof(char16_t)));
}

// The bytes of a block, all of them.
std::string Bytes(HGLOBAL Block) {
  // A freed handle has size 0 and locks to null, so the answer for it is an empty string, not a
  // failure.
  std::string result(GlobalSize(Block), '\0');
  if (void* p = GlobalLock(Block)) {
    std::memcpy(result.data(), p, result.size());
    GlobalUnlock(Block);
  }
  return result;
}

// The UTF-16 text of a block up to its terminator, and whether there was one.
rtl::String WideText(HGLOBAL Block, bool* Terminated = nullptr) {
  std::string bytes = Bytes(Block);
  // The halving drops an odd last byte, which keeps the copy below inside the bytes read.
  rtl::String text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  std::size_t end = text.find(u'\0');
  if (Terminated) *Terminated = end != rtl::String::npos;
  // With no terminator, end is npos and the whole block comes back as text. Only the Terminated
  // flag tells the two cases apart.
  return text.substr(0, end);
}

// Returns the whole block when it holds no zero, which is how "a;b", put without a terminator,
// still reads back in full.
std::string AnsiText(HGLOBAL Block) {
  std::string bytes = Bytes(Block);
  return bytes.substr(0, bytes.find('\0'));
}

// Walks the chain that EnumClipboardFormats offers: 0 asks for the first format, each answer is
// the key to the next, and 0 ends the walk.
std::vector<UINT> EnumeratedFormats() {
  std::vector<UINT> result;
  for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) result.push_back(f);
  return result;
}

// Puts each (format, bytes) pair in one opening.
void PutAll(const std::vector<std::pair<UINT, std::string>>& Items, HWND Owner = 0) {
  // An ASSERT in this void helper leaves only the helper; the calling test runs on. If a put
  // fails, the clipboard is left open. There is no EmptyClipboard call because the first put of an
  // opening already discards the old contents.
  ASSERT_TRUE(OpenClipboard(Owner));
  for (const auto& [format, bytes] : Items) ASSERT_NE(SetClipboardData(format, Block(bytes)), 0u);
  ASSERT_TRUE(CloseClipboard());
}

TEST(GlobalMemoryTest, BlocksAreZeroedSizedLockedAndFreedWithoutAWindowSystem) {
  ASSERT_FALSE(WindowSystemInstalled());
  HGLOBAL a = GlobalAlloc(GHND, 16);
  HGLOBAL b = GlobalAlloc(GMEM_FIXED, 0);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(GlobalSize(a), 16u);
  EXPECT_EQ(GlobalSize(b), 0u);
  EXPECT_EQ(Bytes(a), std::string(16, '\0'));

  // Locks count: unlock answers whether the block is still locked.
  void* p = GlobalLock(a);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GlobalLock(a), p);
  // The two locks above are undone one at a time: after the first unlock one remains, so the
  // answer is true; after the second none does. A third unlock answers false as well.
  EXPECT_TRUE(GlobalUnlock(a));
  EXPECT_FALSE(GlobalUnlock(a));
  EXPECT_FALSE(GlobalUnlock(a));

  // GlobalFree answers 0 for success and the handle itself for failure, a convention the ownership
  // checks further down depend on.
  EXPECT_EQ(GlobalFree(a), 0u);
  EXPECT_EQ(GlobalFree(a), a) << "a freed block is no block";
  EXPECT_EQ(GlobalLock(a), nullptr);
  EXPECT_EQ(GlobalSize(a), 0u);
  EXPECT_EQ(GlobalFree(0), 0u);
  EXPECT_EQ(GlobalFree(b), 0u);
  // Tests below take GlobalSize of an old handle being 0 as proof that its block was freed. That
  // holds only because a new block can't be given the same handle.
  EXPECT_NE(GlobalAlloc(GHND, 1), a) << "handles are never reused";
}

TEST(ClipboardTest, RegisteredFormatsShareOneIdPerNameWhateverTheCase) {
  win::headless::THeadless H;
  UINT csv = RegisterClipboardFormat(u"Csv");
  UINT rtf = RegisterClipboardFormat(u"Rich Text Format");
  // 0xC000 to 0xFFFF is the range Windows sets aside for registered formats, which keeps them
  // apart from the predefined CF_ values.
  EXPECT_GE(csv, 0xC000u);
  EXPECT_LE(csv, 0xFFFFu);
  EXPECT_NE(csv, rtf);
  EXPECT_EQ(RegisterClipboardFormat(u"CSV"), csv);
  EXPECT_EQ(RegisterClipboardFormat(u"rich text format"), rtf);
  EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
  EXPECT_EQ(GetClipboardFormatName(csv), u"Csv") << "the name as first registered";
  // Predefined formats have no registered name, and neither has an id in the registered range that
  // nobody was given. Both answer an empty string.
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT), u"");
  EXPECT_EQ(GetClipboardFormatName(0xFFFF), u"");
}

TEST(ClipboardTest, RegisteredFormatIdsOutliveTheWindowSystem) {
  // The framework registers its formats once at start-up; every later window system must
  // still know them by the same id.
  UINT before = RegisterClipboardFormat(u"XML Spreadsheet");
  // Comes after the first registration, so that id was handed out with no window system of this
  // test in place. Swapping the two would lose what is tested.
  win::headless::THeadless H;
  EXPECT_EQ(RegisterClipboardFormat(u"XML Spreadsheet"), before);
  EXPECT_EQ(GetClipboardFormatName(before), u"XML Spreadsheet");
}

TEST(ClipboardTest, OpeningNestsForItsOwnerAndShutsOthersOut) {
  win::headless::THeadless H;
  const HWND a = 0x1234, b = 0x5678;
  EXPECT_FALSE(CloseClipboard()) << "nothing is open";
  ASSERT_TRUE(OpenClipboard(a));
  // The same owner opening again raises the depth to 2. The first close brings it to 1, where b is
  // still refused, and the second to 0, where b gets in.
  EXPECT_TRUE(OpenClipboard(a));
  EXPECT_FALSE(OpenClipboard(b));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(OpenClipboard(b)) << "still open once";
  EXPECT_TRUE(CloseClipboard());
  EXPECT_TRUE(OpenClipboard(b));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
}

TEST(ClipboardTest, PutsNeedAnOpenClipboard) {
  win::headless::THeadless H;
  HGLOBAL block = Block("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), 0u);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  // The refused put took no ownership, so the test has to free the block itself; the answer 0 also
  // shows it was still free to be released.
  EXPECT_EQ(GlobalFree(block), 0u) << "a refused block stays the caller's";
}

TEST(ClipboardTest, TheFirstPutOfAnOpeningEmptiesTheClipboard) {
  win::headless::THeadless H;
  UINT csv = RegisterClipboardFormat(u"Csv");
  // The length 4 takes the literal's terminator along with its three letters.
  PutAll({{CF_TEXT, std::string("old", 4)}});
  // Read without opening the clipboard. The handle stays the clipboard's and is kept here just to
  // see later that its block was freed.
  HGLOBAL old = GetClipboardData(CF_TEXT);

  ASSERT_TRUE(OpenClipboard(0));
  // Nested, so the first CloseClipboard below ends only the inner level. If it ended the opening,
  // the put of "new" would count as a first put and empty out the csv block checked at the end.
  ASSERT_TRUE(OpenClipboard(0));
  ASSERT_NE(SetClipboardData(csv, Block("a;b")), 0u);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "the old text went with the first put";
  EXPECT_EQ(GlobalSize(old), 0u) << "and its block was freed";
  ASSERT_TRUE(CloseClipboard());
  // Still the same opening: the next put adds.
  ASSERT_NE(SetClipboardData(CF_TEXT, Block(std::string("new", 4))), 0u);
  ASSERT_TRUE(CloseClipboard());

  EXPECT_EQ(AnsiText(GetClipboardData(CF_TEXT)), "new");
  EXPECT_EQ(AnsiText(GetClipboardData(csv)), "a;b");
}

TEST(ClipboardTest, SeveralFormatsAreKeptInPutOrderAndReplacedInPlace) {
  win::headless::THeadless H;
  UINT csv = RegisterClipboardFormat(u"Csv");
  UINT rtf = RegisterClipboardFormat(u"Rich Text Format");
  const HWND owner = 0x4242;
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL firstCsv = Block("1");
  SetClipboardData(csv, firstCsv);
  SetClipboardData(CF_UNICODETEXT, WideBlock(u"text"));
  SetClipboardData(rtf, Block("{\\rtf1}"));
  HGLOBAL secondCsv = Block("2");
  // The same format put twice keeps its first place in the order, which is why csv still leads the
  // enumeration below although its data came last.
  EXPECT_EQ(SetClipboardData(csv, secondCsv), secondCsv);
  ASSERT_TRUE(CloseClipboard());

  EXPECT_EQ(GlobalSize(firstCsv), 0u) << "the replaced block is freed";
  EXPECT_EQ(GetClipboardData(csv), secondCsv);
  EXPECT_EQ(GetClipboardOwner(), owner);
  // The formats put, then the text formats the clipboard can make from the text.
  EXPECT_EQ(EnumeratedFormats(), (std::vector<UINT>{csv, CF_UNICODETEXT, rtf, CF_TEXT, CF_OEMTEXT}));
  // Three formats were put and two are derived from CF_UNICODETEXT; the second csv put replaced an
  // entry and added none.
  EXPECT_EQ(CountClipboardFormats(), 5);
  EXPECT_EQ(EnumClipboardFormats(CF_BITMAP), 0u) << "a format not there has no successor";
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(GetClipboardData(CF_BITMAP), 0u);
}

TEST(ClipboardTest, BlocksOnTheClipboardAreTheClipboards) {
  win::headless::THeadless H;
  HGLOBAL block = Block(std::string("kept", 5));
  ASSERT_TRUE(OpenClipboard(0));
  SetClipboardData(CF_TEXT, block);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GlobalFree(block), block) << "the clipboard owns it now";
  EXPECT_EQ(AnsiText(GetClipboardData(CF_TEXT)), "kept");

  // Putting the block it already holds again, in a new opening, keeps it alive.
  ASSERT_TRUE(OpenClipboard(0));
  // The first put of an opening frees what was there before. The block being put has to be spared
  // from that, or the clipboard would end up holding a dead handle.
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(AnsiText(GetClipboardData(CF_TEXT)), "kept");

  ASSERT_TRUE(OpenClipboard(0));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GlobalSize(block), 0u) << "emptying frees it";
  EXPECT_EQ(CountClipboardFormats(), 0);
}

// One conversion: Text goes in as PutFormat and is read back as AskFormat. Name becomes part of
// the test's name, so it must be unique and made of letters, digits or underscores.
struct TTextCase {
  const char* Name;
  UINT PutFormat;
  UINT AskFormat;
  rtl::String Text;
};

class ClipboardTextTest : public testing::TestWithParam<TTextCase> {};

TEST_P(ClipboardTextTest, TextComesConvertedZeroTerminatedAndUnchanged) {
  const TTextCase& c = GetParam();
  win::headless::THeadless H;
  // Blocks larger than their text, with bytes after the terminator: readers stop at it.
  std::string data;
  // The wide branch copies the terminator with the text, and its "garbage!" is 8 bytes, so the
  // tail is whole UTF-16 units. The narrow branch writes UTF-8 for both CF_TEXT and CF_OEMTEXT.
  if (c.PutFormat == CF_UNICODETEXT)
    data = std::string(reinterpret_cast<const char*>(c.Text.c_str()), (c.Text.size() + 1) * 2) + "garbage!";
  else
    data = rtl::StringToUtf8(c.Text) + std::string(1, '\0') + "garbage";
  ASSERT_TRUE(OpenClipboard(0));
  // The 32 further bytes make the block larger than even the garbage, so its size says nothing
  // about the text's length.
  ASSERT_NE(SetClipboardData(c.PutFormat, Block(data, data.size() + 32)), 0u);
  ASSERT_TRUE(CloseClipboard());

  ASSERT_TRUE(IsClipboardFormatAvailable(c.AskFormat));
  HGLOBAL block = GetClipboardData(c.AskFormat);
  ASSERT_NE(block, 0u);
  if (c.AskFormat == CF_UNICODETEXT) {
    bool terminated = false;
    EXPECT_EQ(WideText(block, &terminated), c.Text);
    EXPECT_TRUE(terminated);
  } else {
    std::string bytes = Bytes(block);
    // AnsiText would also accept a block that ends without a zero, so the terminator is checked
    // separately.
    ASSERT_NE(bytes.find('\0'), std::string::npos);
    EXPECT_EQ(AnsiText(block), rtl::StringToUtf8(c.Text));
  }
  EXPECT_EQ(GetClipboardData(c.AskFormat), block) << "asked again: the same block";
  EXPECT_EQ(GlobalFree(block), block) << "the converted block stays the clipboard's";
}

// Line breaks must pass through as they are: "\n" stays single and "\r\n" stays a pair. The
// surrogate pair is two UTF-16 units but four UTF-8 bytes, so x, the pair and y become six bytes.
// An empty text still has to yield a block holding its terminator.
INSTANTIATE_TEST_SUITE_P(Conversions, ClipboardTextTest,
                         testing::Values(TTextCase{"AnsiToUnicode", CF_TEXT, CF_UNICODETEXT, u"Приём 10:00\nкаб. 5"},
                                         TTextCase{"UnicodeToAnsi", CF_UNICODETEXT, CF_TEXT, u"Врач €\nИванов"},
                                         TTextCase{"OemToUnicode", CF_OEMTEXT, CF_UNICODETEXT, u"line1\nline2\n"},
                                         TTextCase{"AnsiToOem", CF_TEXT, CF_OEMTEXT, u"a\r\nb"},
                                         TTextCase{"SurrogatePairs", CF_UNICODETEXT, CF_TEXT, u"x\U0001F600y"},
                                         TTextCase{"EmptyText", CF_TEXT, CF_UNICODETEXT, u""}),
                         [](const testing::TestParamInfo<TTextCase>& Info) { return std::string(Info.param.Name); });

TEST(ClipboardTest, ANewPutDropsTextMadeFromTheOldOne) {
  win::headless::THeadless H;
  PutAll({{CF_TEXT, std::string("one", 4)}});
  // The clipboard keeps the block it converted. Once the source text is replaced that copy is
  // stale, so it has to be freed along with the source.
  HGLOBAL converted = GetClipboardData(CF_UNICODETEXT);
  EXPECT_EQ(WideText(converted), u"one");
  PutAll({{CF_TEXT, std::string("two", 4)}});
  EXPECT_EQ(GlobalSize(converted), 0u);
  EXPECT_EQ(WideText(GetClipboardData(CF_UNICODETEXT)), u"two");
}

TEST(ClipboardTest, PicturesTravelAsACopy) {
  win::headless::THeadless H;
  gfx::TSurface image(3, 2);
  image.Clear(0xFF000000);
  image.SetPixel(2, 1, 0x0000FF);
  ASSERT_TRUE(OpenClipboard(0));
  ASSERT_TRUE(SetClipboardBitmap(image));
  ASSERT_TRUE(CloseClipboard());
  // Changes the source after the put. The pixel read back below is still 0x0000FF, which it could
  // not be if the clipboard shared the surface.
  image.SetPixel(2, 1, 0x00FF00);

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_NE(GetClipboardData(CF_BITMAP), 0u);
  std::unique_ptr<gfx::TSurface> out = GetClipboardBitmap();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->Width(), 3);
  EXPECT_EQ(out->Height(), 2);
  EXPECT_EQ(out->Pixel(2, 1), 0x0000FFu);
  EXPECT_EQ(out->Pixel(0, 0), 0x000000u);

  PutAll({{CF_TEXT, std::string("t", 2)}});
  EXPECT_EQ(GetClipboardBitmap(), nullptr) << "a new put empties the picture too";
  EXPECT_FALSE(SetClipboardBitmap(image)) << "not open";
}

TEST(ClipboardTest, TheBackEndHearsOfAChangeWhenTheOutermostOpeningCloses) {
  win::headless::THeadless H;
  ASSERT_TRUE(OpenClipboard(0));
  ASSERT_TRUE(OpenClipboard(0));
  SetClipboardData(CF_TEXT, Block(std::string("x", 2)));
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(H.Backend().ClipboardChanges(), 0);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(H.Backend().ClipboardChanges(), 1);
  // Reading is no change.
  ASSERT_TRUE(OpenClipboard(0));
  // Only CF_TEXT was put, so this read makes a new converted block. Even that must not count as a
  // change.
  GetClipboardData(CF_UNICODETEXT);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(H.Backend().ClipboardChanges(), 1);
}

TEST(ClipboardTest, AFreshWindowSystemStartsWithAnEmptyClipboard) {
  HGLOBAL block = 0;
  {
    win::headless::THeadless H;
    PutAll({{CF_TEXT, std::string("x", 2)}});
    block = GetClipboardData(CF_TEXT);
    ASSERT_NE(GlobalSize(block), 0u);
  }
  // Global blocks can exist without a window system, so they don't vanish with it by themselves;
  // the clipboard's contents have to be freed when it goes.
  EXPECT_EQ(GlobalSize(block), 0u) << "the old system's blocks are freed with it";
  win::headless::THeadless H;
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(GetClipboardOwner(), 0u);
}

TEST(ClipboardTest, ADestroyedWindowLeavesTheContentsAndItsOpeningBehind) {
  win::headless::THeadless H;
  WNDPROC proc = MakeWndProc([](HWND W, UINT M, WPARAM P, LPARAM L) { return DefWindowProc(W, M, P, L); });
  WNDCLASS cls;
  cls.lpfnWndProc = proc;
  cls.lpszClassName = u"ClipboardOwner";
  ASSERT_NE(RegisterClass(cls), 0);
  HWND wnd = CreateWindowEx(0, u"ClipboardOwner", u"", WS_POPUP, 0, 0, 10, 10, 0);
  ASSERT_NE(wnd, 0u);

  ASSERT_TRUE(OpenClipboard(wnd));
  SetClipboardData(CF_TEXT, Block(std::string("left", 5)));
  // The clipboard is still open here, one level deep, in the name of the window being destroyed.
  DestroyWindow(wnd);

  EXPECT_EQ(GetClipboardOwner(), 0u);
  EXPECT_EQ(AnsiText(GetClipboardData(CF_TEXT)), "left");
  EXPECT_TRUE(OpenClipboard(0)) << "the opening of the window that went is closed";
  EXPECT_TRUE(CloseClipboard());
  // The procedure is released last, when the window that used it is gone.
  FreeWndProc(proc);
}

}  // namespace
