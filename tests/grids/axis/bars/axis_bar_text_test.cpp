// The column's texts (what a cell shows, what an editor starts from), whether a cell may
// change, and how values and texts are written back.

#include <gtest/gtest.h>

#include <functional>

#include "grids/axis/bars/axis_bar.h"
#include "platform/db/db_errors.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/format_settings.h"
#include "tests/grids/axis/bars/axis_bar_value_fixture.h"

using rtl::String;
using rtl::Variant;
using namespace vd;
using vd_test::AxisBarValues;
using vd_test::THookedAxisBarVd;
using vd_test::Shown;

namespace {

// Runs the text, modify and write tests on the value fixture with fixed format settings, so
// expected numbers and dates don't depend on the machine's locale. Images is public because the
// table rows reach it through an AxisBarText pointer, and a test derived from this class couldn't
// use a protected member that way.
class AxisBarText : public AxisBarValues {
 public:
  // Members are constructed before this body runs, so KeepSettings already exists when the shared
  // settings are overwritten.
  AxisBarText() {
    rtl::FormatSettings().DecimalSeparator = u'.';
    // The slash in a date format stands for this separator, which is why "yyyy/mm/dd hh:nn" is
    // expected to show 2026-03-04 05:06.
    rtl::FormatSettings().DateSeparator = u'-';
    rtl::FormatSettings().TimeSeparator = u':';
    rtl::FormatSettings().ShortDateFormat = u"yyyy-mm-dd";
    rtl::FormatSettings().LongTimeFormat = u"hh:nn:ss";
  }
  rtl::TFormatSettingsSaver KeepSettings;
  rtl::Owned<gfx::TCustomImageList> Images{rtl::Create<gfx::TCustomImageList>(nullptr)};
};

// One bar and the five things read from it: the text shown, the text and value for editing, and
// what GetEditText leaves in the grid as the editor's text and key. "Null" in a value column
// stands for a Null variant.
struct TTextRow {
  const char* Name;
  const char16_t* Field;
  // Null when the row needs nothing beyond a new bar on its field.
  std::function<void(AxisBarText*, THookedAxisBarVd*)> Setup;
  const char16_t* Display;
  const char16_t* Edit;
  const char* EditValue;
  const char16_t* EditorText;
  const char* EditorKey;
};

TEST_F(AxisBarText, TextsByBarType) {
  // Builds a setup with the keys 1 and 2 shown as One and Two. NotInKeyList is the pick-list line
  // used for a value outside the keys: 0 gives One, while -1 and 2 name no line and give an empty
  // text. The editor's text stays empty in all three cases, and the value itself is kept as its
  // key.
  auto keys = [](int NotInKeyList, const char16_t* Value) {
    return [=](AxisBarText* T, THookedAxisBarVd* B) {
      SetLines(B->KeyList(), {u"1", u"2"});
      SetLines(B->PickList(), {u"One", u"Two"});
      B->SetNotInKeyListIndex(NotInKeyList);
      T->Put(u"i", Variant(String(Value)));
    };
  };
  auto format = [](const char16_t* Format) {
    return [=](AxisBarText*, THookedAxisBarVd* B) { B->SetDisplayFormat(Format); };
  };
  const TTextRow rows[] = {
      {"a plain integer", u"i", nullptr, u"5", u"5", "5", u"5", "Null"},
      {"a key in the key list", u"i", keys(-1, u"2"), u"Two", u"Two", "Two", u"Two", "2"},
      {"a key outside, no fallback", u"i", keys(-1, u"3"), u"", u"", "", u"", "3"},
      {"a key outside, fallback inside", u"i", keys(0, u"3"), u"One", u"One", "One", u"", "3"},
      {"a key outside, fallback beyond", u"i", keys(2, u"3"), u"", u"", "", u"", "3"},
      {"a key image list", u"i",
       [](AxisBarText* T, THookedAxisBarVd* B) {
         // With an image list, a key is shown as a picture: even the matching key 5 gives empty
         // texts, and only the editor's key still carries the value.
         SetLines(B->KeyList(), {u"5"});
         B->SetImageList(T->Images.get());
       },
       u"", u"", "", u"", "5"},
      {"a memo without memo text", u"m", nullptr, u"(MEMO)", u"(MEMO)", "a\nb", u"(MEMO)", "Null"},
      {"a memo with memo text", u"m", [](AxisBarText* T, THookedAxisBarVd*) { T->Grid->SetDrawMemoText(true); },
       u"a\nb", u"a\nb", "a\nb", u"a\r\nb", "Null"},
      {"a field edit mask", u"s",
       [](AxisBarText* T, THookedAxisBarVd*) {
         // The mask's literal dash appears only in the edit text, as 12-34. The shown text, the
         // edit value and the text handed to the editor keep the bare 1234.
         T->F(u"s")->SetEditMask(u"00-00;0;_");
         T->Put(u"s", Variant(String(u"1234")));
       },
       u"1234", u"12-34", "1234", u"1234", "Null"},
      {"a float format", u"f", format(u"0.00"), u"2.50", u"2.5", "2.5", u"2.5", "Null"},
      {"a BCD format", u"n", format(u"0.000"), u"1.250", u"1.25", "1.25", u"1.25", "Null"},
      {"a date-time format", u"d", format(u"yyyy/mm/dd hh:nn"), u"2026-03-04 05:06", u"2026-03-04 05:06:00",
       "2026-03-04 05:06:00", u"2026-03-04 05:06:00", "Null"},
      {"a string format shows nothing", u"s", format(u"0.00"), u"", u"abc", "abc", u"abc", "Null"},
      {"a Null under a format", u"f",
       [](AxisBarText* T, THookedAxisBarVd* B) {
         // A Null must stay empty and not be formatted as a zero.
         B->SetDisplayFormat(u"0.00");
         T->Put(u"f", Variant::Null());
       },
       u"", u"", "Null", u"", "Null"},
  };
  for (const TTextRow& row : rows) {
    SCOPED_TRACE(row.Name);
    Grid->AxisBars()->Clear();
    Grid->SetDrawMemoText(false);
    THookedAxisBarVd* bar = Grid->Add(row.Field);
    if (row.Setup) row.Setup(this, bar);
    EXPECT_EQ(rtl::StringToUtf8(bar->DisplayText()), rtl::StringToUtf8(row.Display));
    EXPECT_EQ(rtl::StringToUtf8(bar->EditText()), rtl::StringToUtf8(row.Edit));
    EXPECT_EQ(Shown(bar->EditValue()), row.EditValue);
    // The results are read from the grid and not returned, so this call has to come before both
    // checks on the grid.
    bar->GetEditText();
    EXPECT_EQ(rtl::StringToUtf8(Grid->EditText()), rtl::StringToUtf8(row.EditorText));
    EXPECT_EQ(Shown(Grid->EditKeyValue()), row.EditorKey);
    // Puts back the values and the mask that the setups change, since all rows share one record. A
    // new row that alters another field needs its own reset here.
    F(u"s")->SetEditMask(u"");
    Put(u"i", Variant(5));
    Put(u"s", Variant(String(u"abc")));
    Put(u"f", Variant(2.5));
  }
}

// The hook sees the text on its way to the editor and may change it; it runs once, in edit mode.
TEST_F(AxisBarText, TheEditorTextGoesThroughTheCellHookAndNeedsAnActiveLink) {
  THookedAxisBarVd* bar = Grid->Add(u"s");
  std::vector<bool> modes;
  bar->Hook = [&](bool EditMode, TAxisColCellParamsVd* P) {
    modes.push_back(EditMode);
    P->SetText(P->Text() + u"!");
  };
  bar->GetEditText();
  EXPECT_EQ(Grid->EditText(), u"abc!");
  EXPECT_EQ(modes, std::vector<bool>{true});
  // On a closed dataset the hook still runs, but on an empty text, so only its "!" arrives.
  // DisplayText stays empty, which shows that it doesn't pass through this hook.
  Data->Close();
  bar->GetEditText();
  EXPECT_EQ(Grid->EditText(), u"!");
  EXPECT_EQ(bar->GetEditMask(), u"");
  EXPECT_EQ(bar->DisplayText(), u"");
}

// The special row stands for the value 2, so that key shows "(none)" whether or not the switch is
// on. The switch decides only for Null and for keys the list lacks.
TEST_F(AxisBarText, ALookupShowsItsSpecialRowForItsValueAndForNullKeys) {
  THookedAxisBarVd* bar = Grid->Add(u"i");
  LookUpCustomers(bar);
  bar->DropDownSpecRow()->SetCellsText(u"(none)");
  bar->DropDownSpecRow()->SetValue(Variant(2));
  bar->DropDownSpecRow()->SetVisible(true);
  struct {
    // Key 9 is in neither the list nor the special row. With the switch on, the shown text stays
    // empty, yet the editor starts from the special row's value 2; with it off, the editor keeps
    // 9.
    Variant Key;
    bool ShowIfNotInKeyList;
    const char16_t* Display;
    const char* EditorKey;
  } const rows[] = {
      {Variant(1), true, u"Ann", "1"},        {Variant(2), false, u"(none)", "2"},
      {Variant::Null(), true, u"(none)", "2"}, {Variant::Null(), false, u"", "Null"},
      {Variant(9), true, u"", "2"},            {Variant(9), false, u"", "9"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Shown(row.Key) + (row.ShowIfNotInKeyList ? " shown if not in list" : ""));
    bar->DropDownSpecRow()->SetShowIfNotInKeyList(row.ShowIfNotInKeyList);
    Put(u"i", row.Key);
    EXPECT_EQ(rtl::StringToUtf8(bar->DisplayText()), rtl::StringToUtf8(row.Display));
    EXPECT_EQ(bar->EditText(), bar->DisplayText());
    bar->GetEditText();
    EXPECT_EQ(Shown(Grid->EditKeyValue()), row.EditorKey);
    EXPECT_EQ(Grid->EditText(), bar->DisplayText());
  }
}

// The bar's own mask wins while it is set. It is cleared before the key list is filled, and the
// field's mask is still in place, so the empty result can come only from the key list.
TEST_F(AxisBarText, TheEditMaskIsTheBarsThenTheFieldsUnlessAKeyListDecides) {
  THookedAxisBarVd* bar = Grid->Add(u"s");
  F(u"s")->SetEditMask(u"00-00;0;_");
  EXPECT_EQ(bar->GetEditMask(), u"00-00;0;_");
  bar->SetEditMask(u"999");
  EXPECT_EQ(bar->GetEditMask(), u"999");
  bar->SetEditMask(u"");
  SetLines(bar->KeyList(), {u"x"});
  EXPECT_EQ(bar->GetEditMask(), u"");
}

// --- Modify rules.

struct TModifyRow {
  const char* Name;
  const char16_t* Field;
  std::function<void(AxisBarText*, THookedAxisBarVd*)> Setup;
  // The answer of CanModify(false), which asks without starting an edit.
  bool Expected;
};

// A plain field may change; each other row alters one condition or combines the few it needs, so a
// failure points to a single rule.
TEST_F(AxisBarText, CanModifyFollowsGridBarLinkFieldAndHook) {
  const TModifyRow rows[] = {
      {"a plain field", u"i", nullptr, true},
      {"a read-only grid", u"i", [](AxisBarText* T, THookedAxisBarVd*) { T->Grid->SetReadOnly(true); }, false},
      {"a read-only bar", u"i", [](AxisBarText*, THookedAxisBarVd* B) { B->SetReadOnly(true); }, false},
      {"a read-only link", u"i", [](AxisBarText* T, THookedAxisBarVd*) { T->Grid->DataLink()->SetReadOnly(true); },
       false},
      {"a read-only field", u"i", [](AxisBarText* T, THookedAxisBarVd*) { T->F(u"i")->SetReadOnly(true); }, false},
      {"a blob without OnSetText", u"g", nullptr, false},
      {"a blob with OnSetText", u"g",
       [](AxisBarText* T, THookedAxisBarVd*) {
         // The handler does nothing: its mere presence is what makes the blob writable.
         T->F(u"g")->SetOnSetText(db::TFieldSetTextEvent([](db::TField*, const String&) {}));
       },
       true},
      {"a memo without memo text", u"m", nullptr, false},
      {"a memo with memo text", u"m", [](AxisBarText* T, THookedAxisBarVd*) { T->Grid->SetDrawMemoText(true); }, true},
      {"a lookup over a key field", u"s", [](AxisBarText* T, THookedAxisBarVd* B) { T->LookUpCustomers(B); }, true},
      {"a lookup over a read-only key field", u"s",
       [](AxisBarText* T, THookedAxisBarVd* B) {
         // The bar sits on s, but the lookup writes its key field i, so the read-only state of i
         // decides.
         T->LookUpCustomers(B);
         T->F(u"i")->SetReadOnly(true);
       },
       false},
      {"updates off while browsing", u"i",
       [](AxisBarText* T, THookedAxisBarVd*) { T->Grid->SetAllowedOperations({alopInsertVd, alopAppendVd}); }, false},
      {"updates off while inserting", u"i",
       [](AxisBarText* T, THookedAxisBarVd*) {
         // Updates are not allowed, but the dataset is already inserting, and changing the new
         // record counts as part of the insert.
         T->Grid->SetAllowedOperations({alopInsertVd, alopAppendVd});
         T->Data->Insert();
       },
       true},
      {"a hook that lifts read-only", u"i",
       [](AxisBarText*, THookedAxisBarVd* B) {
         // The hook runs after the bar's own read-only setting has been taken into account, so it
         // can lift the restriction as well as impose it.
         B->SetReadOnly(true);
         B->Hook = [](bool, TAxisColCellParamsVd* P) { P->SetReadOnly(false); };
       },
       true},
      {"a hook that sets read-only", u"i",
       [](AxisBarText*, THookedAxisBarVd* B) {
         B->Hook = [](bool, TAxisColCellParamsVd* P) { P->SetReadOnly(true); };
       },
       false},
  };
  for (const TModifyRow& row : rows) {
    SCOPED_TRACE(row.Name);
    Grid->AxisBars()->Clear();
    THookedAxisBarVd* bar = Grid->Add(row.Field);
    if (row.Setup) row.Setup(this, bar);
    EXPECT_EQ(bar->CanModify(false), row.Expected);
    EXPECT_NE(Data->State(), db::dsEdit) << "only a try edits";
    // Leaves the insert that one setup starts. The lines after it undo the other switches, because
    // the grid, the link and the fields are shared by all rows.
    Data->Cancel();
    Grid->SetReadOnly(false);
    Grid->DataLink()->SetReadOnly(false);
    Grid->SetDrawMemoText(false);
    Grid->SetAllowedOperations({alopInsertVd, alopUpdateVd, alopDeleteVd, alopAppendVd});
    for (const char16_t* name : {u"i", u"g"}) {
      F(name)->SetReadOnly(false);
      F(name)->SetOnSetText(nullptr);
    }
  }
}

TEST_F(AxisBarText, ANewRecordNeedsInsertOrAppendAllowed) {
  THookedAxisBarVd* bar = Grid->Add(u"i");
  // Deleting the record leaves the dataset empty, so a change could only go into a new record.
  // Update permission alone is then not enough, while either insert or append will do.
  Data->Delete();
  ASSERT_TRUE(Data->IsEmpty());
  EXPECT_TRUE(bar->CanModify(false));
  Grid->SetAllowedOperations({alopUpdateVd, alopDeleteVd});
  EXPECT_FALSE(bar->CanModify(false));
  Grid->SetAllowedOperations({alopUpdateVd, alopAppendVd});
  EXPECT_TRUE(bar->CanModify(false));
}

// Passing true makes CanModify act as well as answer. A refusal must leave no trace: the dataset
// is still browsing and the link isn't marked as modified.
TEST_F(AxisBarText, TryingToEditPutsABrowsingDatasetIntoEditUnlessTheGridIsReadOnly) {
  THookedAxisBarVd* bar = Grid->Add(u"i");
  Grid->SetReadOnly(true);
  EXPECT_FALSE(bar->CanModify(true));
  EXPECT_EQ(Data->State(), db::dsBrowse);
  EXPECT_FALSE(Grid->DataLink()->IsModified());
  Grid->SetReadOnly(false);
  EXPECT_TRUE(bar->CanModify(true));
  EXPECT_EQ(Data->State(), db::dsEdit);
  EXPECT_TRUE(Grid->DataLink()->IsModified());
}

TEST_F(AxisBarText, ReadOnlyForFormsAndEditabilityForTabStops) {
  THookedAxisBarVd* bar = Grid->Add(u"i");
  // Starts as true, so the false expected next proves that the call writes its result and doesn't
  // merely leave it alone.
  bool readOnly = true;
  bar->CheckDataIsReadOnly(readOnly);
  EXPECT_FALSE(readOnly);
  // Without AutoEdit, a browsing dataset counts as read-only until someone puts it into edit
  // explicitly.
  Source->SetAutoEdit(false);
  bar->CheckDataIsReadOnly(readOnly);
  EXPECT_TRUE(readOnly);
  Data->Edit();
  bar->CheckDataIsReadOnly(readOnly);
  EXPECT_FALSE(readOnly) << "an editing dataset needs no AutoEdit";
  Data->Cancel();

  EXPECT_TRUE(bar->IsEditable());
  // Either condition is enough to make the bar not editable, so it is shown again before the
  // read-only case is tried.
  bar->SetVisible(false);
  EXPECT_FALSE(bar->IsEditable());
  bar->SetVisible(true);
  bar->SetReadOnly(true);
  EXPECT_FALSE(bar->IsEditable());
  THookedAxisBarVd* lookup = Grid->Add(u"s");
  LookUpCustomers(lookup);
  EXPECT_TRUE(lookup->IsEditable());
}

TEST_F(AxisBarText, AcceptedKeysFollowTheFieldOrTheKeyListOrTheUpdateHook) {
  THookedAxisBarVd* bar = Grid->Add(u"i");
  // An integer field drops the letters and keeps the digits and the minus sign wherever it stands:
  // 1a2-b3 becomes 12-3.
  EXPECT_EQ(bar->GetAcceptableEditText(u"1a2-b3"), u"12-3");
  // Once there is a key list, the field's rule no longer applies and letters are accepted.
  SetLines(bar->KeyList(), {u"x"});
  EXPECT_TRUE(bar->CanEditAcceptKey(u'a'));
  THookedAxisBarVd* unbound = Grid->Add(u"");
  EXPECT_FALSE(unbound->CanEditAcceptKey(u'a'));
  // A bar without a field takes no keys until something could receive the text. An empty handler
  // is enough for that.
  unbound->SetOnUpdateData(TColCellUpdateDataEventVd([](rtl::TObject*, String&, Variant&, bool&, bool&) {}));
  EXPECT_TRUE(unbound->CanEditAcceptKey(u'a'));
}

// --- Writes.

TEST_F(AxisBarText, TheUpdateHookMayRewriteOrStopTheWrite) {
  THookedAxisBarVd* bar = Grid->Add(u"s");
  Data->Edit();
  // Captured by reference, so changing it later switches the installed hook from stopping the
  // write to letting it through.
  bool handled = true;
  bool inUpdate = false;
  bar->SetOnUpdateData(TColCellUpdateDataEventVd([&](rtl::TObject*, String& Text, Variant&, bool&, bool& Handled) {
    // Recorded inside the hook because the link's update flag is raised only during the write; it
    // must be down again once the call returns.
    inUpdate = Grid->DataLink()->InUpdateData();
    Text = Text + u"?";
    Handled = handled;
  }));
  bar->SetValueAsText(u"new");
  EXPECT_EQ(F(u"s")->AsString(), u"abc");
  EXPECT_TRUE(inUpdate);
  EXPECT_FALSE(Grid->DataLink()->InUpdateData());
  // The hook's change to Text now reaches the field: "new" is written as "new?".
  handled = false;
  bar->SetValueAsText(u"new");
  EXPECT_EQ(F(u"s")->AsString(), u"new?");
}

TEST_F(AxisBarText, ALookupWritesItsKeyFieldsFromValuesAndItsOwnFieldFromText) {
  THookedAxisBarVd* bar = Grid->Add(u"i");
  LookUpCustomers(bar);
  Data->Edit();
  // The value 3 is a key. It goes into the lookup's key field i, and the shown text becomes the
  // matching customer's name.
  bar->SetValueAsVariant(Variant(3));
  EXPECT_EQ(F(u"i")->AsInteger(), 3);
  EXPECT_EQ(bar->DisplayText(), u"Cy");
  bar->SetValueAsVariant(Variant::Null());
  EXPECT_TRUE(F(u"i")->IsNull());
  // A text isn't searched for among the names. It goes to the bar's own field, where "2" becomes
  // the integer 2.
  bar->SetValueAsText(u"2");
  EXPECT_EQ(F(u"i")->AsInteger(), 2);
  Data->Cancel();

  THookedAxisBarVd* pair = Grid->Add(u"s");
  LookUpCustomers(pair, u"i;s", u"id;name");
  Data->Edit();
  // With two key fields the value is an array, and its elements go to the fields in the order they
  // are named: 1 to i and Ann to s.
  pair->SetValueAsVariant(rtl::VarArrayOf({Variant(1), Variant(String(u"Ann"))}));
  EXPECT_EQ(F(u"i")->AsInteger(), 1);
  EXPECT_EQ(F(u"s")->AsString(), u"Ann");
}

TEST_F(AxisBarText, AFieldThatRefusesTheWriteRaisesAndLeavesTheUpdateFlagCleared) {
  THookedAxisBarVd* bar = Grid->Add(u"i");
  Data->Edit();
  // The integer field can't take "abc". The error must reach the caller, and the update flag must
  // be cleared on that way out too.
  EXPECT_THROW(bar->SetValueAsText(u"abc"), rtl::Exception);
  EXPECT_FALSE(Grid->DataLink()->InUpdateData());
  // The refused write leaves the bar usable: the next one goes through and reads back as 42.
  bar->SetValueFromVariantText(Variant(42));
  EXPECT_EQ(F(u"i")->AsInteger(), 42);
  EXPECT_EQ(Shown(bar->GetValueAsVariant()), "42");
}

TEST_F(AxisBarText, MemoTextIsWrittenWholeWhenTheGridDrawsIt) {
  THookedAxisBarVd* bar = Grid->Add(u"m");
  Grid->SetDrawMemoText(true);
  Data->Edit();
  // The line break has to survive, so the text must reach the field as it is and not as its first
  // line only.
  bar->SetValueAsText(u"x\r\ny");
  EXPECT_EQ(F(u"m")->AsString(), u"x\r\ny");
}

}  // namespace
