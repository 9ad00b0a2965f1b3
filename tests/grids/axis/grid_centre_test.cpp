// The grid centre: which default action an edit button takes by column kind, the text
// action's drop-down form and memo editor (which must not write a read-only column), the
// picture action's menu and picture editor, the column's system menu, and the unit's
// start-up and shut-down of the centre and the cursors.

#include "grids/axis/grid_centre.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/tools/images/graphic_providers.h"
#include "components/tools/editors/memo_edit_form.h"
#include "components/tools/editors/memo_edit_form_hook.h"
#include "components/tools/editors/picture_edit_form_hook.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/scope.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/clipboard.h"
#include "platform/win/cursor.h"
#include "platform/win/headless/headless.h"
#include "tests/grids/axis/axis_grid_fixture.h"

using rtl::String;
using rtl::Variant;
using namespace vd;
using vd_test::TTestAxisBarsVd;
using vd_test::TTestAxisBarVd;
using vd_test::TTestAxisGridVd;

namespace {

// A bar that can hide its popup menu: with NoMenu set, GetPopupMenu answers null even though a
// menu is still assigned. RTL_CLASS supplies the StaticClass that the grid below passes to its
// collection.
class TCentreBarVd : public TTestAxisBarVd {
  RTL_CLASS(TCentreBarVd, TTestAxisBarVd)
 public:
  explicit TCentreBarVd(rtl::TCollection* Collection) : TTestAxisBarVd(Collection) {}
  ui::TPopupMenu* GetPopupMenu() override { return NoMenu ? nullptr : TTestAxisBarVd::GetPopupMenu(); }
  bool NoMenu = false;
};

class TCentreGridVd : public TTestAxisGridVd {
 public:
  explicit TCentreGridVd(rtl::TComponent* AOwner) : TTestAxisGridVd(AOwner) {}
  // The collection creates its bars from the class given here, so each one is a TCentreBarVd. The
  // static_cast in Add relies on that; with another class here the cast would be invalid.
  TGridAxisBarsVd* CreateAxisBars() override {
    return rtl::Create<TTestAxisBarsVd>(this, TCentreBarVd::StaticClass());
  }
  TCentreBarVd* Add(const String& FieldName) { return static_cast<TCentreBarVd*>(AddBar(FieldName)); }
};

// Records where it was asked to pop up instead of showing, so a press returns at once. The start
// value of -1, -1 means it has not been asked.
class TCentreNotingMenu : public ui::TPopupMenu {
 public:
  using ui::TPopupMenu::TPopupMenu;
  ui::TPoint At{-1, -1};
  void Popup(int X, int Y) override { At = {X, Y}; }
};

// What the memo and picture hooks of a test are told and answer.
struct TCentreHookState {
  bool Answer = true;
  bool ReadOnly = false;
  String Seen;
  int Calls = 0;
};
// Global because the hooks below are plain functions and have no object to keep state in. The
// fixture's constructor resets it, so no test sees the calls of the one before.
TCentreHookState CentreHook;

// The incoming text is noted before it is overwritten. Text becomes "edited" even when the answer
// is false, so a declined edit shows whether the caller drops the changed text.
bool CentreMemoHook(String& Text, const gfx::TRect&, bool ReadOnly) {
  ++CentreHook.Calls;
  CentreHook.Seen = Text;
  CentreHook.ReadOnly = ReadOnly;
  Text = u"edited";
  return CentreHook.Answer;
}

// The bitmap is sized 3 by 2 whatever the answer, so a declined picture that still reached the
// field would be noticed.
bool CentrePictureHook(gfx::TPicture* Picture) {
  ++CentreHook.Calls;
  Picture->Bitmap()->SetSize(3, 2);
  return CentreHook.Answer;
}

// a Integer 1, s String "one", m Memo "memo", pic Graphic (Null), on a shown form.
class GridCentre : public ::testing::Test {
 protected:
  GridCentre() {
    CentreHook = {};
    DataSet->FieldDefs()->Add(u"a", db::ftInteger);
    DataSet->FieldDefs()->Add(u"s", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"m", db::ftMemo);
    DataSet->FieldDefs()->Add(u"pic", db::ftGraphic);
    DataSet->AddRecordData({Variant(1), Variant(String(u"one")), Variant(String(u"memo")), Variant::Null()});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Form->SetBounds(0, 0, 500, 300);
    Grid = rtl::Create<TCentreGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetDrawGraphicData(true);
    Grid->SetDataSource(Source.get());
    Grid->AxisBars()->Clear();
    A = Grid->Add(u"a");
    S = Grid->Add(u"s");
    M = Grid->Add(u"m");
    Pic = Grid->Add(u"pic");
    Control = rtl::Create<TEditButtonControlVd>(Form.get());
    Control->SetParent(Form.get());
    Control->SetBounds(420, 20, 16, 18);
    Form->Show();
    H.Pump();
  }
  // The hooks are shared by the whole program, so the values saved at construction go back even if
  // a test fails halfway; otherwise later tests would get these fakes in place of the editors.
  ~GridCentre() override {
    EditMemoHookVd = SavedMemoHook;
    EditPictureHookVd = SavedPictureHook;
  }
  // The default action of Bar's main button as the grid hands it to the centre.
  bool Act(TAxisBarVd* Bar, TEditButtonStyleVd Style, bool IsMouseDown, gfx::TRect Rect = {}) {
    // The style stays on the bar's button after the call, so each call states the one it needs.
    // Handled starts false, so a true result can only come from the action itself.
    Bar->EditButton()->SetStyle(Style);
    bool handled = false;
    Grid->EditButtonDefaultAction(nullptr, nullptr, Bar->EditButton(), Control, Rect, Bar, IsMouseDown, handled);
    return handled;
  }

  // Declared first, so the window system is up before the form is made and is destroyed only after
  // the form, the source and the dataset, which go in reverse order.
  win::headless::THeadless H;
  TEditMemoHookVd SavedMemoHook = EditMemoHookVd;
  TEditPictureHookVd SavedPictureHook = EditPictureHookVd;
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  // Raw pointers to objects owned elsewhere: the form owns the grid and the button control, and
  // the grid's collection holds the bars.
  TCentreGridVd* Grid = nullptr;
  TCentreBarVd *A = nullptr, *S = nullptr, *M = nullptr, *Pic = nullptr;
  TEditButtonControlVd* Control = nullptr;
};

// Notes which of the two actions it was asked for.
class TDispatchCentre : public TDBAxisGridVdCenter {
 public:
  // Neither override calls the base class or touches Handled, so no editor or menu opens and Taken
  // alone tells which way the dispatch went.
  void EditButtonDefaultActionForImage(TCustomDBAxisGridVd*, TAxisBarVd*, ui::TWinControl*, TEditButtonVd*,
                                       TEditButtonControlVd*, bool, bool&) override {
    Taken = "image";
  }
  void EditButtonDefaultActionText(TCustomDBAxisGridVd*, TAxisBarVd*, ui::TWinControl*, TInCellPlaceBoxVd*,
                                   TEditButtonVd*, TEditButtonControlVd*, const gfx::TRect&, bool, bool&) override {
    Taken = "text";
  }
  std::string Taken;
};

TEST_F(GridCentre, TheActionFollowsTheColumnKind) {
  auto* centre = rtl::Create<TDispatchCentre>();
  TDBAxisGridVdCenter* previous = SetAxisGridCenterVd(centre);
  // SetAxisGridCenterVd returns the centre it replaces. The guard uses that twice over: it puts
  // the previous centre back and frees the dispatching one it gets in return.
  rtl::ScopeExit restore([&] { rtl::Free(SetAxisGridCenterVd(previous)); });
  auto taken = [&](TAxisBarVd* Bar) {
    // Reset before each press, so a column that reaches neither override reads "nothing" and not
    // the answer of the column before.
    centre->Taken = "nothing";
    Act(Bar, ebsEllipsisVd, false);
    return centre->Taken;
  };
  EXPECT_EQ(taken(Pic), "image");
  EXPECT_EQ(taken(S), "text");
  EXPECT_EQ(taken(M), "text");
  EXPECT_EQ(taken(A), "nothing");
  // The settings add up from here on: the picture column stays in text editing and the string
  // column keeps its pick list to the end of the test.
  Pic->SetTextEditing(true);
  EXPECT_EQ(taken(Pic), "nothing") << "a picture edited as text is not a common column";
  S->PickList()->Add(u"one");
  EXPECT_EQ(taken(S), "nothing") << "a pick list is not a common column";
}

TEST_F(GridCentre, ADropDownPressOpensTheColumnsFormUnderTheRectangle) {
  EXPECT_FALSE(Act(S, ebsDropDownVd, false)) << "the click does nothing";
  // The rectangle must come back unchanged from the call parameters below. Act passes no edit
  // control, which is why GetEditControl is expected to be null while the button control is known.
  EXPECT_TRUE(Act(S, ebsDropDownVd, true, gfx::TRect{10, 10, 100, 30}));
  TMemoEditWinVd* memo = TMemoEditWinVd::GlobalRef();
  EXPECT_TRUE(memo->Visible());
  TDropDownFormCallParamsVd* params = S->EditButton()->DropDownFormParams();
  EXPECT_EQ(params->GetField(), S->Field());
  EXPECT_EQ(params->GetEditControl(), nullptr);
  EXPECT_EQ(params->GetEditButtonControl(), Control);
  EXPECT_EQ(params->GetEditControlScreenRect(), (gfx::TRect{10, 10, 100, 30}));
  // Cancelling must leave the field at "one". The messages are pumped before visibility is
  // checked, so that the form has had the chance to close.
  memo->sbCancelClick(nullptr);
  H.Pump();
  EXPECT_FALSE(memo->Visible());
  EXPECT_EQ(S->Field()->AsString(), u"one");
}

// Handled, the dataset's edit state and the grid's UpdateData call must agree: all three happen
// only when the hook accepts and the column is writable. The hook runs in each case, since a
// read-only column may still be viewed.
TEST_F(GridCentre, TheMemoEllipsisWritesOnlyWhatTheColumnMayChange) {
  EditMemoHookVd = &CentreMemoHook;
  struct Case {
    const char* Name;
    bool ReadOnlyBar;
    bool Answer;
    const char16_t* Text;
    bool Handled;
  };
  const Case cases[] = {
      {"accepted", false, true, u"edited", true},
      {"declined", false, false, u"one", false},
      {"accepted on a read-only column", true, true, u"one", false},
  };
  for (const Case& c : cases) {
    // Drops the edit the case before may have left open. After the accepted case the field holds
    // "edited" in an unposted record, and Cancel brings back the "one" that the next case expects
    // the hook to see.
    DataSet->Cancel();
    S->SetReadOnly(c.ReadOnlyBar);
    CentreHook.Answer = c.Answer;
    Grid->Log.clear();
    // Logging is on only around the action, so an UpdateData found in the log was caused by it and
    // not by the setup.
    Grid->Logging = true;
    EXPECT_EQ(Act(S, ebsEllipsisVd, false), c.Handled) << c.Name;
    Grid->Logging = false;
    EXPECT_EQ(CentreHook.Seen, u"one") << c.Name;
    EXPECT_EQ(CentreHook.ReadOnly, c.ReadOnlyBar) << c.Name;
    EXPECT_EQ(S->Field()->AsString(), c.Text) << c.Name;
    EXPECT_EQ(DataSet->State() == db::dsEdit, c.Handled) << c.Name;
    const bool updated = std::find(Grid->Log.begin(), Grid->Log.end(), "UpdateData") != Grid->Log.end();
    EXPECT_EQ(updated, c.Handled) << c.Name;
  }
  CentreHook.Calls = 0;
  EXPECT_FALSE(Act(S, ebsEllipsisVd, true)) << "the press of an ellipsis does nothing";
  EXPECT_EQ(CentreHook.Calls, 0);
}

TEST_F(GridCentre, TheRealMemoEditorEditsTheCell) {
  TMemoEditWinVd* memo = TMemoEditWinVd::GlobalRef();
  // Queued before the action because Act does not return until the editor is closed. The idle step
  // adds a line and then clicks the middle of the OK button, in the coordinates of the panel that
  // holds it.
  H.OnIdle([&] {
    memo->Memo1->Lines()->Add(u"more");
    H.Click(memo->Panel1->Handle(), ui::TPoint{memo->sbOk->Left() + memo->sbOk->Width() / 2,
                                               memo->sbOk->Top() + memo->sbOk->Height() / 2});
  });
  EXPECT_TRUE(Act(S, ebsEllipsisVd, false));
  // The two lines are joined by a single line break, and none is added at the end.
  EXPECT_EQ(S->Field()->AsString(), u"one\r\nmore");
}

TEST_F(GridCentre, APicturePressPopsTheColumnsMenuUnderTheButton) {
  auto* menu = rtl::Create<TCentreNotingMenu>(Form.get());
  Pic->SetPopupMenu(menu);
  EXPECT_TRUE(Act(Pic, ebsDropDownVd, true));
  // With the menu's default alignment it opens at the button's lower left corner; with paRight,
  // below, at the lower right. The control is 16 by 18, so the client points are (0, 18) and (16,
  // 18), turned into screen coordinates.
  EXPECT_EQ(menu->At, Control->ClientToScreen({0, Control->Height()}));
  EXPECT_EQ(menu->PopupComponent(), Grid);
  menu->SetAlignment(ui::paRight);
  EXPECT_TRUE(Act(Pic, ebsAltDropDownVd, true));
  EXPECT_EQ(menu->At, Control->ClientToScreen({Control->Width(), Control->Height()}));
  EXPECT_FALSE(Act(Pic, ebsDropDownVd, false)) << "the click does nothing";
  // The menu is still assigned to the column, but the bar now answers null for it, so the press
  // finds nothing to open and must report itself unhandled.
  Pic->NoMenu = true;
  EXPECT_FALSE(Act(Pic, ebsDropDownVd, true)) << "no menu: not handled";
}

TEST_F(GridCentre, ThePictureEditorsAcceptedPictureGoesIntoTheField) {
  EditPictureHookVd = &CentrePictureHook;
  // The declined round comes first, while the field is still Null and the dataset is browsing, so
  // any write or a needless switch to editing would show.
  CentreHook.Answer = false;
  EXPECT_FALSE(Act(Pic, ebsEllipsisVd, false));
  EXPECT_EQ(CentreHook.Calls, 1);
  EXPECT_TRUE(Pic->Field()->IsNull());
  EXPECT_EQ(DataSet->State(), db::dsBrowse);

  CentreHook.Answer = true;
  // Handled stays false even though the picture was accepted, so the result of the action has to
  // be read from the dataset's state and the field.
  EXPECT_FALSE(Act(Pic, ebsEllipsisVd, false)) << "the picture action leaves Handled alone";
  EXPECT_EQ(DataSet->State(), db::dsEdit);
  ASSERT_FALSE(Pic->Field()->IsNull());
  rtl::Owned<gfx::TPicture> back(rtl::Create<gfx::TPicture>());
  // Reads the picture back out of the field, so the 3 by 2 size proves that the hook's bitmap was
  // stored and can be loaded again.
  LoadPictureFromFieldVd(Pic->Field(), back.get());
  EXPECT_EQ(back->Width(), 3);
  EXPECT_EQ(back->Height(), 2);
}

TEST_F(GridCentre, TheSystemMenuOffersWhatTheColumnAndClipboardAllow) {
  // Joins the captions with "|" so one comparison covers both content and order. An item of
  // another class, bound to another bar or not owned by the menu turns the whole answer into
  // "foreign item", which matches no expectation.
  auto captions = [&](TAxisBarVd* Bar) {
    std::string text;
    ui::TPopupMenu* menu = Bar->GetSystemPopupMenu();
    for (int i = 0; i < menu->Items()->Count(); ++i) {
      auto* item = dynamic_cast<TAxisBarVdMenuItem*>(menu->Items()->Items(i));
      if (item == nullptr || item->AxisBar != Bar || item->Owner() != menu) return std::string("foreign item");
      text += (i > 0 ? "|" : "") + rtl::StringToUtf8(item->Caption());
    }
    return text;
  };
  // The clipboard is shared, so it is emptied first; the missing Paste in the next line depends on
  // it. Once a bitmap is there, Paste appears for the string column as well as for the picture.
  ui::Clipboard()->Clear();
  EXPECT_EQ(captions(S), "Cut|Copy|Delete|-|Load...|Save...");
  rtl::Owned<gfx::TBitmap> bitmap(rtl::Create<gfx::TBitmap>());
  bitmap->SetSize(2, 2);
  ui::Clipboard()->Assign(bitmap.get());
  EXPECT_EQ(captions(S), "Cut|Copy|Paste|Delete|-|Load...|Save...");
  EXPECT_EQ(captions(Pic), "Cut|Copy|Paste|Delete|-|Load...") << "a Null value cannot be saved";
  // Read-only on the column or on the grid gives the same short menu: Cut, Paste, Delete and Load
  // go, although the bitmap is still on the clipboard, while Copy and Save remain.
  S->SetReadOnly(true);
  EXPECT_EQ(captions(S), "Copy|-|Save...");
  S->SetReadOnly(false);
  Grid->SetReadOnly(true);
  EXPECT_EQ(captions(S), "Copy|-|Save...");
  Grid->SetReadOnly(false);
  // A bar without a field name has nothing to load, save or change, so only Copy and the separator
  // are left.
  TCentreBarVd* unbound = Grid->Add(u"");
  EXPECT_EQ(captions(unbound), "Copy|-");

  // The items act on their bar.
  ui::TPopupMenu* menu = S->GetSystemPopupMenu();
  menu->Items()->Find(u"Delete")->Click();
  EXPECT_TRUE(S->Field()->IsNull());
}

// This test does not use the fixture, because it has to stop and start the unit itself, both
// without a window system and with one.
TEST(GridCentreUnit, StartUpMakesTheCentreAndCursorsOnceAndShutDownFreesThem) {
  ASSERT_NE(GetAxisGridCenterVd(), nullptr);
  // Made here if no earlier test needed it, so that the shut-down has an object to free and the
  // null check after it means something.
  if (SharedColCellParamsVd == nullptr) SharedColCellParamsVd = rtl::Create<TAxisColCellParamsVd>();
  // The test executable started the unit before any window system existed: no cursors.
  FinalizeGridCentreVd();
  EXPECT_EQ(GetAxisGridCenterVd(), nullptr);
  EXPECT_EQ(SharedColCellParamsVd, nullptr);
  // Started again once the window system is gone, as the other tests found it.
  rtl::ScopeExit restart([] { InitGridCentreVd(); });

  win::headless::THeadless H;
  // Both ends, whatever fails below.
  rtl::ScopeExit end([] {
    // Guards run in reverse order: these ends come first, then the window system goes, then the
    // restart above runs. After a full run both starts below have already been ended, so the two
    // calls here are surplus and must do no harm.
    FinalizeGridCentreVd();
    FinalizeGridCentreVd();
  });
  InitGridCentreVd();
  TDBAxisGridVdCenter* centre = GetAxisGridCenterVd();
  ASSERT_NE(centre, nullptr);
  const int down = AxisGridDownCursorVd();
  const int right = AxisGridRightCursorVd();
  const int left = AxisGridLeftCursorVd();
  // With a window system present the cursors get real slots, three in a row for down, right and
  // left. Zero means no cursor, as the last line of the test checks.
  ASSERT_GT(down, 0);
  EXPECT_EQ(right, down + 1);
  EXPECT_EQ(left, right + 1);
  // Each arrow points its way: ink at its tip, which is its hot spot.
  struct Tip {
    int Slot, X, Y;
  };
  // Slots and tip points for 3 arrows: down ends at (7, 14), right at (14, 7) and left at (1, 7).
  // The pixel there must be opaque black and the hot spot must be the same point.
  for (const Tip& tip : {Tip{down, 7, 14}, Tip{right, 14, 7}, Tip{left, 1, 7}}) {
    win::TPoint hot;
    auto image = win::CursorImage(ui::Screen()->Cursors(tip.Slot), &hot);
    ASSERT_NE(image, nullptr) << tip.Slot;
    EXPECT_EQ(image->PixelARGB(tip.X, tip.Y), 0xFF000000u) << tip.Slot;
    EXPECT_EQ(hot, (win::TPoint{tip.X, tip.Y})) << tip.Slot;
  }
  // Starts are counted: this second one keeps the same centre and slots, and it then takes two
  // ends before anything is freed.
  InitGridCentreVd();
  EXPECT_EQ(GetAxisGridCenterVd(), centre) << "a second start does nothing";
  EXPECT_EQ(AxisGridLeftCursorVd(), left);
  FinalizeGridCentreVd();
  EXPECT_EQ(GetAxisGridCenterVd(), centre) << "nor its first end";

  // The handle is taken before the last end, because afterwards the slot answers with the default
  // cursor and the destroyed one could no longer be asked about.
  const win::HCURSOR downCursor = ui::Screen()->Cursors(down);
  FinalizeGridCentreVd();
  EXPECT_EQ(GetAxisGridCenterVd(), nullptr);
  EXPECT_EQ(win::CursorImage(downCursor), nullptr) << "the cursor is destroyed";
  EXPECT_EQ(ui::Screen()->Cursors(down), ui::Screen()->Cursors(ui::crDefault)) << "and its slot free again";
  EXPECT_EQ(AxisGridDownCursorVd(), 0);
}

}  // namespace
