// The data grid's cell editor, driven by keys and clicks injected on the headless window
// system: the grid's shortcuts while the editor has the focus, a double click that steps
// nothing, the required field's mark under the text, and the row panel's repainting.

#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/input/inplace_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/grid/lists/popup_list_box.h"
#include "components/tools/text/mru_list.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/utf.h"
#include "platform/win/backend.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using win::headless::ksCtrl;
using win::headless::ksShift;

// One call of the find dialog as the fake below records it, so a test can check both how often the
// dialog was opened and with what.
struct TEditorFindCall {
  std::string Text;
  bool Modal = false;
};
// Lives outside the fixture because the hook is a plain function with no object to write to. The
// fixture's constructor empties it, so the counts in a test start at zero.
std::vector<TEditorFindCall> g_editorFinds;
// Stands in for the find dialog through FindDialogProcVd. It shows nothing and returns at once,
// keeping only the text and the modal flag; the grid, the second string and the columns are
// ignored.
void EditorFakeFindDialog(TCustomDBGridVd*, const rtl::String& Text, const rtl::String&, const TColumnFieldsArrVd&,
                          bool Modal) {
  g_editorFinds.push_back({rtl::StringToUtf8(Text), Modal});
}

std::string EditorU8(const rtl::String& S) { return rtl::StringToUtf8(S); }

// The data grid with the axis grid's editor in place of its own.
class TAxisEditorGridVd : public TCustomDBGridVd {
  RTL_CLASS(TAxisEditorGridVd, TCustomDBGridVd)
 public:
  using TCustomDBGridVd::TCustomDBGridVd;
  // Tests run against this grid show what the base editor does by itself, as a contrast to the
  // data grid's own editor.
  TInplaceEdit* CreateInplaceEdit() override { return rtl::Create<TDBAxisGridInplaceEdit>(this); }
};

// Ten records of id, two strings s0 ("a<R>") and s1 ("b<R>") and a number n (R); columns
// s0, s1 and n; the grid focused on record 5, column s0.
class InplaceEditTest : public TStdTest {
 public:
  // The fields are defined before the records are added and the dataset opened. The grid is built
  // last, because Build already moves the dataset and pumps messages.
  InplaceEditTest() {
    DataSet->FieldDefs()->Add(u"id", db::ftInteger);
    DataSet->FieldDefs()->Add(u"s0", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"s1", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"n", db::ftInteger);
    // The digit in every value is the record's id, so an expected value names its record: record 5
    // reads "a5", "b5" and 5, and the one before it "a4", "b4" and 4.
    for (int r = 0; r < 10; ++r) {
      const rtl::String number = rtl::Utf8ToString(std::to_string(r));
      DataSet->AddRecordData(
          {rtl::Variant(r), rtl::Variant(u"a" + number), rtl::Variant(u"b" + number), rtl::Variant(r)});
    }
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    FindDialogProcVd = &EditorFakeFindDialog;
    g_editorFinds.clear();
    Build<TCustomDBGridVd>();
  }
  ~InplaceEditTest() override {
    // A test may end with the dataset inserting or editing. The destructor's body runs before the
    // members are released, so the pending record is dropped while the dataset and its source
    // still exist.
    if (DataSet->State() != db::dsBrowse) DataSet->Cancel();
    // The hook is global and would otherwise stay set for tests outside this fixture.
    FindDialogProcVd = nullptr;
  }

  // Makes the grid of class TGrid and brings it to the fixture's starting state. It may be called
  // again in a test to change the class: the old grid is freed first, and pointers to it, its
  // columns or its editor are then no longer valid.
  template <class TGrid>
  void Build() {
    if (Grid != nullptr) rtl::Free(Grid);
    Grid = Make<TGrid>(0, 0, 380, 200);
    for (const char16_t* name : {u"s0", u"s1", u"n"}) {
      TColumnVd* column = Grid->Columns()->Add();
      column->SetFieldName(name);
      column->SetWidth(80);
    }
    Grid->SetDataSource(Source.get());
    Grid->SetFocus();
    // Going to the first record before moving by 5 gives record 5 wherever the dataset stood,
    // which matters when a test builds a second grid.
    DataSet->First();
    DataSet->MoveBy(5);
    Grid->SetSelectedIndex(0);
    H.Pump();
  }

  // The editor open and focused over column Col of the current record.
  TDBAxisGridInplaceEdit* Edit(int Col) {
    // The column is chosen and the grid focused before F2, since the key goes to the focused
    // control and opens the editor on the selected cell. The checks then make sure that the inner
    // text control has the focus, so keys a test presses next go through the editor.
    Grid->SetSelectedIndex(Col);
    Grid->SetFocus();
    H.Press(win::VK_F2);
    TDBAxisGridInplaceEdit* editor = Grid->AxisInplaceEditor();
    EXPECT_TRUE(editor != nullptr && editor->Visible());
    EXPECT_TRUE(editor->EditCoreControl()->Focused());
    return editor;
  }
  [[nodiscard]] int Current() const { return static_cast<int>(DataSet->FieldByName(u"id")->AsInteger()); }
  [[nodiscard]] std::string Value(const char16_t* Field) const {
    return EditorU8(DataSet->FieldByName(Field)->AsString());
  }

  // Members are released in reverse order of declaration: the source before the dataset it refers
  // to, and the text engine's saver after both.
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TCustomDBGridVd* Grid = nullptr;
};

// --- Keys.

TEST_F(InplaceEditTest, EnterAsTabMovesOnWithoutTheEditorAndGoesToAnOpenRecentValuesList) {
  SetOptionVd(Grid, dghEnterAsTab, true);
  TDBAxisGridInplaceEdit* editor = Edit(0);
  std::vector<ui::Word> editorKeys;
  // Records the key codes that reach the editor's own handler. An empty list after Enter shows
  // that the grid took the key before the editor handled it.
  editor->SetOnKeyDown([&](rtl::TObject*, ui::Word& Key, ui::TShiftState) { editorKeys.push_back(Key); });
  H.Press(win::VK_RETURN);
  EXPECT_EQ(Grid->SelectedIndex(), 1);
  EXPECT_EQ(Current(), 5);
  EXPECT_TRUE(editorKeys.empty()) << "the editor saw Enter";
  H.Press(win::VK_RETURN, ksShift);
  EXPECT_EQ(Grid->SelectedIndex(), 0) << "Shift+Enter goes back as Shift+Tab";

  // With the list of recent values open, Enter chooses from it and the cell stays.
  TColumnVd* column = Grid->Columns()->Columns(0);
  column->MRUList()->Items()->Add(u"apple");
  column->MRUList()->Items()->Add(u"apricot");
  column->MRUList()->SetActive(true);
  editor = Edit(0);
  editor->SetOnKeyDown([&](rtl::TObject*, ui::Word& Key, ui::TShiftState) { editorKeys.push_back(Key); });
  // With the old "a5" selected, the typed "ap" replaces it. Both entries begin with "ap", so the
  // list has something to offer and opens.
  editor->SelectAll();
  H.Type(u"ap");
  ASSERT_NE(editor->MRUListControl(), nullptr);
  ASSERT_TRUE(editor->MRUListControl()->Showing());
  // Typing has left its own keys in the record. After this only Down and Enter are pressed, and
  // the check below expects Enter alone: Down moves to "apple" in the list without reaching the
  // editor's handler.
  editorKeys.clear();
  H.Press(win::VK_DOWN);
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(editor->MRUListControl()->Showing());
  EXPECT_EQ(EditorU8(editor->Text()), "apple");
  EXPECT_EQ(Grid->SelectedIndex(), 0);
  EXPECT_EQ(editorKeys, std::vector<ui::Word>{win::VK_RETURN}) << "the editor had Enter";
}

TEST_F(InplaceEditTest, CtrlQuoteTakesThePreviousRecordsValue) {
  TDBAxisGridInplaceEdit* editor = Edit(1);
  // 222 is the virtual key of the quote character on a US keyboard. The grid stands on record 5,
  // so s1 goes from "b5" to record 4's "b4". The value is only set, not posted, which leaves the
  // dataset in dsEdit until the destructor cancels it.
  H.Press(222, ksCtrl);
  EXPECT_EQ(Value(u"s1"), "b4");
  EXPECT_EQ(DataSet->State(), db::dsEdit);
  EXPECT_EQ(EditorU8(editor->Text()), "b4") << "the editor shows the value taken";
}

TEST_F(InplaceEditTest, CtrlFStartsASearchAndAgainOpensTheFindDialogWithTheSelectedText) {
  SetOptionVd(Grid, dghIncSearch, true);
  SetOptionVd(Grid, dghDialogFind, true);
  TDBAxisGridInplaceEdit* editor = Edit(0);
  // Both options are on and share the shortcut. The first press goes to the incremental search,
  // which begins with an empty text, and the dialog is not called.
  H.Press('F', ksCtrl);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  EXPECT_EQ(Grid->InplaceSearch().TimeOut, -1);
  EXPECT_EQ(EditorU8(Grid->InplaceSearch().Text), "");
  EXPECT_TRUE(g_editorFinds.empty());

  // The search hides the editor, so the shortcut again in the editor is typed ahead: both
  // presses wait for the editor before the first is handled.
  Grid->StopInplaceSearch();
  editor = Edit(0);
  ASSERT_EQ(EditorU8(editor->Text()), "a5");
  // The arguments act as a start and a length: 1 and 1 select the "5" of "a5", the text the dialog
  // is expected to receive below.
  editor->SetSel(1, 1);
  // Ctrl is held across both presses and released only after the pump, so each F is handled as
  // Ctrl+F.
  H.KeyDown(win::VK_CONTROL);
  for (int i = 0; i < 2; ++i) {
    win::DeliverKey('F', true);
    win::DeliverKey('F', false);
  }
  H.Pump();
  H.KeyUp(win::VK_CONTROL);
  EXPECT_FALSE(Grid->InplaceSearch().Searching);
  // One call for two presses: the first started the search, the second ended it and opened the
  // dialog.
  ASSERT_EQ(g_editorFinds.size(), 1u);
  EXPECT_EQ(g_editorFinds[0].Text, "5");
  // Compared with the grid's own answer, so the test does not depend on which of the two modes is
  // in force.
  EXPECT_EQ(g_editorFinds[0].Modal, Grid->IsFindDialogShowAsModal());

  // Without the incremental search the shortcut is the find dialog's alone.
  SetOptionVd(Grid, dghIncSearch, false);
  editor = Edit(1);
  editor->SelectAll();
  H.Press('F', ksCtrl);
  EXPECT_FALSE(Grid->InplaceSearch().Searching);
  // The list was not cleared in between, so this call is the second entry. The text is the whole
  // of "b5", selected in column s1.
  ASSERT_EQ(g_editorFinds.size(), 2u);
  EXPECT_EQ(g_editorFinds[1].Text, "b5");
}

TEST_F(InplaceEditTest, TheSearchPanelsShortcutTurnsOnTheSearchEditorModeAfterTheSearchesKeys) {
  // With the find dialog out of the way, only the incremental search and the search panel compete
  // for Ctrl+F.
  SetOptionVd(Grid, dghDialogFind, false);
  Grid->SearchPanel()->SetShortCut(ui::ShortCut('F', {ui::ssCtrl}));
  struct Case {
    const char* Name;
    bool IncSearch;
    bool PanelEnabled;
    bool SearchEditorMode;
    bool Searching;
  };
  // The last two columns are the expected outcome. When both the search and the panel could take
  // the key, as in the third case, only the search starts and the search editor mode stays off.
  const Case cases[] = {
      {"panel", false, true, true, false},
      {"disabled panel", false, false, false, false},
      // The incremental search's shortcut comes first in the editor.
      {"incremental search first", true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A case may leave a search running or the search editor mode on. Both are reset first, so
    // what is checked after the key press comes from that press.
    Grid->StopInplaceSearch();
    Grid->SetSearchEditorMode(false);
    SetOptionVd(Grid, dghIncSearch, c.IncSearch);
    Grid->SearchPanel()->SetEnabled(c.PanelEnabled);
    Edit(0);
    H.Press('F', ksCtrl);
    EXPECT_EQ(Grid->SearchEditorMode(), c.SearchEditorMode);
    EXPECT_EQ(Grid->InplaceSearch().Searching, c.Searching);
  }
}

// --- The mouse.

TEST_F(InplaceEditTest, ADoubleClickStepsNoValueHereButStillDoesInTheAxisGridsEditor) {
  struct Case {
    const char* Name;
    bool AxisEditor;
    const char* Value;
  };
  // Record 5 holds 5 in n, so an unchanged "5" means no step and "6" means one step up. The data
  // grid's case has to come first, because the second replaces the fixture's grid and nothing
  // builds the first one again.
  const Case cases[] = {{"data grid's editor", false, "5"}, {"axis grid's editor", true, "6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.AxisEditor) Build<TAxisEditorGridVd>();
    // Set after the possible rebuild, since Build creates new columns and the setting would be
    // lost with the old ones.
    Grid->Columns()->Columns(2)->SetDblClickNextVal(true);
    TDBAxisGridInplaceEdit* editor = Edit(2);
    H.DoubleClick(editor->EditCoreControl()->Handle(), win::TPoint{4, 4});
    EXPECT_EQ(Value(u"n"), c.Value);
    // Drops the stepped value, so the record holds 5 again for whatever follows.
    DataSet->Cancel();
  }
}

TEST_F(InplaceEditTest, APressOnTheFrameFocusesTheTextAndRaisesTheEditorsMouseDown) {
  TDBAxisGridInplaceEdit* editor = Edit(0);
  int editorDowns = 0;
  int gridDowns = 0;
  editor->SetOnMouseDown([&](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { ++editorDowns; });
  Grid->SetOnMouseDown([&](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { ++gridDowns; });
  // Edit left the focus in the text. It is moved to the grid so that the check after the click can
  // only hold if the press itself brought it back.
  Grid->SetFocus();
  H.Pump();
  // The click goes to x = 1 of the outer editor. It lands on the frame only if the inner edit
  // begins further right, so the test stops here if the layout leaves no frame to press.
  ASSERT_GT(editor->EditCoreControl()->Left(), 1);
  H.Click(editor->Handle(), win::TPoint{1, editor->Height() / 2});
  EXPECT_TRUE(editor->EditCoreControl()->Focused());
  EXPECT_EQ(editorDowns, 1);
  EXPECT_EQ(gridDowns, 0);
}

// --- The required mark.

class RequiredMarkTest : public InplaceEditTest {
 public:
  // The base constructor has already opened the dataset and built the grid, so the field and the
  // column are there to be set. Both switches are needed for a mark: the field's Required and the
  // column's HighlightRequired.
  RequiredMarkTest() {
    DataSet->FieldByName(u"s1")->SetRequired(true);
    Grid->Columns()->Columns(1)->SetHighlightRequired(true);
  }

  // The red dotted lines one paint of the inner edit draws.
  std::vector<gfx::TDrawRecord> MarkLines(TDBAxisGridInplaceEdit* Editor) {
    // Sends WM_PAINT with a device context in its first parameter, so the edit paints on a surface
    // of the test's own and the log records each drawing call. This forces a paint whether or not
    // one is due; whether the edit repaints by itself is what RedOnScreen tells.
    ui::TWinControl* edit = Editor->EditCoreControl();
    gfx::TSurface surface{edit->Width(), edit->Height()};
    gfx::TDeviceContext dc{&surface};
    gfx::TDrawLog log;
    dc.SetRecorder(&log);
    win::SendMessage(edit->Handle(), win::WM_PAINT, reinterpret_cast<win::WPARAM>(&dc), 0);
    std::vector<gfx::TDrawRecord> lines;
    // The low 16 bits of Flags are compared with the pen style; the bits above them are masked
    // off.
    for (const gfx::TDrawRecord& r : log.OfKind(gfx::dkLine))
      if (r.Color == gfx::clRed && (r.Flags & 0xFFFF) == gfx::psDot) lines.push_back(r);
    return lines;
  }
  // Whether the screen shows red on the inner edit's bottom row, as the window system last
  // painted it.
  bool RedOnScreen(TDBAxisGridInplaceEdit* Editor) {
    ui::TWinControl* edit = Editor->EditCoreControl();
    win::TRect window{};
    win::GetWindowRect(Form->Handle(), window);
    const gfx::TSurface* image = win::WindowImage(Form->Handle());
    for (int x = 0; x < edit->ClientWidth(); ++x) {
      // The image belongs to the form's window, so the point goes from client to screen
      // coordinates and then loses the window's origin. With the window at 100 and the point at
      // screen x 130, pixel 30 is read.
      const gfx::TPoint p = edit->ClientToScreen(gfx::TPoint{x, edit->ClientHeight() - 1});
      if (image->Pixel(p.X - window.Left, p.Y - window.Top) == gfx::clRed) return true;
    }
    return false;
  }
};

TEST_F(RequiredMarkTest, AnEmptyRequiredFieldWhileInsertingIsUnderlinedUntilItIsFilled) {
  // The inserted record has no value in s1, which together with the fixture's two switches meets
  // the conditions for the mark.
  DataSet->Insert();
  TDBAxisGridInplaceEdit* editor = Edit(1);
  H.Pump();
  gfx::TRect rect{};
  win::SendMessage(editor->EditCoreControl()->Handle(), win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&rect));
  const int bottom = editor->EditCoreControl()->ClientHeight() - 1;
  const std::vector<gfx::TDrawRecord> lines = MarkLines(editor);
  ASSERT_EQ(lines.size(), 1u);
  // The line lies on the last client row and is inset from the text rectangle. For a rectangle
  // from 0 to 70 it runs from 2 to 67.
  EXPECT_EQ(lines[0].Points, (std::vector<gfx::TPoint>{{rect.Left + 2, bottom}, {rect.Right - 3, bottom}}));
  EXPECT_TRUE(RedOnScreen(editor)) << "the mark shows over the painted text";

  // Typing leaves the field empty until the text is written back; here the value comes from
  // elsewhere (code, or another control on the field), the same as the editor's text.
  H.Type(u"abc");
  EXPECT_EQ(MarkLines(editor).size(), 1u);
  DataSet->FieldByName(u"s1")->SetAsString(u"abc");
  H.Pump();
  // This is the check that a repaint really took place. MarkLines below paints afresh and would
  // come out empty even if the screen still showed the old mark.
  EXPECT_FALSE(RedOnScreen(editor)) << "the next paint left the mark out";
  EXPECT_TRUE(MarkLines(editor).empty());
}

TEST_F(RequiredMarkTest, OnlyAnEditedRecordsEmptyRequiredFieldOfAHighlightingColumnIsMarked) {
  struct Case {
    const char* Name;
    bool Insert;
    bool Required;
    bool Highlight;
    bool Marked;
  };
  // The first case meets every condition; each of the others turns one of them off and expects no
  // mark.
  const Case cases[] = {
      {"inserting", true, true, true, true},
      {"browsing", false, true, true, false},
      {"not required", true, false, true, false},
      {"column not highlighting", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Ends the insert of the case before, so that the browsing case really browses and each insert
    // starts from a browsing dataset.
    if (DataSet->State() != db::dsBrowse) DataSet->Cancel();
    DataSet->FieldByName(u"s1")->SetRequired(c.Required);
    Grid->Columns()->Columns(1)->SetHighlightRequired(c.Highlight);
    if (c.Insert) DataSet->Insert();
    EXPECT_EQ(MarkLines(Edit(1)).size(), c.Marked ? 1u : 0u);
  }
}

TEST_F(RequiredMarkTest, TheColumnsHandlerTurnsTheMarkOnOrOff) {
  rtl::TObject* sender = nullptr;
  std::string text;
  bool answer = false;
  // The handler decides through DrawState, and the test changes its answer between paints through
  // the captured variable. It also keeps the sender and text it was given, to show that they are
  // the editor and the editor's text.
  Grid->Columns()->Columns(1)->SetOnCheckDrawRequiredState(
      [&](rtl::TObject* Sender, const rtl::String& Text, bool& DrawState) {
        sender = Sender;
        text = EditorU8(Text);
        DrawState = answer;
      });
  TDBAxisGridInplaceEdit* editor = Edit(1);
  answer = true;
  // Neither state nor value calls for a mark here, since the record is only browsed and s1 holds
  // "b5", so the line comes from the handler's answer alone.
  EXPECT_EQ(MarkLines(editor).size(), 1u) << "a filled field while browsing";
  EXPECT_EQ(sender, editor);
  EXPECT_EQ(text, "b5");
  DataSet->Insert();
  editor = Edit(1);
  // The opposite case: an empty required field while inserting would be marked, and the handler's
  // answer suppresses it.
  answer = false;
  EXPECT_TRUE(MarkLines(editor).empty()) << "an empty field while inserting";
}

// --- Repainting.

TEST_F(InplaceEditTest, ARowPanelsEditorInvalidatesItsInnerEditToo) {
  struct Case {
    const char* Name;
    bool RowPanel;
    bool InnerEditDue;
  };
  const Case cases[] = {{"cells", false, false}, {"row panel", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Set before the editor opens, so that the editor is shown in the layout under test.
    Grid->RowPanel()->SetActive(c.RowPanel);
    TDBAxisGridInplaceEdit* editor = Edit(0);
    H.Pump();
    win::TRect due{};
    // Nothing may be waiting to be painted in the inner edit before the call. Otherwise an older
    // update region could pass for the one Invalidate makes.
    ASSERT_FALSE(win::GetUpdateRect(editor->EditCoreControl()->Handle(), &due, false));
    editor->Invalidate();
    EXPECT_TRUE(win::GetUpdateRect(editor->Handle(), &due, false));
    // The outer editor is due for painting in both layouts; the inner edit is a window with its
    // own update region, and only the row panel's case expects it to be due as well.
    EXPECT_EQ(win::GetUpdateRect(editor->EditCoreControl()->Handle(), &due, false), c.InnerEditDue);
  }
}

}  // namespace
}  // namespace vd_test
