// The data-aware check box: the state read from a field through its value lists or its
// Boolean value, the state written back, the click cycle, focus that cannot move, filing
// and painting.
#include "components/edit/check_box/db_check_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/data/variant_helpers.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "tests/components/streamed_text.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using rtl::String;
using rtl::Variant;
using vd::TDBCheckBoxVd;

// Opens PaintWindow to the tests and lets them set the reading direction directly, so that
// painting can be checked for both directions without any system or form setting.
class TProbeCheckBox : public TDBCheckBoxVd {
 public:
  using TDBCheckBoxVd::TDBCheckBoxVd;
  using TDBCheckBoxVd::PaintWindow;
  bool RightToLeft = false;
  bool UseRightToLeftAlignment() const override { return RightToLeft; }
};

// Flag (string) and Done (Boolean), one row with both Null.
class DBCheckBoxTest : public TStdTest {
 protected:
  // The row's values follow the order in which the fields were defined, Flag and then Done. Fields
  // and row are in place before the dataset opens.
  DBCheckBoxTest() {
    DataSet->FieldDefs()->Add(u"Flag", db::ftString, 10);
    DataSet->FieldDefs()->Add(u"Done", db::ftBoolean);
    DataSet->AddRecordData({Variant::Null(), Variant::Null()});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
  }
  // The form goes first, because its controls may still be bound to Source and DataSet, and those
  // members are destroyed as soon as this body ends. Clearing the pointer keeps the base class
  // from reaching the freed form.
  ~DBCheckBoxTest() override {
    rtl::Free(Form);
    Form = nullptr;
  }
  // An unbound box; Top is there so that a second box can stand below the first.
  TProbeCheckBox* MakeBox(int Top = 40) {
    auto* box = Make<TProbeCheckBox>(10, Top, 97, 17);
    box->SetCaption(u"Paid");
    return box;
  }
  TProbeCheckBox* MakeBound(const char16_t* FieldName) {
    TProbeCheckBox* box = MakeBox();
    box->SetDataSource(Source.get());
    box->SetDataField(FieldName);
    return box;
  }
  // Runs the whole edit and post, so on return the value is in the record and a bound box has been
  // told of it.
  void SetField(const char16_t* Name, const Variant& Value) {
    DataSet->Edit();
    DataSet->FieldByName(Name)->SetAsVariant(Value);
    DataSet->Post();
  }
  db::TField* Field(const char16_t* Name) { return DataSet->FieldByName(Name); }
  // The pump lets whatever the click left in the message queue run before the state is checked.
  void ClickOn(ui::TWinControl* Control) {
    H.Click(Control->Handle());
    H.Pump();
  }

  // Members are destroyed in reverse order, so the source goes while the dataset it refers to
  // still exists.
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
};

// List items are parted by semicolons, trimmed, and compared whole and without regard to case:
// "yes" matches "Yes" and "no" matches " No ", but "Yess" matches nothing and gives grayed. The
// closing semicolon adds an empty item, which is why Null, read as empty text, counts as
// unchecked.
TEST_F(DBCheckBoxTest, TheFieldsTextIsMatchedAgainstTheValueLists) {
  TProbeCheckBox* box = MakeBound(u"Flag");
  box->SetValueChecked(u"Y;Yes");
  box->SetValueUnchecked(u"N; No ;");
  const std::pair<Variant, ui::TCheckBoxState> cases[] = {
      {Variant(String(u"yes")), ui::cbChecked}, {Variant(String(u"Y")), ui::cbChecked},
      {Variant(String(u"no")), ui::cbUnchecked}, {Variant::Null(), ui::cbUnchecked},
      {Variant(String(u"X")), ui::cbGrayed},     {Variant(String(u"Yess")), ui::cbGrayed},
  };
  for (const auto& [value, state] : cases) {
    SetField(u"Flag", value);
    EXPECT_EQ(box->State(), state) << rtl::StringToUtf8(rtl::VarToStr(value));
  }
  // Without the closing ";" an empty text matches neither list.
  box->SetValueUnchecked(u"N;No");
  SetField(u"Flag", Variant::Null());
  EXPECT_EQ(box->State(), ui::cbGrayed);

  // Written back: the first item of the list, or nothing for grayed.
  box->SetChecked(true);
  // Read from the field without a Post: setting the state writes to the field at once.
  EXPECT_EQ(Field(u"Flag")->AsString(), u"Y");
  box->SetChecked(false);
  EXPECT_EQ(Field(u"Flag")->AsString(), u"N");
  box->SetAllowGrayed(true);
  box->SetState(ui::cbGrayed);
  // Grayed is stored as Null and not as some text.
  EXPECT_TRUE(Field(u"Flag")->IsNull());
  box->SetDataSource(nullptr);
}

TEST_F(DBCheckBoxTest, ABooleanFieldIsReadAndWrittenThroughItsValue) {
  TProbeCheckBox* box = MakeBound(u"Done");
  // Null gives grayed for a Boolean field whatever the lists say, unlike the text field, where an
  // empty item can claim it.
  EXPECT_EQ(box->State(), ui::cbGrayed);
  SetField(u"Done", Variant(true));
  EXPECT_EQ(box->State(), ui::cbChecked);
  SetField(u"Done", Variant(false));
  EXPECT_EQ(box->State(), ui::cbUnchecked);

  // Lists of other words do not turn a written value grayed on the way back.
  box->SetValueChecked(u"Y;Yes");
  box->SetValueUnchecked(u"N;No");
  // Neither list holds a text for a Boolean, so matching by text would give grayed here; the state
  // comes from the field's value instead.
  EXPECT_EQ(box->State(), ui::cbUnchecked);
  ClickOn(box);
  EXPECT_EQ(box->State(), ui::cbChecked);
  EXPECT_TRUE(Field(u"Done")->AsBoolean());
  // After the Post the state must still agree with the stored value, not fall back to grayed
  // through the lists.
  DataSet->Post();
  EXPECT_EQ(box->State(), ui::cbChecked);
  ClickOn(box);
  EXPECT_EQ(box->State(), ui::cbUnchecked);
  EXPECT_FALSE(Field(u"Done")->AsBoolean());
  SetField(u"Done", Variant::Null());
  EXPECT_EQ(box->State(), ui::cbGrayed);
  box->SetDataSource(nullptr);
}

TEST_F(DBCheckBoxTest, BoundToNothingTheLinkKeepsABoolean) {
  TProbeCheckBox* box = MakeBox();
  EXPECT_EQ(box->State(), ui::cbUnchecked);
  // The unbound link starts at false and not at Null, which is why a new box is unchecked and not
  // grayed.
  EXPECT_TRUE(vd::VarEqualsVd(box->DataLink()->DataIndependentValue, Variant(false)));
  box->SetChecked(true);
  EXPECT_TRUE(vd::VarEqualsVd(box->DataLink()->DataIndependentValue, Variant(true)));
  box->SetState(ui::cbGrayed);
  EXPECT_TRUE(rtl::VarIsNull(box->DataLink()->DataIndependentValue));

  // Unchecking first makes sure that the grayed state checked next comes from the link's value and
  // is not left from before.
  box->SetChecked(false);
  box->DataLink()->SetValue(Variant::Null());
  EXPECT_EQ(box->State(), ui::cbGrayed);
  // A value that is no Boolean is shown as grayed and raises no error.
  box->DataLink()->SetValue(Variant(String(u"something")));
  EXPECT_EQ(box->State(), ui::cbGrayed);
  box->DataLink()->SetValue(Variant(true));
  EXPECT_EQ(box->State(), ui::cbChecked);
}

// Starting unchecked, a box that allows grayed goes to grayed, checked and back to unchecked; one
// that does not just alternates, so three clicks leave it checked.
TEST_F(DBCheckBoxTest, ClicksCycleThroughTheStatesTheBoxAllows) {
  for (const bool allowGrayed : {true, false}) {
    TProbeCheckBox* box = MakeBox();
    box->SetAllowGrayed(allowGrayed);
    int clicks = 0;
    box->SetOnClick([&](rtl::TObject*) { ++clicks; });
    std::vector<ui::TCheckBoxState> states;
    for (int i = 0; i < 3; ++i) {
      ClickOn(box);
      states.push_back(box->State());
    }
    const std::vector<ui::TCheckBoxState> expected =
        allowGrayed ? std::vector{ui::cbGrayed, ui::cbChecked, ui::cbUnchecked}
                    : std::vector{ui::cbChecked, ui::cbUnchecked, ui::cbChecked};
    EXPECT_EQ(states, expected) << allowGrayed;
    EXPECT_EQ(clicks, 3);
    // Space is a click too.
    H.Press(win::VK_SPACE);
    EXPECT_NE(box->State(), states.back());
  }
  // A read-only box does not change.
  TProbeCheckBox* box = MakeBound(u"Done");
  box->SetReadOnly(true);
  ClickOn(box);
  EXPECT_EQ(box->State(), ui::cbGrayed);
  box->SetDataSource(nullptr);
}

TEST_F(DBCheckBoxTest, AClickWhileTheFocusedControlKeepsTheFocusDoesNotToggle) {
  // Refuses every text written to the field, so the edit cannot hand over its text and must not
  // lose the focus.
  Field(u"Flag")->SetOnSetText([](db::TField*, const String&) { throw rtl::Exception(u"refused"); });
  auto* edit = Make<vd::TDBEditVd>(10, 80, 100, 21);
  edit->SetDataSource(Source.get());
  edit->SetDataField(u"Flag");
  String error;
  // The exception ends up in the application's handler and not in the test, so its message is
  // caught there.
  ui::Application()->SetOnException([&](rtl::TObject*, const rtl::Exception& E) { error = E.Message(); });
  edit->SetFocus();
  // Typing gives the edit a changed text; without one there would be nothing to write on leaving.
  H.Type(u"z");
  TProbeCheckBox* box = MakeBox();
  ClickOn(box);
  EXPECT_EQ(error, u"refused");
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(box->State(), ui::cbUnchecked);
  edit->SetDataSource(nullptr);
}

// The same rule seen from the check box: its change is handed to the record on exit, and an
// exception there holds the focus.
TEST_F(DBCheckBoxTest, ARecordUpdateThatFailsOnExitKeepsTheFocus) {
  TProbeCheckBox* box = MakeBound(u"Done");
  bool refuse = false;
  box->SetOnUpdateData([&](rtl::TObject*, bool& Handled) {
    if (refuse) throw rtl::Exception(u"not now");
    // Leaving Handled false lets the box write its own value to the field.
    Handled = false;
  });
  ClickOn(box);
  ASSERT_TRUE(box->Focused());
  EXPECT_EQ(box->State(), ui::cbChecked);
  // Switched on only after the click, so that the click itself goes through and the failure comes
  // from moving the focus.
  refuse = true;
  String error;
  ui::Application()->SetOnException([&](rtl::TObject*, const rtl::Exception& E) { error = E.Message(); });
  AddBox(Form, 300)->SetFocus();
  EXPECT_EQ(error, u"not now");
  EXPECT_TRUE(box->Focused());
  // Lets any further update pass before the box is unbound.
  refuse = false;
  box->SetDataSource(nullptr);
}

TEST_F(DBCheckBoxTest, TheValueTextsAndTheStateAreFiledOnlyWhenTheyDiffer) {
  TProbeCheckBox* box = MakeBox();
  std::string text = vd_test::StreamedText(box);
  for (const char* name : {"ValueChecked", "ValueUnchecked", "State"})
    EXPECT_EQ(text.find(name), std::string::npos) << name << "\n" << text;

  box->SetValueChecked(u"Y;Yes");
  box->SetValueUnchecked(u"N");
  box->SetAllowGrayed(true);
  box->SetState(ui::cbGrayed);
  text = vd_test::StreamedText(box);
  EXPECT_NE(text.find("State = cbGrayed"), std::string::npos) << text;
  EXPECT_NE(text.find("ValueChecked = 'Y;Yes'"), std::string::npos) << text;
  EXPECT_NE(text.find("ValueUnchecked = 'N'"), std::string::npos) << text;

  rtl::TMemoryStream s;
  rtl::WriteComponent(&s, box);
  // Writing leaves the position at the end of the stream, so it goes back to the start before the
  // copy reads.
  s.SetPosition(0);
  TProbeCheckBox* copy = MakeBox(70);
  rtl::ReadComponent(&s, copy);
  EXPECT_EQ(copy->State(), ui::cbGrayed);
  EXPECT_EQ(copy->ValueChecked(), u"Y;Yes");
  EXPECT_EQ(copy->ValueUnchecked(), u"N");

  // Bound, the state is the data's and is not filed.
  box->SetDataSource(Source.get());
  box->SetDataField(u"Done");
  // Done is Null, so the box is still grayed, the very state that was filed while unbound. Its
  // absence from the text is therefore due to the binding.
  EXPECT_EQ(vd_test::StreamedText(box).find("State"), std::string::npos);
  box->SetDataSource(nullptr);
}

// Paints into an off-screen surface whose drawing is recorded, so the tests compare elements,
// texts and frames instead of pixels.
class DBCheckBoxPaintTest : public DBCheckBoxTest {
 protected:
  // The active style is global; without the reset it would carry over into tests that expect
  // classic drawing.
  ~DBCheckBoxPaintTest() override { gfx::TStyleManager::SetActiveStyle(nullptr); }
  void Themed() {
    Style = std::make_shared<gfx::TTestStyleServices>();
    gfx::TStyleManager::SetActiveStyle(Style);
  }
  void Paint(TProbeCheckBox* Box) {
    // Each painting starts with an empty log, so the counts of elements, texts and edges belong to
    // that painting alone.
    Log.Clear();
    gfx::TSurface surface{Box->Width(), Box->Height()};
    gfx::TDeviceContext dc{&surface};
    dc.SetRecorder(&Log);
    Box->PaintWindow(&dc);
  }
  gfx::TDrawRecord OnlyElement() const {
    const auto elements = Log.OfKind(gfx::dkElement);
    // A fatal assertion cannot be used in a function that returns a value, so an empty record is
    // returned when nothing was drawn, and the caller's comparison fails instead of the index.
    EXPECT_EQ(elements.size(), 1u);
    return elements.empty() ? gfx::TDrawRecord{} : elements[0];
  }
  std::vector<gfx::TDrawRecord> Texts() const { return Log.OfKind(gfx::dkText); }

  std::shared_ptr<gfx::TTestStyleServices> Style;
  gfx::TDrawLog Log;
};

TEST_F(DBCheckBoxPaintTest, TheBoxGoesToTheSideAwayFromTheCaption) {
  Themed();
  TProbeCheckBox* box = MakeBox();
  // Right-justified means the caption stands to the right and the box at the left edge; reading
  // from right to left swaps the sides for either alignment.
  const struct {
    rtl::TAlignment Alignment;
    bool RightToLeft;
    bool BoxAtLeft;
  } cases[] = {
      {rtl::taRightJustify, false, true},
      {rtl::taLeftJustify, false, false},
      {rtl::taRightJustify, true, false},
      {rtl::taLeftJustify, true, true},
  };
  for (const auto& c : cases) {
    box->RightToLeft = c.RightToLeft;
    box->SetAlignment(c.Alignment);
    Paint(box);
    const gfx::TRect square = OnlyElement().Rect;
    const std::vector<gfx::TDrawRecord> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    const int textX = texts[0].Points.at(0).X;
    if (c.BoxAtLeft) {
      EXPECT_EQ(square.Left, 0) << c.Alignment << c.RightToLeft;
      // At least 5 pixels stay free between box and caption; the other branch asks the same on the
      // opposite side.
      EXPECT_GE(textX, square.Right + 5) << c.Alignment << c.RightToLeft;
    } else {
      EXPECT_EQ(square.Right, box->ClientWidth()) << c.Alignment << c.RightToLeft;
      EXPECT_LE(texts[0].Rect.Right, square.Left - 5) << c.Alignment << c.RightToLeft;
    }
    // Centred from top to bottom.
    EXPECT_EQ(square.Top, (box->ClientHeight() - square.Height()) / 2) << c.Alignment << c.RightToLeft;
  }
}

TEST_F(DBCheckBoxPaintTest, ADisabledCaptionIsDrawnTwiceAndTheFocusIsFramed) {
  Themed();
  TProbeCheckBox* box = MakeBox();
  Paint(box);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_TRUE(Log.OfKind(gfx::dkFocusRect).empty());

  box->SetFocus();
  Paint(box);
  const auto focus = Log.OfKind(gfx::dkFocusRect);
  ASSERT_EQ(focus.size(), 1u);
  const gfx::TRect text = Texts().at(0).Rect;
  // The frame stands one pixel outside the text at the left and top and two below it, but is cut
  // at the client area, so a tall text cannot push it past the box's edges.
  EXPECT_EQ(focus[0].Rect.Left, text.Left - 1);
  EXPECT_EQ(focus[0].Rect.Top, std::max(text.Top - 1, 0));
  EXPECT_EQ(focus[0].Rect.Bottom, std::min(text.Bottom + 2, box->ClientHeight()));

  box->SetEnabled(false);
  Paint(box);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  // The first text is the highlight copy, one pixel right and down; the gray one is painted after
  // it and so lies on top, which gives the engraved look.
  EXPECT_EQ(texts[0].Points.at(0).X, texts[1].Points.at(0).X + 1);
  EXPECT_EQ(texts[0].Points.at(0).Y, texts[1].Points.at(0).Y + 1);
  EXPECT_EQ(texts[0].Color, static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clHighlightText)));
  EXPECT_EQ(texts[1].Color, static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clGrayText)));
  EXPECT_NE(OnlyElement().Name.find(u"Disabled"), String::npos);
}

TEST_F(DBCheckBoxPaintTest, HotAndFlatBordersFollowTheMouse) {
  Themed();
  TProbeCheckBox* box = MakeBox();
  Paint(box);
  EXPECT_EQ(OnlyElement().Name, u"tbCheckBoxUncheckedNormal");
  box->Perform(win::CM_MOUSEENTER, 0, 0);
  Paint(box);
  EXPECT_EQ(OnlyElement().Name, u"tbCheckBoxUncheckedHot");
  box->Perform(win::CM_MOUSELEAVE, 0, 0);
  // Under a style the border does not show always.
  box->SetAlwaysShowBorder(true);
  Paint(box);
  EXPECT_EQ(OnlyElement().Name, u"tbCheckBoxUncheckedNormal");

  // Classic and flat: a frame in the box's colour, a sunken edge while hot or bordered.
  gfx::TStyleManager::SetActiveStyle(nullptr);
  box->SetAlwaysShowBorder(false);
  box->SetFlat(true);
  box->SetColor(gfx::clYellow);
  Paint(box);
  // The count with the mouse away and no border asked for is the baseline, so the loop need not
  // know how many edges the square itself takes.
  const std::size_t plainEdges = Log.OfKind(gfx::dkEdge).size();
  bool yellowFrame = false;
  for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkFrame))
    yellowFrame |= r.Color == static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clYellow));
  EXPECT_TRUE(yellowFrame);
  // Each pass turns on just one of the two causes, the mouse and then the permanent border, to
  // show that either alone adds exactly one edge.
  for (const bool hot : {true, false}) {
    box->Perform(hot ? win::CM_MOUSEENTER : win::CM_MOUSELEAVE, 0, 0);
    box->SetAlwaysShowBorder(!hot);
    Paint(box);
    EXPECT_EQ(Log.OfKind(gfx::dkEdge).size(), plainEdges + 1) << hot;
  }
}

}  // namespace
