/*
 * Checks how the active style, set in TStyleManager and reached through StyleServices(), supplies
 * colours, draws elements and answers theme queries. Enumerators go through GetElementDetails to
 * an element, part and state, which then serve drawing, colour, size and name lookups alike.
 * Results are read back as pixels of a TPixelImage, as records in a TDrawLog or as return values.
 * The active style, the style hook pairs and the parent background painter outlive a single test:
 * the fixture resets the style, while a test that installs a painter or hooks has to take them out
 * itself.
 */
#include "platform/gfx/style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "platform/gfx/frame_control.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/utf.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace gfx {
namespace {

using test::TPixelImage;

// Every test starts and ends with the classic style active.
class Style : public ::testing::Test {
 protected:
  void SetUp() override { TStyleManager::SetActiveStyle(nullptr); }
  void TearDown() override { TStyleManager::SetActiveStyle(nullptr); }

  // Replaces whatever style is active and hands back the same object, so a test can go on changing
  // colours and flags after it is installed and see the effect through StyleServices().
  std::shared_ptr<TTestStyleServices> UseTestStyle() {
    auto style = std::make_shared<TTestStyleServices>();
    TStyleManager::SetActiveStyle(style);
    return style;
  }
};

// Compares sizes first, then the pixels byte for byte, alpha included. Both surfaces are flushed
// before the memory is read, because cairo may still hold drawing that has not reached it.
bool SameImage(const TSurface& A, const TSurface& B) {
  A.Flush();
  B.Flush();
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  // Rows are compared one at a time over width times four bytes, so bytes that may follow the last
  // pixel of a row do not count.
  for (int y = 0; y < A.Height(); ++y)
    if (std::memcmp(A.ScanLine(y), B.ScanLine(y), static_cast<size_t>(A.Width()) * 4) != 0) return false;
  return true;
}

TEST_F(Style, ClassicIsTheDefaultAndResolvesTheClassicSystemColours) {
  TCustomStyleServices* style = StyleServices();
  EXPECT_FALSE(style->Enabled());
  EXPECT_FALSE(StyleServicesEnabled());
  EXPECT_TRUE(style->IsSystemStyle());
  EXPECT_FALSE(TStyleManager::IsCustomStyleActive());
  EXPECT_FALSE(style->ListViewThemingAvailable());
  EXPECT_EQ(style->GetSystemColor(clBtnFace), static_cast<TColor>(ClassicSystemColor(COLOR_BTNFACE)));
  EXPECT_EQ(style->GetSystemColor(cl3DDkShadow), 0x404040);
  // A colour that is not a system colour, clNone included, comes back unchanged; only system
  // colour constants are looked up.
  EXPECT_EQ(style->GetSystemColor(clRed), clRed);
  EXPECT_EQ(style->GetSystemColor(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<rtl::Integer>(ClassicSystemColor(COLOR_BTNFACE)));
  EXPECT_EQ(style->GetStyleColor(scEdit), static_cast<TColor>(ClassicSystemColor(COLOR_WINDOW)));
  EXPECT_EQ(style->GetStyleFontColor(sfListItemTextSelected),
            static_cast<TColor>(ClassicSystemColor(COLOR_HIGHLIGHTTEXT)));
}

// Sets a single system colour in the test style and follows it through ColorToRGB, GetSysColor and
// DrawEdge, which must all ask the active style.
TEST_F(Style, ActiveStyleIsTheSystemColourSourceUntilPutBack) {
  auto style = UseTestStyle();
  style->SetSystemColor(COLOR_BTNFACE, 0x123456);
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x123456);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x123456u);
  // The window colour was not set in the test style, so it still resolves to the classic value.
  EXPECT_EQ(ColorToRGB(clWindow), static_cast<rtl::Integer>(ClassicSystemColor(COLOR_WINDOW)));
  // Drawing follows: an edge's middle takes the style's face colour.
  TPixelImage image(6, 6);
  TRect r = Rect(0, 0, 6, 6);
  // The raised edge takes two pixels on each side, so of six pixels only 2 and 3 are middle in
  // each direction. Pixel (2, 2) is the first one filled with the face colour.
  image.DC.DrawEdge(r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  EXPECT_EQ(image.At(2, 2), 0x123456u);

  TStyleManager::SetActiveStyle(nullptr);
  EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<rtl::Integer>(ClassicSystemColor(COLOR_BTNFACE)));
  EXPECT_FALSE(StyleServicesEnabled());
}

TEST_F(Style, TestStyleSwitchesEnabledAndCustomAndSuppliesColours) {
  auto style = UseTestStyle();
  EXPECT_TRUE(StyleServicesEnabled());
  EXPECT_TRUE(TStyleManager::IsCustomStyleActive());
  // An active custom style needs both flags. Here the style is still enabled and only the custom
  // flag is dropped.
  style->SetCustom(false);
  EXPECT_FALSE(TStyleManager::IsCustomStyleActive());
  style->SetEnabled(false);
  // The custom flag goes back on after the style is disabled, so the false result below can come
  // only from the enabled flag.
  style->SetCustom(true);
  EXPECT_FALSE(TStyleManager::IsCustomStyleActive()) << "a disabled style is not an active custom style";

  style->SetStyleColor(scGrid, 0x00AA00);
  style->SetStyleFontColor(sfGridItemSelected, 0x0000AA);
  EXPECT_EQ(StyleServices()->GetStyleColor(scGrid), 0x00AA00);
  EXPECT_EQ(StyleServices()->GetStyleFontColor(sfGridItemSelected), 0x0000AA);
  const auto selected = TCustomStyleServices::GetElementDetails(tgCellSelected);
  style->SetElementColor(selected, ecTextColor, clNone);
  // Starts as a colour other than the expected one, so the check shows that clNone was really
  // written. A stored clNone counts as an answer: the call returns true.
  TColor color = clRed;
  EXPECT_TRUE(StyleServices()->GetElementColor(selected, ecTextColor, color));
  EXPECT_EQ(color, clNone);
}

// Draws four elements with a recorder attached and reads back three records in drawing order, each
// with the element's name and the rectangle it was given.
TEST_F(Style, TestStyleRecordsEachElementByNameAndPlace) {
  auto style = UseTestStyle();
  const auto button = TCustomStyleServices::GetElementDetails(tbPushButtonNormal);
  // Only the push button gets a fill colour, so it alone leaves pixels; the other elements can be
  // seen only in the log.
  style->SetElementColor(button, ecFillColor, clRed);
  TPixelImage image(60, 30);
  TDrawLog log;
  image.DC.SetRecorder(&log);
  TCustomStyleServices* s = StyleServices();
  EXPECT_TRUE(s->DrawElement(&image.DC, button, Rect(0, 0, 20, 10)));
  EXPECT_TRUE(s->DrawElement(&image.DC, s->GetElementDetails(tcDropDownButtonHot), Rect(20, 0, 37, 21)));
  EXPECT_TRUE(s->DrawElement(&image.DC, s->GetElementDetails(tgClassicFixedCellPressed), Rect(0, 10, 20, 30)));
  // A "don't care" value names no drawable element: the call returns false and adds no record,
  // which is why the log holds three entries after four calls.
  EXPECT_FALSE(s->DrawElement(&image.DC, s->GetElementDetails(tbButtonDontCare), Rect(0, 0, 5, 5)));

  const auto elements = log.OfKind(dkElement);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].Name, u"tbPushButtonNormal");
  EXPECT_EQ(elements[0].Rect, Rect(0, 0, 20, 10));
  EXPECT_EQ(elements[1].Name, u"tcDropDownButtonHot");
  EXPECT_EQ(elements[1].Rect, Rect(20, 0, 37, 21));
  EXPECT_EQ(elements[2].Name, u"tgClassicFixedCellPressed");
  // The element's fill colour shows where it went; elements without one draw nothing.
  EXPECT_EQ(image.At(10, 5), 0x0000FFu);
  // This point lies inside the drop-down button's rectangle, 20 to 37 across, and still has the
  // image's white background.
  EXPECT_EQ(image.At(25, 5), 0xFFFFFFu);
}

// Takes a sample of enumerators from the different element classes and checks that each maps to
// its own name and to an element, part and state shared with no other in the sample.
TEST_F(Style, EveryEnumeratedElementHasItsNameAndDistinctDetails) {
  std::set<std::tuple<int, int, int>> seen;
  int count = 0;
  auto check = [&](const TThemedElementDetails& d, const char16_t* name) {
    EXPECT_EQ(ElementName(d), rtl::String(name));
    EXPECT_NE(d.Part, 0);
    // insert reports false in second when the triple is already in the set, so two enumerators
    // that map to the same details fail here.
    EXPECT_TRUE(seen.insert({d.Element, d.Part, d.State}).second) << "duplicate details";
    ++count;
  };
  using S = TCustomStyleServices;
  check(S::GetElementDetails(tbPushButtonPressed), u"tbPushButtonPressed");
  check(S::GetElementDetails(tbCheckBoxUncheckedHot), u"tbCheckBoxUncheckedHot");
  check(S::GetElementDetails(tbCheckBoxCheckedDisabled), u"tbCheckBoxCheckedDisabled");
  check(S::GetElementDetails(tbCheckBoxMixedPressed), u"tbCheckBoxMixedPressed");
  check(S::GetElementDetails(tsUpDisabled), u"tsUpDisabled");
  check(S::GetElementDetails(tsDownHot), u"tsDownHot");
  check(S::GetElementDetails(tcDropDownButtonDisabled), u"tcDropDownButtonDisabled");
  check(S::GetElementDetails(twSmallCaptionActive), u"twSmallCaptionActive");
  check(S::GetElementDetails(twSmallFrameBottomActive), u"twSmallFrameBottomActive");
  check(S::GetElementDetails(twSmallCloseButtonPushed), u"twSmallCloseButtonPushed");
  check(S::GetElementDetails(tttCloseHot), u"tttCloseHot");
  check(S::GetElementDetails(tsSizeBoxTopLeftAlign), u"tsSizeBoxTopLeftAlign");
  check(S::GetElementDetails(tsSizeBoxLeftAlign), u"tsSizeBoxLeftAlign");
  check(S::GetElementDetails(ttGlyphOpened), u"ttGlyphOpened");
  check(S::GetElementDetails(ttGlyphClosed), u"ttGlyphClosed");
  check(S::GetElementDetails(tmcGridCellBackgroundSelectedHot), u"tmcGridCellBackgroundSelectedHot");
  check(S::GetElementDetails(tmcGridCellBackgroundToday), u"tmcGridCellBackgroundToday");
  check(S::GetElementDetails(tgGradientFixedCellHot), u"tgGradientFixedCellHot");
  check(S::GetElementDetails(tgClassicCellSelected), u"tgClassicCellSelected");
  check(S::GetElementDetails(tlGroupHeaderCloseSelectedNotFocused), u"tlGroupHeaderCloseSelectedNotFocused");
  check(S::GetElementDetails(tlListItemSelected), u"tlListItemSelected");
  check(S::GetElementDetails(thHeaderItemPressed), u"thHeaderItemPressed");
  check(S::GetElementDetails(thHeaderSortArrowSortedDown), u"thHeaderSortArrowSortedDown");
  check(S::GetElementDetails(ttbSplitButtonPressed), u"ttbSplitButtonPressed");
  check(S::GetElementDetails(ttbButtonDisabled), u"ttbButtonDisabled");
  check(S::GetElementDetails(ttbSeparatorNormal), u"ttbSeparatorNormal");
  // The number has to follow the list above: adding or removing a check means changing it too.
  EXPECT_EQ(count, 26);
  // Header items carry the platform's numbers, so theme-handle queries find them.
  EXPECT_EQ(S::GetElementDetails(thHeaderItemNormal), (TThemedElementDetails{teHeader, HP_HEADERITEM, HIS_NORMAL}));
  // Details of a "don't care" value have an empty name.
  EXPECT_EQ(ElementName(S::GetElementDetails(tgGridDontCare)), u"");
}

// Draws each element through the classic style and the matching frame control directly, on two
// separate images, and expects the same bytes. This ties the mapping from details to control type
// and state flags to DrawFrameControl without listing pixels.
TEST_F(Style, ClassicElementsAreTheFrameControls) {
  struct TCase {
    TThemedElementDetails Details;
    unsigned Type, State;
  };
  using S = TCustomStyleServices;
  // The normal state adds no flag, pressed adds DFCS_PUSHED, disabled DFCS_INACTIVE and checked
  // DFCS_CHECKED. For the size box, right alignment is the plain DFCS_SCROLLSIZEGRIP and left
  // alignment is DFCS_SCROLLSIZEGRIPRIGHT.
  const TCase cases[] = {
      {S::GetElementDetails(tbPushButtonNormal), DFC_BUTTON, DFCS_BUTTONPUSH},
      {S::GetElementDetails(tbPushButtonPressed), DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED},
      {S::GetElementDetails(tbCheckBoxCheckedNormal), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
      {S::GetElementDetails(tbCheckBoxMixedNormal), DFC_BUTTON, 0x408},
      {S::GetElementDetails(tbCheckBoxUncheckedDisabled), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE},
      {S::GetElementDetails(tcDropDownButtonPressed), DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_PUSHED},
      {S::GetElementDetails(tsUpNormal), DFC_SCROLL, DFCS_SCROLLUP},
      {S::GetElementDetails(tsDownDisabled), DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE},
      {S::GetElementDetails(tsSizeBoxRightAlign), DFC_SCROLL, DFCS_SCROLLSIZEGRIP},
      {S::GetElementDetails(tsSizeBoxLeftAlign), DFC_SCROLL, DFCS_SCROLLSIZEGRIPRIGHT},
      {S::GetElementDetails(twSmallCloseButtonNormal), DFC_CAPTION, DFCS_CAPTIONCLOSE},
  };
  for (const TCase& c : cases) {
    // A new pair of images for each case keeps the drawing of one case out of the comparison of
    // the next.
    TPixelImage element(13, 13), control(13, 13);
    EXPECT_TRUE(StyleServices()->DrawElement(&element.DC, c.Details, Rect(0, 0, 13, 13)));
    DrawFrameControl(&control.DC, Rect(0, 0, 13, 13), c.Type, c.State);
    EXPECT_TRUE(SameImage(element.Surface, control.Surface)) << rtl::StringToUtf8(ElementName(c.Details));
  }
}

// The ridges run diagonally around the top right corner, so a pixel's colour follows from its
// distance (16 - x) + y. Distance 0 at (16, 0) is face, distance 1 at both (15, 0) and (16, 1) is
// shadow, and distance 3 at (13, 0) is highlight. Pixel (15, 16), far down at the bottom, is plain
// face.
TEST_F(Style, ClassicSizeBoxAtTheTopMirrorsTheRidgesDownwards) {
  TPixelImage image(17, 17);
  StyleServices()->DrawElement(&image.DC, TCustomStyleServices::GetElementDetails(tsSizeBoxTopRightAlign),
                               Rect(0, 0, 17, 17));
  const COLORREF face = ClassicSystemColor(COLOR_BTNFACE), shadow = ClassicSystemColor(COLOR_BTNSHADOW);
  EXPECT_EQ(image.At(16, 0), face);
  EXPECT_EQ(image.At(15, 0), shadow);
  EXPECT_EQ(image.At(16, 1), shadow);
  EXPECT_EQ(image.At(13, 0), ClassicSystemColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(image.At(15, 16), face);
}

TEST_F(Style, DrawElementKeepsInsideTheClipRectangle) {
  TPixelImage image(20, 20);
  const auto cell = TCustomStyleServices::GetElementDetails(tgCellSelected);
  const TRect clip = Rect(0, 0, 10, 20);
  // The element is asked to cover all 20 columns while the clip ends at 10. The right edge is
  // exclusive, so column 9 is painted and column 10 stays white.
  StyleServices()->DrawElement(&image.DC, cell, Rect(0, 0, 20, 20), &clip);
  EXPECT_EQ(image.At(9, 5), ClassicSystemColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(image.At(10, 5), 0xFFFFFFu);
  EXPECT_FALSE(image.DC.HasClip()) << "the context's clip is put back";
}

// Asks the classic style about geometry with a null device context, which these queries accept.
TEST_F(Style, ElementGeometryQueries) {
  TCustomStyleServices* s = StyleServices();
  TRect content;
  EXPECT_TRUE(s->GetElementContentRect(nullptr, s->GetElementDetails(tbPushButtonNormal), Rect(0, 0, 75, 25), content));
  // The push button's border takes two pixels from each side: 75 by 25 becomes 2 to 73 across and
  // 2 to 23 down. A grid cell has no border, so its content is the whole rectangle.
  EXPECT_EQ(content, Rect(2, 2, 73, 23));
  EXPECT_TRUE(s->GetElementContentRect(nullptr, s->GetElementDetails(tgCellNormal), Rect(0, 0, 75, 25), content));
  EXPECT_EQ(content, Rect(0, 0, 75, 25));
  TSize size;
  EXPECT_TRUE(s->GetElementSize(nullptr, s->GetElementDetails(tbCheckBoxCheckedHot), esActual, size));
  EXPECT_EQ(size, Size(13, 13));
  EXPECT_TRUE(s->GetElementSize(nullptr, s->GetElementDetails(ttGlyphOpened), esActual, size));
  EXPECT_EQ(size, Size(9, 9));
  // A grid cell has no size of its own, it fills what it is given, so the query returns false.
  EXPECT_FALSE(s->GetElementSize(nullptr, s->GetElementDetails(tgCellNormal), esActual, size));
  // Check boxes and tree glyphs leave part of their rectangle uncovered, and what lies behind must
  // be painted first. A push button covers all of it.
  EXPECT_TRUE(s->HasTransparentParts(s->GetElementDetails(tbCheckBoxUncheckedNormal)));
  EXPECT_TRUE(s->HasTransparentParts(s->GetElementDetails(ttGlyphClosed)));
  EXPECT_FALSE(s->HasTransparentParts(s->GetElementDetails(tbPushButtonNormal)));
}

// Checks that the colours the themed style reports are the ones it paints, by asking for them
// first and then looking for them in the drawn pixels.
TEST_F(Style, ThemedStyleIsEnabledButNotCustomAndReportsWhatItDraws) {
  TStyleManager::SetActiveStyle(std::make_shared<TThemedStyleServices>());
  TCustomStyleServices* s = StyleServices();
  EXPECT_TRUE(s->Enabled());
  EXPECT_FALSE(TStyleManager::IsCustomStyleActive());
  EXPECT_TRUE(s->ListViewThemingAvailable());

  const auto button = s->GetElementDetails(tbPushButtonHot);
  TColor fill = clNone, border = clNone, text = clNone;
  // These are fatal checks because the pixel comparisons below use the colours; going on without
  // them would compare against clNone.
  ASSERT_TRUE(s->GetElementColor(button, ecFillColor, fill));
  ASSERT_TRUE(s->GetElementColor(button, ecBorderColor, border));
  ASSERT_TRUE(s->GetElementColor(button, ecTextColor, text));
  TPixelImage image(40, 20);
  s->DrawElement(&image.DC, button, Rect(0, 0, 40, 20));
  // Opposite corners are checked: the border starts at (0, 0) and ends at (39, 19), the last pixel
  // inside the exclusive right and bottom edges.
  EXPECT_EQ(image.At(0, 0), static_cast<COLORREF>(border));
  EXPECT_EQ(image.At(39, 19), static_cast<COLORREF>(border));
  EXPECT_EQ(image.At(20, 10), static_cast<COLORREF>(fill));
  EXPECT_EQ(text, clBlack);

  // The tool bar's plain button has no fill of its own; its text colour may be clNone
  // for elements without text (the separator).
  EXPECT_FALSE(s->GetElementColor(s->GetElementDetails(ttbButtonNormal), ecFillColor, fill));
  EXPECT_TRUE(s->GetElementColor(s->GetElementDetails(ttbSeparatorNormal), ecTextColor, text));
  EXPECT_EQ(text, clNone);
  TColor g1, g2;
  EXPECT_TRUE(s->GetElementColor(s->GetElementDetails(tgGradientFixedCellNormal), ecGradientColor1, g1));
  EXPECT_TRUE(s->GetElementColor(s->GetElementDetails(tgGradientFixedCellNormal), ecGradientColor2, g2));
  // The two ends differ, so the fixed cell really shows a gradient and not a flat colour.
  EXPECT_NE(g1, g2);
}

TEST_F(Style, SelectedListItemIsDrawnThemedAndRecordedByTheTestStyle) {
  const auto item = TCustomStyleServices::GetElementDetails(tlListItemSelected);
  EXPECT_EQ(item.Element, teListView);

  TStyleManager::SetActiveStyle(std::make_shared<TThemedStyleServices>());
  TColor fill = clNone, border = clNone;
  ASSERT_TRUE(StyleServices()->GetElementColor(item, ecFillColor, fill));
  ASSERT_TRUE(StyleServices()->GetElementColor(item, ecBorderColor, border));
  // If fill and border were equal, the corner and centre checks below could not tell them apart.
  EXPECT_NE(fill, border);
  TPixelImage themed(30, 20);
  EXPECT_TRUE(StyleServices()->DrawElement(&themed.DC, item, Rect(0, 0, 30, 20)));
  EXPECT_EQ(themed.At(0, 0), static_cast<COLORREF>(border));
  EXPECT_EQ(themed.At(15, 10), static_cast<COLORREF>(fill));

  UseTestStyle();
  TPixelImage recorded(30, 20);
  TDrawLog log;
  recorded.DC.SetRecorder(&log);
  // The rectangle is set in from the image's edges, so the record must hold the rectangle passed
  // in and not the size of the surface.
  EXPECT_TRUE(StyleServices()->DrawElement(&recorded.DC, item, Rect(2, 3, 28, 17)));
  const auto elements = log.OfKind(dkElement);
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].Name, u"tlListItemSelected");
  EXPECT_EQ(elements[0].Rect, Rect(2, 3, 28, 17));
}

// Draws a strip of button and spin elements twice on separate surfaces and expects identical
// bytes, then samples three check boxes from the first strip.
TEST_F(Style, ThemedCheckBoxStatesDifferAndDrawingIsDeterministic) {
  TStyleManager::SetActiveStyle(std::make_shared<TThemedStyleServices>());
  auto draw = [](TSurface& Surface) {
    TDeviceContext dc(&Surface);
    int x = 0;
    // Walks the enumerators as integers, one 17-pixel cell each, so it relies on their being
    // consecutive. The cell numbers used further down depend on that order as well.
    for (int e = tbPushButtonNormal; e <= tbCheckBoxMixedDisabled; ++e) {
      StyleServices()->DrawElement(&dc, TCustomStyleServices::GetElementDetails(static_cast<TThemedButton>(e)),
                                   Bounds(x, 0, 17, 17));
      x += 17;
    }
    for (int e = tsUpNormal; e <= tsDownDisabled; ++e) {
      StyleServices()->DrawElement(&dc, TCustomStyleServices::GetElementDetails(static_cast<TThemedSpin>(e)),
                                   Bounds(x, 0, 17, 17));
      x += 17;
    }
  };
  // Room for 25 cells. A new enumerator inside either range needs a wider strip and moves the
  // cells after it.
  TSurface first(17 * 25, 17), second(17 * 25, 17);
  draw(first);
  draw(second);
  EXPECT_TRUE(SameImage(first, second));
  // Unchecked, checked and mixed boxes (normal) at their centres: the mark or square shows.
  const int unchecked = 5 * 17, checked = 9 * 17, mixed = 13 * 17;
  // The normal states of the three kinds sit in cells 5, 9 and 13, four states apart. That puts
  // the sampled columns at 85 + 8 = 93, 153 + 7 = 160 and 221 + 8 = 229.
  EXPECT_EQ(first.Pixel(unchecked + 8, 8), 0xFFFFFFu);
  EXPECT_EQ(first.Pixel(checked + 7, 11), 0x000000u) << "the check mark's lowest pixel";
  EXPECT_EQ(first.Pixel(mixed + 8, 8), 0x000000u);
}

TEST_F(Style, ThemeHandlesAnswerThroughTheActiveStyle) {
  EXPECT_EQ(OpenThemeData(nullptr, u"Header"), nullptr) << "no themes while the classic style is active";
  TStyleManager::SetActiveStyle(std::make_shared<TThemedStyleServices>());
  HTHEME tree = OpenThemeData(nullptr, u"Explorer::Treeview");
  ASSERT_NE(tree, nullptr);
  // The same handle comes back although the application prefix is gone and the case differs:
  // neither matters for finding the class.
  EXPECT_EQ(OpenThemeData(nullptr, u"treeview"), tree);
  EXPECT_EQ(OpenThemeData(nullptr, u"NoSuchClass"), nullptr);
  // In a list separated by semicolons, unknown names are passed over and the first known class
  // gives the handle.
  EXPECT_EQ(OpenThemeData(nullptr, u"NoSuchClass;Header"), StyleThemeHandle(teHeader));

  COLORREF color = 0;
  EXPECT_EQ(GetThemeColor(StyleThemeHandle(teHeader), HP_HEADERITEM, HIS_NORMAL, TMT_EDGEFILLCOLOR, color), S_OK);
  EXPECT_EQ(color, 0xB8C7CBu);
  // A part the header does not have gives E_FAIL rather than a default colour.
  EXPECT_EQ(GetThemeColor(StyleThemeHandle(teHeader), 99, 1, TMT_EDGEFILLCOLOR, color), E_FAIL);

  TSize size;
  EXPECT_EQ(GetThemePartSize(tree, nullptr, TVP_GLYPH, GLPS_OPENED, nullptr, TS_TRUE, size), S_OK);
  EXPECT_EQ(size, Size(9, 9));
  TPixelImage image(18, 18);
  TDrawLog log;
  image.DC.SetRecorder(&log);
  // Drawing by handle, part and state ends up in the active style's element drawing, so the
  // context's recorder sees it under the element's name.
  EXPECT_EQ(DrawThemeBackground(tree, &image.DC, TVP_GLYPH, GLPS_CLOSED, Rect(0, 0, 18, 18), nullptr), S_OK);
  ASSERT_EQ(log.OfKind(dkElement).size(), 1u);
  EXPECT_EQ(log.OfKind(dkElement)[0].Name, u"ttGlyphClosed");
  EXPECT_EQ(CloseThemeData(tree), S_OK);
}

TEST_F(Style, ParentBackgroundUsesTheInstalledPainterElseTheFace) {
  TPixelImage image(10, 10);
  const TRect r = Rect(0, 0, 5, 5);
  // With no painter installed, the given rectangle is filled with the face colour. Pixel (6, 6)
  // lies outside it and stays white.
  EXPECT_TRUE(DrawParentBackground(nullptr, &image.DC, nullptr, false, &r));
  EXPECT_EQ(image.At(2, 2), ClassicSystemColor(COLOR_BTNFACE));
  EXPECT_EQ(image.At(6, 6), 0xFFFFFFu);
  const auto button = TCustomStyleServices::GetElementDetails(tbPushButtonNormal);
  EXPECT_FALSE(DrawParentBackground(nullptr, &image.DC, &button, true, &r)) << "the button covers its rectangle";

  int calls = 0;
  // Serves only as a recognisable address to be passed through to the painter, which compares it
  // and does not read it as a window.
  void* window = &calls;
  SetParentBackgroundPainter([&](void* Window, HDC, const TRect*) {
    EXPECT_EQ(Window, window);
    ++calls;
    return true;
  });
  EXPECT_TRUE(DrawParentBackground(window, &image.DC, nullptr, false, &r));
  EXPECT_EQ(calls, 1);
  // The painter holds references to this test's locals and the fixture resets only the style, so
  // it has to be removed before the test returns.
  SetParentBackgroundPainter(nullptr);
}

TEST_F(Style, StyleHookPairsAreKeptOnceAndRemovedByPair) {
  using TPair = std::pair<const rtl::TClass*, const rtl::TClass*>;
  const rtl::TClass* control = TScrollBoxStyleHook::StaticClass();  // any class serves as the control's
  // Fetches the list anew on each call, so it sees the latest changes, and counts matches instead
  // of just finding one, so a pair kept twice would show as 2.
  const auto present = [](const TPair& Pair) {
    const auto hooks = TStyleManager::StyleHooks();
    return std::count(hooks.begin(), hooks.end(), Pair);
  };
  // Both pairs share the control class and differ only in the hook, which shows that the hook is
  // part of what identifies an entry.
  const TPair scrolling{control, TScrollingStyleHook::StaticClass()};
  const TPair plain{control, TStyleHook::StaticClass()};
  TStyleManager::RegisterStyleHook(scrolling.first, scrolling.second);
  TStyleManager::RegisterStyleHook(scrolling.first, scrolling.second);
  TStyleManager::RegisterStyleHook(plain.first, plain.second);
  EXPECT_EQ(present(scrolling), 1) << "registering again keeps one pair";
  EXPECT_EQ(present(plain), 1) << "another hook for the same class is a pair of its own";

  TStyleManager::UnRegisterStyleHook(scrolling.first, scrolling.second);
  EXPECT_EQ(present(scrolling), 0);
  EXPECT_EQ(present(plain), 1) << "only the named pair goes";
  TStyleManager::UnRegisterStyleHook(plain.first, plain.second);
  // The second call finds nothing to remove. By now both pairs are gone, so no later test meets
  // them.
  TStyleManager::UnRegisterStyleHook(plain.first, plain.second);
  EXPECT_EQ(present(plain), 0) << "unregistering what is not there does nothing";
}

}  // namespace
}  // namespace gfx
