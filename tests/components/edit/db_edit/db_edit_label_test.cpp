// The edit's caption label: where it goes, when it shows and what it says.

#include <gtest/gtest.h>

#include "components/edit/db_edit/db_edit.h"
#include "tests/components/edit/db_edit/db_edit_fixture.h"
#include "tests/components/streamed_text.h"

namespace {

using namespace vd;
using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;

// Follows the caption label that belongs to an edit, from its place on the form to what is written
// when the edit is streamed. The label exists as soon as the edit does, but gets the form as
// parent when it is told to show, and after that it moves, hides and returns with the edit. The
// location object works out its place from the edit's bounds, the label's size, a position and a
// spacing. Its caption falls back to a field or component name until one is set. The streaming
// test checks which of its properties then count as set.
TEST_F(DBEditTest, TheLabelShowsAboveTheEditOnlyWhenAsked) {
  TProbeEdit* edit = MakeEdit(10, 40, 121, 21);
  TControlLabelVd* label = edit->ControlLabel();
  EXPECT_FALSE(label->Visible());
  // Two flags are at work: the label's Visible is the setting, and the qualified one is the
  // control's actual state. They differ while the edit is hidden, when the setting stays on but
  // the control is not shown.
  EXPECT_FALSE(label->ui::TControl::Visible());
  EXPECT_EQ(label->Parent(), nullptr);

  label->SetVisible(true);
  EXPECT_EQ(label->Parent(), Form);
  EXPECT_TRUE(label->ui::TControl::Visible());
  EXPECT_EQ(label->Left(), 10);
  // The label's lower edge stands 3 pixels above the edit: 40 - 3 = 37 here, and 60 - 3 = 57 after
  // the move below.
  EXPECT_EQ(label->Top() + label->Height(), edit->Top() - 3);
  // It follows the edit.
  edit->SetTop(60);
  EXPECT_EQ(label->Top() + label->Height(), 57);

  edit->SetVisible(false);
  EXPECT_FALSE(label->ui::TControl::Visible());
  edit->SetVisible(true);
  EXPECT_TRUE(label->ui::TControl::Visible());
  // With the setting off, hiding and showing the edit must not bring the label back.
  label->SetVisible(false);
  edit->SetVisible(false);
  edit->SetVisible(true);
  EXPECT_FALSE(label->ui::TControl::Visible());
}

TEST_F(DBEditTest, TheLabelPositions) {
  TProbeEdit* edit = MakeEdit(100, 40, 121, 21);
  TControlLabelLocationVd* location = edit->ControlLabelLocation();
  // The label size is handed to CalcLabelPosForControl, so these results do not depend on how a
  // caption measures. The spacing of 3 is the one the location starts with.
  const int w = 30, h = 13, s = 3;
  // 16: the text's baseline in a 3D edit with a one-pixel border.
  const int baseline = 1 + 2 + Row;
  // X and Y are the place for the near bound, and Vertical tells which axis the far bound shifts.
  // For lpAboveCenterVd, X is 100 + (121 - 30) / 2 = 145 and Y is 40 - 13 - 3 = 24.
  struct {
    TLabelPositionVd Position;
    int X, Y;
    bool Vertical;
  } const cases[] = {
      {lpAboveLeftVd, 100, 40 - h - s, true},
      {lpAboveCenterVd, 100 + (121 - w) / 2, 40 - h - s, true},
      {lpAboveRightVd, 100 + 121 - w, 40 - h - s, true},
      {lpBelowLeftVd, 100, 40 + 21 + s, true},
      {lpBelowCenterVd, 100 + (121 - w) / 2, 40 + 21 + s, true},
      {lpBelowRightVd, 100 + 121 - w, 40 + 21 + s, true},
      {lpLeftTopVd, 100 - w - s, 40, false},
      {lpLeftTextBaselineVd, 100 - w - s, baseline + 40 - h, false},
      {lpLeftCenterVd, 100 - w - s, 40 + (21 - h) / 2, false},
      {lpLeftBottomVd, 100 - w - s, 40 + 21 - h, false},
      {lpRightTopVd, 100 + 121 + s, 40, false},
      {lpRightTextBaselineVd, 100 + 121 + s, baseline + 40 - h, false},
      {lpRightCenterVd, 100 + 121 + s, 40 + (21 - h) / 2, false},
      {lpRightBottomVd, 100 + 121 + s, 40 + 21 - h, false},
  };
  for (const auto& c : cases) {
    location->SetPosition(c.Position);
    ui::TPoint near{}, far{};
    location->SetLabelSpacingBound(sbNearBoundVd);
    location->CalcLabelPosForControl(w, h, near);
    location->SetLabelSpacingBound(sbFarBoundVd);
    location->CalcLabelPosForControl(w, h, far);
    EXPECT_EQ(near, (ui::TPoint{c.X, c.Y})) << c.Position;
    // The far bound moves the result by the label's own size along one axis: lpAboveLeftVd goes
    // from (100, 24) to (100, 37), and lpLeftTopVd from (67, 40) to (97, 40).
    EXPECT_EQ(far, (ui::TPoint{c.X + (c.Vertical ? 0 : w), c.Y + (c.Vertical ? h : 0)})) << c.Position;
  }

  // The loop ends on the far bound, so the near one has to be set again before the real label is
  // placed.
  location->SetLabelSpacingBound(sbNearBoundVd);
  location->SetPosition(lpLeftCenterVd);
  location->SetSpacing(5);
  TControlLabelVd* label = edit->ControlLabel();
  label->SetVisible(true);
  // The shown label measures itself, so the check uses its right edge and not a fixed Left.
  EXPECT_EQ(label->Left() + label->Width(), 100 - 5);
  EXPECT_EQ(label->Top(), 40 + (21 - label->Height()) / 2);
}

TEST_F(DBEditTest, TheLabelSaysTheFieldsNameUnlessToldOtherwise) {
  Field(u"Name")->SetDisplayLabel(u"Patient");
  TProbeEdit* edit = MakeEdit();
  edit->SetName(u"NameEdit");
  TControlLabelVd* label = edit->ControlLabel();
  // With no field bound, the component's name is the caption. Once a field is found, its display
  // label takes over.
  EXPECT_EQ(label->Caption(), u"NameEdit");
  edit->SetDataSource(Source.get());
  edit->SetDataField(u"Name");
  EXPECT_EQ(label->Caption(), u"Patient");

  label->SetCaption(u"Who");
  DataSet->Edit();
  Field(u"Name")->SetAsString(u"Bo");
  // Neither the changed field value nor the move to another field may replace a caption that was
  // set.
  edit->SetDataField(u"Num");
  EXPECT_EQ(label->Caption(), u"Who");
  label->SetCaption(u"");
  // An empty caption counts as none set, so the label falls back to the field bound now, not to
  // the earlier one.
  EXPECT_EQ(label->Caption(), u"Num");
}

TEST_F(DBEditTest, AFreedLabelIsForgotten) {
  TProbeEdit* edit = MakeEdit();
  rtl::Free(edit->ControlLabel());
  EXPECT_EQ(edit->ControlLabel(), nullptr);
  edit->SetText(u"still fine");
  // Moving the edit normally places the label too, so a pointer kept to the freed label would be
  // used here.
  edit->SetBounds(5, 5, 100, 21);
  EXPECT_EQ(edit->Text(), u"still fine");
}

TEST_F(DBEditTest, TheLabelFilesItsCaptionOnlyWhenSetAndItsSizeOnlyWhileShown) {
  auto* edit = Make<TDBEditVd>(10, 60, 121, 21);
  TControlLabelVd* label = edit->ControlLabel();
  EXPECT_EQ(vd_test::StreamedText(edit).find("ControlLabel"), std::string::npos) << vd_test::StreamedText(edit);

  // The caption offered by the owner is no setting of the label's.
  label->SetVisible(true);
  std::string text = vd_test::StreamedText(edit);
  EXPECT_EQ(text.find("ControlLabel.Caption"), std::string::npos) << text;
  EXPECT_NE(text.find("ControlLabel.Visible = True"), std::string::npos) << text;
  EXPECT_NE(text.find("ControlLabel.Width = "), std::string::npos) << text;
  // The label's place is worked out from the edit's bounds, so it is not filed even while the
  // label shows.
  EXPECT_EQ(text.find("ControlLabel.Left"), std::string::npos) << text;

  label->SetCaption(u"City");
  label->SetWordWrap(true);
  label->SetParentFont(false);
  label->Font()->SetSize(14);
  label->SetParentShowHint(false);
  label->SetShowHint(true);
  label->SetLayout(ui::tlBottom);
  // Setting the direction also switches ParentBiDiMode off, which is why the list below expects
  // that entry though nothing sets it directly.
  label->SetBiDiMode(ui::bdRightToLeftReadingOnly);
  label->SetDragMode(ui::dmAutomatic);
  auto* copy = Make<TDBEditVd>(10, 100, 121, 21);
  const vd_test::TFiledTwice filed = vd_test::FileAndReadBack(edit, copy);
  // Equal bytes show that the copy took over what was filed. A property missing from both filings
  // would still pass, which is why the entries are looked up one by one as well.
  EXPECT_TRUE(filed.SameBytes) << filed.First << "\n----\n" << filed.Second;
  for (const char* entry : {"ControlLabel.Caption = 'City'", "ControlLabel.WordWrap = True",
                            "ControlLabel.Font.Height = ", "ControlLabel.ParentFont = False",
                            "ControlLabel.ParentShowHint = False", "ControlLabel.ShowHint = True",
                            "ControlLabel.Layout = tlBottom", "ControlLabel.BiDiMode = bdRightToLeftReadingOnly",
                            "ControlLabel.ParentBiDiMode = False", "ControlLabel.DragMode = dmAutomatic"})
    EXPECT_NE(filed.First.find(entry), std::string::npos) << entry << "\n" << filed.First;
  EXPECT_EQ(copy->ControlLabel()->Caption(), u"City");
  // The right text alone would not prove that the caption counts as set; a fallback could show a
  // text too.
  EXPECT_TRUE(copy->ControlLabel()->CaptionStored());
  EXPECT_EQ(copy->ControlLabel()->Layout(), ui::tlBottom);
  EXPECT_EQ(copy->ControlLabel()->BiDiMode(), ui::bdRightToLeftReadingOnly);
  EXPECT_FALSE(copy->ControlLabel()->ParentBiDiMode());
  EXPECT_EQ(copy->ControlLabel()->DragMode(), ui::dmAutomatic);

  // Set on the label, the left-to-right direction is filed too: it is no longer the parent's.
  label->SetBiDiMode(ui::bdLeftToRight);
  text = vd_test::StreamedText(edit);
  EXPECT_NE(text.find("ControlLabel.BiDiMode = bdLeftToRight"), std::string::npos) << text;
  // Taken from the parent again, the direction is not the label's to file.
  label->SetParentBiDiMode(true);
  text = vd_test::StreamedText(edit);
  EXPECT_EQ(text.find("ControlLabel.BiDiMode"), std::string::npos) << text;
  EXPECT_EQ(text.find("ControlLabel.ParentBiDiMode"), std::string::npos) << text;

  // Hidden again, its size is not filed.
  label->SetVisible(false);
  text = vd_test::StreamedText(edit);
  EXPECT_EQ(text.find("ControlLabel.Width"), std::string::npos) << text;
  EXPECT_EQ(text.find("ControlLabel.Height"), std::string::npos) << text;
}

}  // namespace
