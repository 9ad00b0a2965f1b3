// The date-time editor as the options window uses it: unbound, "HH:NN", an up/down button.
#include "components/edit/date_time/date_time_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/format_settings.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/scope.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "tests/components/streamed_text.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using rtl::String;
using rtl::Variant;
using vd::TDBDateTimeEditVd;

// Makes the wheel handlers callable from the tests, so that they can be given modifier keys
// directly.
class TProbeDateTimeEdit : public TDBDateTimeEditVd {
 public:
  using TDBDateTimeEditVd::TDBDateTimeEditVd;
  using TDBDateTimeEditVd::DoMouseWheelDown;
  using TDBDateTimeEditVd::DoMouseWheelUp;
  // A caption that changes without telling anyone, as a source's name may.
  String LabelText;
  // While LabelText is empty the editor's own caption is used, so tests that ignore the label see
  // the normal behaviour.
  String GetLabelCaption() override { return LabelText.empty() ? TDBDateTimeEditVd::GetLabelCaption() : LabelText; }
};

// A host grid's side of the in-place protocol that counts the keys it is given.
class TKeyCountingHolder : public ui::TCustomControl, public virtual vd::IInplaceEditHolderVd {
 public:
  explicit TKeyCountingHolder(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  // Counts key-down calls only; the press and key-up handlers leave it alone.
  int KeysSeen = 0;
  bool EditorCanModify(ui::TControl*) override { return true; }
  void GetEditorMouseDownInfo(ui::TPoint&, int&) override {}
  void EditorWndProc(ui::TControl*, ui::TMessage&) override {}
  // Leaves the key code as it came, so the editor still acts on the key after the holder has seen
  // it.
  void EditorKeyDown(ui::TControl*, win::WORD&, ui::TShiftState) override { ++KeysSeen; }
  void EditorKeyPress(ui::TControl*, char16_t&) override {}
  void EditorKeyUp(ui::TControl*, win::WORD&, ui::TShiftState) override {}
  void FocusEditorWindow(ui::TWinControl*) override {}
};

// An open table of one date-time field "At" with one record, behind a source.
struct TAtTable {
  explicit TAtTable(rtl::TDateTime Value) {
    // The field is defined before the record is added, because the record's values are given by
    // position and not by name.
    Table->FieldDefs()->Add(u"At", db::ftDateTime);
    Table->AddRecordData({Variant::FromDate(Value)});
    Source->SetDataSet(Table.get());
    Table->Open();
  }
  // Declared before Source and therefore destroyed after it, so the source does not outlive the
  // data set it points to.
  rtl::Owned<db::TMemoryDataSet> Table{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
};

class DateTimeEditTest : public TStdTest {
 protected:
  // The settings are shared by the whole process, so they are copied before the body changes them
  // and put back by the destructor.
  DateTimeEditTest() : Saved(rtl::FormatSettings()) {
    rtl::FormatSettings().TimeSeparator = u':';
    rtl::FormatSettings().DateSeparator = u'.';
    rtl::FormatSettings().ShortDateFormat = u"dd.MM.yyyy";
    rtl::FormatSettings().TwoDigitYearCenturyWindow = 50;
  }
  ~DateTimeEditTest() override { rtl::FormatSettings() = Saved; }

  TProbeDateTimeEdit* MakeTimeEdit() {
    auto* edit = Make<TProbeDateTimeEdit>(10, 40, 54, 21);
    // Setting a format explicitly makes the editor a custom kind, which the filing test further
    // down relies on.
    edit->SetEditFormat(u"HH:NN");
    edit->EditButton()->SetStyle(vd::ebsUpDownVd);
    edit->EditButton()->SetVisible(true);
    return edit;
  }
  // Focused, the caret at 1-based Pos with nothing selected.
  static void CaretAt(TProbeDateTimeEdit* Edit, int Pos) {
    // Focus comes first, so whatever selection it leaves is replaced by the two calls that follow.
    Edit->SetFocus();
    // SelStart counts from 0 and Pos from 1: the minutes of "07:00" are Pos 4 and SelStart 3.
    Edit->SetSelStart(Pos - 1);
    Edit->SetSelLength(0);
  }
  // Gives Null a readable word, so one string comparison covers both cases. Seconds are left out
  // and have to be checked separately where they matter.
  static String TimeText(const Variant& V) {
    return rtl::VarIsNull(V) ? String(u"Null") : rtl::FormatDateTime(u"yyyy-mm-dd hh:nn", V.AsDateTime());
  }

  rtl::TFormatSettings Saved;
};

TEST_F(DateTimeEditTest, ATimeValueIsStoredWithTheFirstDateOfTheCentury) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  EXPECT_EQ(edit->EditMask(), u"!99:99;1; ");
  EXPECT_EQ(edit->DateTimeFormat(), u"HH:NN");
  EXPECT_TRUE(rtl::VarIsNull(edit->Value()));
  EXPECT_TRUE(edit->IsEmpty());

  // A bare time brings no usable date of its own; as the store is still Null, the date part
  // becomes 1900-01-01.
  edit->SetValue(Variant::FromDate(rtl::EncodeTime(7, 0, 0, 0)));
  EXPECT_EQ(edit->Text(), u"07:00");
  EXPECT_EQ(TimeText(edit->Value()), u"1900-01-01 07:00");
  // A later value changes only hours and minutes of what is stored.
  edit->SetValue(Variant::FromDate(rtl::EncodeDateTime(2024, 5, 20, 18, 30, 0, 0)));
  EXPECT_EQ(TimeText(edit->Value()), u"1900-01-01 18:30");
  edit->SetValue(Variant::Null());
  EXPECT_TRUE(edit->IsEmpty());
  EXPECT_TRUE(rtl::VarIsNull(edit->Value()));
}

TEST_F(DateTimeEditTest, ABadFormatLeavesTheEditorAsItWas) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  edit->SetValue(Variant::FromDate(rtl::EncodeTime(7, 30, 0, 0)));
  // Taken before the failing calls, to show that the parsed positions survive along with the
  // strings.
  const vd::TDateTimeElementsMaskPosVd positions = edit->DateTimeMaskPos();
  // One format for each kind of failure: a wrong length, a repeated element and an element that is
  // too long.
  for (const char16_t* format : {u"YYY-MM-DD", u"DD.MM.DD", u"HHH"}) {
    // The error has to come before the editor takes over anything, otherwise format, mask and text
    // would no longer belong together.
    EXPECT_THROW(edit->SetEditFormat(format), rtl::Exception);
    EXPECT_EQ(edit->EditFormat(), u"HH:NN");
    EXPECT_EQ(edit->DateTimeFormat(), u"HH:NN");
    EXPECT_EQ(edit->EditMask(), u"!99:99;1; ");
    EXPECT_EQ(edit->DateTimeMaskPos(), positions);
    EXPECT_EQ(edit->Text(), u"07:30");
  }
  // A default kind with a bad locale would not get here: the kinds build good formats.
  edit->SetKind(vd::dtkTimeVd);
  // The time kind brings its own format with seconds, so the same stored value now shows as
  // 07:30:00.
  EXPECT_EQ(edit->EditMask(), u"!99:99:99;1; ");
  EXPECT_EQ(edit->Text(), u"07:30:00");
}

TEST_F(DateTimeEditTest, LeavingRepairsTheTypedTime) {
  // The digits are typed without the colon, which the mask supplies. In the second row 25 is
  // clamped to 23 and 70 to 59, and the repaired time is both shown and stored.
  const struct {
    const char16_t* Typed;
    const char16_t* Shown;
    const char16_t* Value;
  } rows[] = {
      {u"0730", u"07:30", u"1900-01-01 07:30"},
      {u"2570", u"23:59", u"1900-01-01 23:59"},
  };
  for (const auto& row : rows) {
    TProbeDateTimeEdit* edit = MakeTimeEdit();
    edit->SetFocus();
    edit->SelectAll();
    H.Type(row.Typed);
    // Does the work of leaving the editor: it repairs the text and stores the result, without the
    // focus having to move.
    edit->UpdateData();
    EXPECT_EQ(edit->Text(), row.Shown) << ::testing::PrintToString(String(row.Typed));
    EXPECT_EQ(TimeText(edit->Value()), row.Value);
    // Each row starts with a new editor, so nothing typed or stored by the row before can help it
    // pass.
    rtl::Free(edit);
  }
  // Only minutes typed: the hours become 00.
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  // Position 4 is the first digit of the minutes, so the hours stay blank while typing.
  CaretAt(edit, 4);
  H.Type(u"30");
  EXPECT_TRUE(rtl::VarIsNull(edit->Value()));  // half-typed reads Null
  edit->UpdateData();
  EXPECT_EQ(edit->Text(), u"00:30");
  // Cleared: Null and an empty text.
  edit->SelectAll();
  H.Press(win::VK_DELETE);
  edit->UpdateData();
  EXPECT_TRUE(rtl::VarIsNull(edit->Value()));
  EXPECT_TRUE(edit->IsEmpty());
}

TEST_F(DateTimeEditTest, TextThatIsNoTimeIsRefused) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  try {
    // Repair deals with numbers out of range and with blanks, but letters have no nearest time, so
    // the text is refused and quoted whole in the message.
    edit->SetText(u"ab:30");
    ADD_FAILURE() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid datetime: \"ab:30\"");
  }
}

TEST_F(DateTimeEditTest, AnUnmaskedEditorCanBeCleared) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  // An empty format also removes the mask, so the text is edited freely and deleting leaves no
  // separators behind.
  edit->SetEditFormat(u"");
  EXPECT_EQ(edit->EditMask(), u"");
  edit->SetValue(Variant::FromDate(rtl::EncodeDateTime(2024, 5, 20, 8, 0, 0, 0)));
  EXPECT_FALSE(edit->Text().empty());
  edit->SetFocus();
  edit->SelectAll();
  H.Press(win::VK_DELETE);
  EXPECT_NO_THROW(edit->UpdateData());
  EXPECT_TRUE(rtl::VarIsNull(edit->Value()));
  // Value() follows the text while it is being edited. The link's own value shows that the Null
  // has really been stored.
  EXPECT_TRUE(rtl::VarIsNull(edit->DataLink()->DataIndependentValue));
}

TEST_F(DateTimeEditTest, KeysStepTheElementUnderTheCaretAndFireOnce) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  edit->SetValue(Variant::FromDate(rtl::EncodeTime(7, 0, 0, 0)));
  int presses = 0;
  // The handler leaves the key unchanged, so counting does not prevent the step.
  edit->SetOnKeyDown([&](rtl::TObject*, win::WORD&, ui::TShiftState) { ++presses; });
  CaretAt(edit, 1);
  H.Press(win::VK_UP);
  EXPECT_EQ(edit->Text(), u"08:00");
  EXPECT_EQ(edit->SelStart(), 0);
  // After a step the whole element is selected, here the two digits of the hour.
  EXPECT_EQ(edit->SelLength(), 2);
  EXPECT_EQ(presses, 1);
  CaretAt(edit, 6);  // after the end: the minutes
  H.Press(win::VK_DOWN);
  // The minutes wrap from 00 to 59 and the hour stays at 08, since nothing is borrowed.
  EXPECT_EQ(edit->Text(), u"08:59");
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(TimeText(edit->Value()), u"1900-01-01 08:59");

  // Left collapses a selection onto its first character, Right onto its last.
  edit->SelectAll();
  H.Press(win::VK_RIGHT);
  // A masked editor's caret holds one character, so a collapsed selection may have length 1 and
  // not only 0.
  EXPECT_LE(edit->SelLength(), 1);
  EXPECT_EQ(presses, 3);

  // A handler that takes the key stops the step.
  edit->SetOnKeyDown([](rtl::TObject*, win::WORD& Key, ui::TShiftState) { Key = 0; });
  CaretAt(edit, 1);
  H.Press(win::VK_UP);
  EXPECT_EQ(edit->Text(), u"08:59");
  // Removed again, as the key-swallowing handler would also stop the steps checked next.
  edit->SetOnKeyDown({});
  // Alt+Down is the main button's shortcut: its lower half.
  CaretAt(edit, 4);
  // Reaches the step through the button and not through the arrow key, yet still acts on the
  // element at the caret: 59 becomes 58.
  H.Press(win::VK_DOWN, win::headless::ksAlt);
  EXPECT_EQ(edit->Text(), u"08:58");
  // Read-only blocks the arrow step, so the text stays at 08:58.
  edit->SetReadOnly(true);
  H.Press(win::VK_UP);
  EXPECT_EQ(edit->Text(), u"08:58");
}

TEST_F(DateTimeEditTest, APasteAtTheStartReplacesTheWholeTime) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  edit->SetValue(Variant::FromDate(rtl::EncodeTime(7, 0, 0, 0)));
  // A part of a time: the old minutes do not stay behind it.
  ui::Clipboard()->SetAsText(u"18");
  CaretAt(edit, 1);
  ASSERT_EQ(edit->SelLength(), 1);  // the masked caret holds one character
  // The message goes straight to the editor, so the result does not depend on a keyboard shortcut
  // for pasting.
  edit->Perform(win::WM_PASTE, 0, 0);
  EXPECT_EQ(edit->EditText(), u"18:  ");
  // With the minutes blank the time is incomplete, and an incomplete text reads as Null until it
  // is repaired.
  EXPECT_TRUE(rtl::VarIsNull(edit->Value()));
}

TEST_F(DateTimeEditTest, AHolderIsGivenAnArrowOnce) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  edit->SetValue(Variant::FromDate(rtl::EncodeTime(7, 0, 0, 0)));
  auto* holder = Make<TKeyCountingHolder>(200, 100, 150, 100);
  // With a holder attached, a key passes both the holder and the editor's own handler. Each must
  // see it once, and the hour must move by one, not two.
  edit->SetInplaceEditHolder(holder);
  int presses = 0;
  edit->SetOnKeyDown([&](rtl::TObject*, win::WORD&, ui::TShiftState) { ++presses; });
  CaretAt(edit, 1);
  H.Press(win::VK_UP);
  EXPECT_EQ(edit->Text(), u"08:00");
  EXPECT_EQ(holder->KeysSeen, 1);
  EXPECT_EQ(presses, 1);
  // Detached before the test ends, so the order in which editor and holder are destroyed does not
  // matter.
  edit->SetInplaceEditHolder(nullptr);
}

TEST_F(DateTimeEditTest, TheWheelStepsOnlyWithoutModifiers) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  edit->SetValue(Variant::FromDate(rtl::EncodeTime(7, 0, 0, 0)));
  CaretAt(edit, 4);
  // A delta of 120 is one notch, and a negative one steps down. With the caret in the minutes 00
  // wraps to 59, and the notch back restores it.
  H.Wheel(edit->Handle(), -120, ui::TPoint{5, 5});
  EXPECT_EQ(edit->Text(), u"07:59");
  H.Wheel(edit->Handle(), 120, ui::TPoint{5, 5});
  EXPECT_EQ(edit->Text(), u"07:00");
  // The handler is called directly, as the shift state is then an argument. False reports that the
  // wheel was not used, and the text must stay as it was.
  for (ui::TShiftState shift : {ui::TShiftState{ui::ssCtrl}, ui::TShiftState{ui::ssShift}, ui::TShiftState{ui::ssAlt}})
    EXPECT_FALSE(edit->DoMouseWheelDown(shift, ui::TPoint{5, 5}));
  EXPECT_EQ(edit->Text(), u"07:00");
}

TEST_F(DateTimeEditTest, ASteppedTimeIsStoredOnLeaving) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  auto* other = Make<TProbeDateTimeEdit>(10, 80, 54, 21);
  edit->SetValue(Variant::FromDate(rtl::EncodeTime(7, 0, 0, 0)));
  CaretAt(edit, 1);
  H.Press(win::VK_UP);
  // Moving the focus to another control is what stores the value; no test code calls UpdateData
  // here.
  other->SetFocus();
  // Reads the store and not Value(), which would show the stepped text even if nothing had been
  // saved.
  EXPECT_EQ(TimeText(edit->DataLink()->DataIndependentValue), u"1900-01-01 08:00");
}

TEST_F(DateTimeEditTest, AnEmptyEditorStepsTheHoursOnly) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  CaretAt(edit, 1);
  H.Press(win::VK_UP);
  // The blank hour counts as 0 and becomes 01, while the minutes stay blank; filling them in would
  // make a time nobody entered.
  EXPECT_EQ(edit->EditText(), u"01:  ");
  EXPECT_TRUE(rtl::VarIsNull(edit->Value()));
  // Brings back the blank mask, so the downward step also starts from no hour at all and wraps to
  // 23.
  edit->SetText(u"");
  CaretAt(edit, 1);
  H.Press(win::VK_DOWN);
  EXPECT_EQ(edit->EditText(), u"23:  ");
}

TEST_F(DateTimeEditTest, TheButtonHalvesStepAndRepeatWhileHeld) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  edit->SetValue(Variant::FromDate(rtl::EncodeTime(20, 0, 0, 0)));
  ui::TControl* button = edit->GetEditButtonControlByEditButton(edit->EditButton());
  ASSERT_NE(button, nullptr);
  const int w = button->Width(), h = button->Height();
  // Two rows below the top edge lies in the upper half, which steps up.
  H.Click(At(button, w / 2, 2));
  EXPECT_EQ(edit->Text(), u"21:00");
  const ui::TPoint lower = At(button, w / 2, h - 3);
  // Puts the caret back into the hours, so the held button has a known element to step.
  edit->SetSelStart(0);
  edit->SetSelLength(0);
  // The first step comes with the press itself, before the button is released.
  H.MouseDown(lower);
  EXPECT_EQ(edit->Text(), u"20:00");
  // The first repeat has come after 400 ms, and the next ones follow at 100 ms each, giving 19, 18
  // and 17.
  H.Advance(400);
  EXPECT_EQ(edit->Text(), u"19:00");
  H.Advance(100);
  EXPECT_EQ(edit->Text(), u"18:00");
  H.Advance(100);
  EXPECT_EQ(edit->Text(), u"17:00");
  H.MouseUp(lower);
  // Long enough for several more repeats, so an unchanged text shows that the release ended them.
  H.Advance(500);
  EXPECT_EQ(edit->Text(), u"17:00");
  // An odd height leaves a middle row, which belongs to the lower half.
  ASSERT_EQ(h % 2, 1);
  edit->SetSelStart(0);
  edit->SetSelLength(0);
  H.Click(At(button, w / 2, h / 2));
  EXPECT_EQ(edit->Text(), u"16:00");
}

TEST_F(DateTimeEditTest, ALinkThatRefusesToEditStepsNothing) {
  TAtTable at(rtl::EncodeDateTime(2024, 5, 20, 8, 0, 0, 0));
  // With AutoEdit off a control may not put the table into edit mode, so the key, the wheel and
  // the button must all leave the text alone.
  at.Source->SetAutoEdit(false);
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  edit->SetDataSource(at.Source.get());
  edit->SetDataField(u"At");
  CaretAt(edit, 1);
  H.Press(win::VK_UP);
  H.Wheel(edit->Handle(), 120, ui::TPoint{5, 5});
  ui::TControl* button = edit->GetEditButtonControlByEditButton(edit->EditButton());
  H.Click(At(button, button->Width() / 2, 2));
  EXPECT_EQ(edit->Text(), u"08:00");
  // The table and its source are destroyed when this body returns, while the editor has not been
  // freed, so it lets go of them first.
  edit->SetDataSource(nullptr);
}

TEST_F(DateTimeEditTest, TheUpDownBoxTakesTheRightEdgeAndTheLabelWaitsHidden) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  // The checks below need a real window, as they use its client area and its text rectangle.
  edit->HandleNeeded();
  EXPECT_EQ(edit->Height(), gfx::GetSystemMetrics(gfx::SM_CYBORDER) * 8 + Row);
  ui::TControl* button = edit->GetEditButtonControlByEditButton(edit->EditButton());
  const int width = gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  EXPECT_EQ(button->Width(), width);
  EXPECT_EQ(button->Height(), edit->ClientHeight());
  const gfx::TRect box = edit->GetEditButtonsRect();
  EXPECT_EQ(box.Right, edit->ClientWidth());
  EXPECT_EQ(box.Width(), width);
  ui::TRect text{};
  edit->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&text));
  // The text area has to end where the button box begins, or long text would run underneath the
  // buttons.
  EXPECT_LE(text.Right, box.Left);
  // The label object exists from the start, but while hidden it has no parent and so does not
  // appear on the form.
  ASSERT_NE(edit->ControlLabel(), nullptr);
  EXPECT_FALSE(edit->ControlLabel()->Visible());
  EXPECT_EQ(edit->ControlLabel()->Parent(), nullptr);
}

TEST_F(DateTimeEditTest, TheUpDownFaceIsPaintedInItsBox) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  edit->HandleNeeded();
  // The recording style names the faces it draws; painted in place, not copied from the cache.
  auto style = std::make_shared<gfx::TTestStyleServices>();
  gfx::TStyleManager::SetActiveStyle(style);
  // The cache switch is global, so its old value is kept for the restore below.
  const bool savedCache = vd::UseButtonsBitmapCache;
  vd::UseButtonsBitmapCache = false;
  // Runs on every way out, including the early return of a failed ASSERT, so later tests do not
  // inherit the recording style or the disabled cache.
  rtl::ScopeExit restore([savedCache] {
    vd::UseButtonsBitmapCache = savedCache;
    gfx::TStyleManager::SetActiveStyle(nullptr);
  });
  gfx::TDrawLog log;
  gfx::TSurface surface{edit->Width(), edit->Height()};
  gfx::TDeviceContext dc{&surface};
  dc.SetRecorder(&log);
  edit->PaintTo(&dc, 0, 0);
  std::vector<gfx::TDrawRecord> faces;
  // The log may hold other elements as well, so only names that begin with the two face names are
  // kept, in the order they were painted.
  for (const gfx::TDrawRecord& r : log.OfKind(gfx::dkElement))
    if (r.Name.rfind(u"tsUp", 0) == 0 || r.Name.rfind(u"tsDown", 0) == 0) faces.push_back(r);
  // Has to stop the test on failure, because the checks below index both faces.
  ASSERT_EQ(faces.size(), 2u);
  const gfx::TRect box = edit->GetEditButtonsRect();
  const int half = box.Height() / 2;
  EXPECT_EQ(faces[0].Name, u"tsUpNormal");
  EXPECT_EQ(faces[1].Name, u"tsDownNormal");
  EXPECT_EQ(faces[0].Rect.Width(), box.Width());
  EXPECT_EQ(faces[0].Rect.Height(), half);
  // The lower face takes what the rounded-down half leaves: a box 17 high splits into 8 and 9,
  // with no gap at the bottom edge.
  EXPECT_EQ(faces[1].Rect.Bottom - faces[0].Rect.Top, box.Height());
}

TEST_F(DateTimeEditTest, ABoundEditorChangesOnlyTheElementsOfItsFormat) {
  // The 42 seconds do not appear in "HH:NN", so they show whether storing touches more than the
  // format covers.
  TAtTable at(rtl::EncodeDateTime(2024, 5, 20, 8, 0, 42, 0));
  db::TMemoryDataSet* table = at.Table.get();

  TProbeDateTimeEdit* edit = MakeTimeEdit();
  edit->SetDataSource(at.Source.get());
  edit->SetDataField(u"At");
  EXPECT_EQ(edit->Text(), u"08:00");
  EXPECT_EQ(edit->DisplayTextForPaintCopy(), u"08:00");
  edit->SetFocus();
  edit->SelectAll();
  H.Type(u"1815");
  edit->UpdateData();
  // Formatted with seconds, unlike TimeText, since the kept date and seconds are the point of this
  // check.
  EXPECT_EQ(rtl::FormatDateTime(u"yyyy-mm-dd hh:nn:ss", table->FieldByName(u"At")->AsDateTime()),
            u"2024-05-20 18:15:42");
  edit->SetDataSource(nullptr);
}

TEST_F(DateTimeEditTest, AFieldDataHandlerMayGiveTheValueInTheFieldsPlace) {
  TAtTable at(rtl::EncodeDateTime(2024, 5, 20, 8, 0, 0, 0));
  db::TMemoryDataSet* table = at.Table.get();
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  // Captured by reference, so the test can switch the handler off later without replacing it.
  bool handle = true;
  edit->SetOnGetFieldData([&](rtl::TObject*, Variant& Value, bool& Handled) {
    // Returning with Handled untouched leaves the choice to the field.
    if (!handle) return;
    Value = Variant::FromDate(rtl::EncodeTime(9, 45, 0, 0));
    Handled = true;
  });
  edit->SetDataSource(at.Source.get());
  edit->SetDataField(u"At");
  EXPECT_EQ(edit->Text(), u"09:45");
  // Unhandled, the field's value counts.
  handle = false;
  // The flag alone changes nothing on screen; the refresh makes the editor fetch its value again.
  table->Refresh();
  EXPECT_EQ(edit->Text(), u"08:00");
  // A field aligned otherwise than the editor has it repaints the editor.
  const auto repaintedBy = [&](const std::function<void()>& Change) {
    // Pending messages are handled and the record cleared first, so that only repaints caused by
    // Change are counted.
    H.Pump();
    H.ClearInvalidations();
    Change();
    for (const auto& i : H.Invalidations())
      if (i.Wnd == edit->Handle()) return true;
    return false;
  };
  // A refresh that changes nothing must not repaint, otherwise the next check would pass whatever
  // the alignment does.
  EXPECT_FALSE(repaintedBy([&] { table->Refresh(); }));
  table->FieldByName(u"At")->SetAlignment(rtl::taRightJustify);
  EXPECT_TRUE(repaintedBy([&] { table->Refresh(); }));
  edit->SetDataSource(nullptr);
}

TEST_F(DateTimeEditTest, AKindOrFormatChangeRefreshesTheLabelToo) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  edit->ControlLabel()->SetVisible(true);
  // Changes the caption silently; the label shows it only once something makes the editor refresh
  // it.
  edit->LabelText = u"Start";
  edit->SetKind(vd::dtkTimeVd);
  EXPECT_EQ(edit->ControlLabel()->Caption(), u"Start");
  edit->LabelText = u"Begin";
  // A real change, not a repeat: the time kind set above has a format with seconds.
  edit->SetEditFormat(u"HH:NN");
  EXPECT_EQ(edit->ControlLabel()->Caption(), u"Begin");
}

using vd_test::StreamedText;

TEST_F(DateTimeEditTest, TheFormatIsFiledForACustomKindAndTheValueWhenKept) {
  TProbeDateTimeEdit* edit = MakeTimeEdit();
  std::string text = StreamedText(edit);
  // A custom kind files its format and not the kind itself, and a Null value is not filed.
  EXPECT_NE(text.find("EditFormat = 'HH:NN'"), std::string::npos) << text;
  EXPECT_EQ(text.find("Kind"), std::string::npos) << text;
  EXPECT_EQ(text.find("Value"), std::string::npos) << text;

  edit->SetValue(Variant::FromDate(rtl::EncodeTime(7, 30, 0, 0)));
  rtl::TMemoryStream s;
  rtl::WriteComponent(&s, edit);
  // Writing leaves the position at the end, so it is moved back before reading.
  s.SetPosition(0);
  auto* copy = Make<TProbeDateTimeEdit>(10, 80, 54, 21);
  rtl::ReadComponent(&s, copy);
  EXPECT_EQ(copy->EditFormat(), u"HH:NN");
  // The copy was given neither format nor value, so both can only have come from the stream.
  EXPECT_EQ(TimeText(copy->Value()), u"1900-01-01 07:30");
  EXPECT_EQ(copy->Text(), u"07:30");

  edit->SetKind(vd::dtkTimeVd);
  text = StreamedText(edit);
  EXPECT_NE(text.find("Kind = dtkTimeVd"), std::string::npos) << text;
  // Once the kind is a fixed one it determines the format, and filing both would store the same
  // fact twice.
  EXPECT_EQ(text.find("EditFormat"), std::string::npos) << text;
}

TEST_F(DateTimeEditTest, TheButtonsAndTheirImagesReadBackAsTheSameFiling) {
  // References are found among the components of the one read, so each edit owns a list
  // of the same name.
  const auto arrows = [](rtl::TComponent* Edit) {
    // Owned by the edit it is made for, so two lists may share one name without clashing.
    auto* list = rtl::Create<gfx::TImageList>(Edit);
    list->SetName(u"Arrows");
    return list;
  };
  auto* edit = Make<vd::TDBDateTimeEditVd>(10, 40, 100, 21);
  gfx::TImageList* list = arrows(edit);
  // Taken before any change, so the entries looked for next would have to come from defaults.
  const std::string fresh = vd_test::StreamedText(edit);
  // The main button files what a new one differs in from its declared defaults, no more.
  for (const char* name : {"EditButton.Hint", "EditButton.Images", "EditButtons"})
    EXPECT_EQ(fresh.find(name), std::string::npos) << name << "\n" << fresh;

  edit->EditButton()->SetHint(u"pick");
  edit->EditButton()->Images()->SetHotIndex(2);
  edit->EditButton()->Images()->SetDisabledIndex(4);
  edit->EditButton()->Images()->SetNormalImages(list);
  edit->EditButtons()->Add()->SetWidth(17);
  auto* copy = Make<vd::TDBDateTimeEditVd>(10, 80, 100, 21);
  // Must exist before the copy is read, as the stream holds only the name "Arrows" and needs a
  // list to attach it to.
  gfx::TImageList* copyList = arrows(copy);
  const vd_test::TFiledTwice filed = vd_test::FileAndReadBack(edit, copy);
  // Filing the copy again has to give the same bytes, which also catches a property that is
  // written but not read back.
  EXPECT_TRUE(filed.SameBytes) << filed.First << "\n----\n" << filed.Second;
  for (const char* entry :
       {"EditButton.Hint = 'pick'", "EditButton.Images.NormalImages = Arrows", "EditButton.Images.HotIndex = 2",
        "EditButton.Images.DisabledIndex = 4", "EditButtons = <", "Width = 17"})
    EXPECT_NE(filed.First.find(entry), std::string::npos) << entry << "\n" << filed.First;
  EXPECT_EQ(copy->EditButton()->Images()->HotIndex(), 2);
  // The name resolves to the copy's own list. Pointing at the first edit's list would tie the two
  // editors together.
  EXPECT_EQ(copy->EditButton()->Images()->NormalImages(), copyList);
  EXPECT_EQ(copy->EditButtons()->Count(), 1);
}

}  // namespace
