// A monkey on a form: the input bytes are a sequence of user and program events on a shown
// form holding the library's controls (the axis grid and the data grid over a small table,
// the base grid, a list box, the date-time, number, combo, MRU and check-box edits, and a
// lookup grid over the customers keyed by the table's customer; the axis grid's customer
// cell drops down the lookup box) on the
// headless window system and its virtual clock. After each event the queue is pumped and the clock moves on
// a little, so timers, drop-down animations and deferred layouts run between events.
//
// Each input builds its own window system, table and form and takes them all down again,
// so inputs are independent and whatever an input leaves allocated is a leak.
//
// It stops on a sanitizer report, on an error escaping the loop that the library does not
// raise on purpose (see ExpectedError), and on a wait that would hang (the headless system's
// failure, or a queue that does not run empty).
//
// The byte format (tests/fuzz/gui_monkey_seeds.py writes seeds in it): each event is an
// opcode byte followed by its operands; an operand past the end of the input reads 0.
// At most kMaxEvents events are run per input.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "components/base/language_consts.h"
#include "components/base/settings_keeper.h"
#include "components/edit/combo_box/combo_box.h"
#include "components/edit/date_time/date_time_edit.h"
#include "components/edit/check_box/db_check_box.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/edit/number/number_edit.h"
#include "components/grid/grid.h"
#include "components/grid/lists/list_box.h"
#include "components/tools/text/mru_list.h"
#include "components/tools/data/spec_row.h"
#include "grids/addons/dbgrid_filter_drop_down_form.h"
#include "grids/addons/dbgrid_imp_exp.h"
#include "grids/addons/dbgrid_rtf_export.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/addons/dbgrid_vcldbif.h"
#include "grids/addons/dbgrid_xml_spreadsheet_exp.h"
#include "grids/addons/dblookup_grid.h"
#include "grids/addons/simple_filter_dialog.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/col_cell_params.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/search/find_dialog.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/layout/layout_store_options.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "grids/dbgrid/search/search_panel_control.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/edit_action_set.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/sys/ini_file.h"
#include "platform/sys/ini_text.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/lists.h"
#include "platform/ui/screen.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/headless/headless.h"
#include "platform/win/keys.h"
#include "tests/grids/axis/axis_grid_double.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/fuzz/gui_fuzz_support.h"

namespace {

namespace hl = win::headless;
using rtl::String;
using rtl::Variant;

constexpr int kMaxEvents = 200;
// The properties every grid has, and the data grid's own after them.
constexpr int kGridProperties = 10;
constexpr int kDBGridProperties = 14;
// The data grid's title filter, search panel, grouping and layout came later. They take the
// selector values just past the first two tables, which no kept input used, instead of
// growing the modulus, which would change what the kept inputs do. The clipboard, export
// and import, footer sums, sort markers, the lookup column's box, the search panel's
// options menu and the handlers that take the table away came after them; the title click
// that marks a sort, the rest of the program's handlers that take the data away, and the
// customers taken away and given back came last.
constexpr int kLaterDBGridProperties = 18;

[[noreturn]] void Fail(const std::string& What) {
  std::fprintf(stderr, "gui_monkey_fuzz: %s\n", What.c_str());
  std::abort();
}

// The errors the library raises on purpose for what an input may do, as the application's
// loop would show them to the user; anything else escaping an event is a fault.
// - EAbort: the silent abort, which the loop never shows.
// - EDatabaseError: the table refuses an operation in its state (an edit, post or move on a
//   closed table, a post without an edit, a required value missing) or a value its field
//   cannot hold; the controls pass these on from what the user typed.
// - EConvertError: typed text that is no number or date of the field, raised when the edit
//   or the grid writes it back.
// - EInvalidGridOperationVd: a grid's public property set or read out of its range
//   ("Grid index out of range"), which the monkey does on purpose.
// - A plain Exception with one of the grid's refusals the user is shown: a title filter
//   text that does not parse (typed in the filter row, set by code or restored from a
//   layout), and a column that cannot be grouped or sorted by; and the selected rows'
//   refusal to look at the current row of a closed table; and the grid's own import format
//   refusing bytes that are not of it, which the input may hand over as that format.
// Deliberately not here: list, variant and cast errors, which no input should reach.
bool RefusalShownToUser(const rtl::Exception& E) {
  if (typeid(E) != typeid(rtl::Exception)) return false;
  vd::TVoDidLanguageConsts* texts = vd::VoDidLanguageConsts();
  const rtl::String refusals[] = {texts->LeftBracketExpectedVd(),
                                  texts->QuoteIsAbsentVd(),
                                  texts->ErrorInExpressionVd(),
                                  texts->UnexpectedExpressionAfterOperatorVd(),
                                  texts->UnexpectedANDorORVd(),
                                  texts->IncorrectExpressionVd(),
                                  texts->UnexpectedExpressionBeforeNullVd(),
                                  texts->GroupingByThisColumnIsNotPossibleVd(),
                                  texts->SortingByThisColumnIsNotPossibleVd(),
                                  db::SDataSetClosed,
                                  u"TDBGridVdImportAsVCLDBIF.ReadPrefix: " + texts->InvalidVCLDBIFFormat(),
                                  u"ReadValueFromVCLDBIFStream: Unixpected value type: "};
  return std::any_of(std::begin(refusals), std::end(refusals),
                     [&](const rtl::String& Text) { return E.Message().starts_with(Text); });
}
bool ExpectedError(const rtl::Exception& E) {
  return dynamic_cast<const rtl::EAbort*>(&E) != nullptr || dynamic_cast<const db::EDatabaseError*>(&E) != nullptr ||
         dynamic_cast<const rtl::EConvertError*>(&E) != nullptr ||
         dynamic_cast<const vd::EInvalidGridOperationVd*>(&E) != nullptr || RefusalShownToUser(E);
}

// Runs one step of the monkey with the errors handled as the application's loop would.
template <class F>
void Guarded(const char* Step, F&& Action) {
  try {
    Action();
  } catch (const rtl::Exception& E) {
    if (!ExpectedError(E))
      Fail(std::string(Step) + ": unexpected error " + rtl::StringToUtf8(E.ClassName()) + ": " +
           rtl::StringToUtf8(E.Message()));
  } catch (const hl::EHeadlessFailure& E) {
    Fail(std::string(Step) + ": " + E.Message);
  } catch (const std::exception& E) {
    Fail(std::string(Step) + ": unexpected std::exception: " + E.what());
  }
}

// The bytes as operands; past the end every read is 0.
class TReader {
 public:
  TReader(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
  bool AtEnd() const { return FPos >= FSize; }
  std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  std::int16_t Int16() {
    const unsigned lo = Byte();
    return static_cast<std::int16_t>(lo | (unsigned{Byte()} << 8));
  }
  std::int32_t Int32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{Byte()} << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  // A number a property may be set to: the edges that matter, else a raw one.
  rtl::Integer Number(rtl::Integer Count) {
    switch (const std::uint8_t kind = Byte(); kind % 16) {
      case 0: return 0;
      case 1: return 1;
      case 2: return -1;
      case 3: return Count;
      case 4: return Count - 1;
      case 5: return Count + 1;
      case 6: return INT_MAX;
      case 7: return INT_MIN;
      case 8: return INT_MAX - 1;
      case 9: return INT_MIN + 1;
      case 10: return 1 << 30;
      case 11: return -(1 << 30);
      case 12: return Byte();
      case 13: return -static_cast<rtl::Integer>(Byte());
      default: return Int32();
    }
  }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPos = 0;
};

// The base grid as a descendant that highlights the cell under the mouse uses it.
class TMonkeyGridVd : public vd::TCustomGridVd {
 public:
  explicit TMonkeyGridVd(rtl::TComponent* AOwner) : vd::TCustomGridVd(AOwner) {}
  bool CanHotTrackCell(rtl::Integer, rtl::Integer) override { return true; }
};

// A bar whose text takes the whole cell, as the data grid's column without images.
class TMonkeyAxisBarVd : public vd::TAxisBarVd {
  RTL_CLASS(TMonkeyAxisBarVd, vd::TAxisBarVd)
 public:
  explicit TMonkeyAxisBarVd(rtl::TCollection* Collection) : vd::TAxisBarVd(Collection) {}
  void SetTextArea(gfx::TRect&) override {}
};

// The axis grid with what the data grid adds to it: a column per bar and a row per
// buffered record, a modification that asks the cell, and the hot cell's text bounds read
// from its row's record.
class TMonkeyAxisGridVd : public vd_test::TPaintingAxisGridVd {
 public:
  explicit TMonkeyAxisGridVd(rtl::TComponent* AOwner) : vd_test::TPaintingAxisGridVd(AOwner) {}
  vd::TGridAxisBarsVd* CreateAxisBars() override {
    return rtl::Create<vd::TGridAxisBarsVd>(this, TMonkeyAxisBarVd::StaticClass());
  }
  void UpdateCellTextBoundsAtPos(rtl::Integer ACol, rtl::Integer ARow) override {
    ClearMouseCellTextBounds();
    vd::TAxisBarVd* bar = ARow >= FixedRowCount() ? BarOfCol(ACol) : nullptr;
    SetHotTrackAxisBar(bar);
    if (bar == nullptr) return;
    const rtl::Integer record = ARow - FixedRowCount();
    if (!DataLink()->Active() || record >= DataLink()->RecordCount()) return UpdateMouseCellTextBounds(ACol, ARow, bar);
    const rtl::Integer active = DataLink()->ActiveRecord();
    DataLink()->SetActiveRecord(record);
    UpdateMouseCellTextBounds(ACol, ARow, bar);
    DataLink()->SetActiveRecord(active);
  }
  void InternalLayout() override {
    vd::TCustomDBAxisGridVd::InternalLayout();
    SetColCount(FixedColCount() + std::max<rtl::Integer>(1, AxisBars()->Count()));
    FitRows();
  }
  void DataChanged() override { FitRows(); }
  bool CanEditModify() override { return CanModifyCellData(); }

 private:
  void FitRows() {
    DataLink()->SetBufferCount(20);
    SetRowCount(FixedRowCount() + std::max<rtl::Integer>(1, DataLink()->Active() ? DataLink()->RecordCount() : 0));
  }
};

// The data grid with a hook of the monkey's run after each search panel cell text is read, as
// a program that reads the text its own way does.
class TMonkeyDBGridVd : public vd::TCustomDBGridVd {
 public:
  explicit TMonkeyDBGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  void GetSearchPanelCellText(vd::TColumnVd* Column, rtl::String& Text) override {
    // The text first: what the hook takes away is not read after it.
    vd::TCustomDBGridVd::GetSearchPanelCellText(Column, Text);
    if (OnCellText) OnCellText();
  }
  std::function<void()> OnCellText;
};

// New targets go last, so the targets of the inputs kept so far stay what they were.
enum TTarget {
  tgForm,
  tgAxisGrid,
  tgGrid,
  tgListBox,
  tgDate,
  tgNumber,
  tgCombo,
  tgMRU,
  tgCheck,
  tgPopup,
  tgDBGrid,
  tgSearchPanel,
  tgLookupGrid,
  tgCount
};

// A search strip over a master that searches nothing but keeps the strip's states moving:
// the edit mode, the filter button's apply and cancel. It shows no options button, whose
// menu is modal and would wait for input the monkey does not give.
class TMonkeySearchPanelVd : public vd::TDBGridSearchPanelControlVd {
 public:
  explicit TMonkeySearchPanelVd(rtl::TComponent* AOwner) : vd::TDBGridSearchPanelControlVd(AOwner) {}
  bool CancelSearchFilterEnable() override { return true; }
  bool GetMasterControlSearchEditMode() override { return FEditMode; }
  void SetMasterControlSearchEditMode(bool Value) override { FEditMode = Value; }
  bool MasterControlFilterEnabled() override { return true; }
  int GetSearchInfoBoxWidth() override { return 30; }
  rtl::String GetSearchInfoText() override { return GetSearchingText().empty() ? rtl::String() : u"1/3"; }
  void MasterControlCancelSearchEditorMode() override { FEditMode = false; }
  bool CanPerformSearchActionInMasterControl() override { return true; }

 private:
  bool FEditMode = false;
};

// An INI store in memory, so a layout is saved and restored, or restored from a text the
// input makes, without files.
class TMonkeyIniFile : public sys::TCustomIniFile {
 public:
  TMonkeyIniFile() : sys::TCustomIniFile(u"") {}
  explicit TMonkeyIniFile(const std::string& Utf8) : TMonkeyIniFile() { FText.Parse(Utf8); }
  rtl::String ReadString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Default) override {
    rtl::String value;
    if (!FText.FindValue(Section, Ident, value)) return Default;
    // One pair of matching quotes is no part of the value, as in an INI file.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
      return value.substr(1, value.size() - 2);
    return value;
  }
  void WriteString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Value) override {
    FText.SetValue(Section, Ident, Value);
  }
  void ReadSection(const rtl::String& Section, rtl::TStrings* Strings) override {
    Strings->Clear();
    for (const auto& [key, value] : FText.SectionValues(Section)) Strings->Add(key);
  }
  void ReadSections(rtl::TStrings* Strings) override {
    Strings->Clear();
    for (const rtl::String& name : FText.SectionNames()) Strings->Add(name);
  }
  void ReadSectionValues(const rtl::String& Section, rtl::TStrings* Strings) override {
    Strings->Clear();
    for (const auto& [key, value] : FText.SectionValues(Section)) Strings->Add(key + u"=" + value);
  }
  void EraseSection(const rtl::String& Section) override { FText.EraseSection(Section); }
  void DeleteKey(const rtl::String& Section, const rtl::String& Ident) override { FText.DeleteKey(Section, Ident); }
  void UpdateFile() override {}

 private:
  sys::TIniText FText;
};

// One input's world: the window system, the tables and the form with its controls.
class TMonkey {
 public:
  TMonkey() {
    // A wait that would hang throws EHeadlessFailure with its message, which Guarded reports.
    hl::SetFailureHandler([](const std::string&) {});
    // The calendar's page turn draws frames until its time is up, reading the clock as a
    // real one moves: every read moves the virtual clock a little, so the turn ends after
    // a few frames, and a double click's two clicks still fall within its time.
    H.Clock().SetAutoAdvance(10);
    ui::Application()->SetOnException([](rtl::TObject*, const rtl::Exception& E) {
      if (!ExpectedError(E))
        Fail("the application was handed " + rtl::StringToUtf8(E.ClassName()) + ": " + rtl::StringToUtf8(E.Message()));
    });
    MakeCustomers();
    Source = rtl::Create<db::TDataSource>(nullptr);
    MakeTable();
    MakeTreeTable();
    MakeForm();
  }
  ~TMonkey() {
    rtl::Free(Keeper);
    rtl::Free(Ini);
    rtl::Free(Form);
    ui::TApplication* app = ui::Application();
    while (app->ComponentCount() > 0) rtl::Free(app->Components(app->ComponentCount() - 1));
    app->SetOnException(nullptr);
    rtl::Free(Table);
    rtl::Free(Source);
    rtl::Free(TreeSource);
    rtl::Free(TreeTable);
    rtl::Free(CustomersSource);
    rtl::Free(Customers);
    rtl::FreeAndNil(vd::SharedColCellParamsVd);
    hl::SetFailureHandler(nullptr);
  }

  void Run(TReader& In) {
    for (int i = 0; i < kMaxEvents && !In.AtEnd(); ++i) {
      const std::uint8_t op = In.Byte();
      Guarded("event", [&] { Event(op, In); });
      Guarded("pump", [&] {
        H.Pump();
        H.Advance(10 + (op & 0x1F));
      });
    }
    // Whatever is still open closes as the form goes.
    Guarded("close", [&] {
      H.Press(win::VK_ESCAPE);
      H.Advance(200);
    });
  }

 private:
  void MakeCustomers() {
    Customers = rtl::Create<db::TMemoryDataSet>(nullptr);
    Customers->FieldDefs()->Add(u"id", db::ftInteger);
    Customers->FieldDefs()->Add(u"name", db::ftString, 20);
    for (auto [id, name] : {std::pair{1, u"Ann"}, std::pair{2, u"Bob"}, std::pair{3, u"Cy"}})
      Customers->AddRecordData({Variant(id), Variant(String(name))});
    Customers->Open();
    if (CustomersSource == nullptr) CustomersSource = rtl::Create<db::TDataSource>(nullptr);
    CustomersSource->SetDataSet(Customers);
  }
  // Mixed fields: a number, a text with a pick list, a float, a date, a flag shown as a
  // check box and a customer key looked up by name.
  void MakeTable() {
    Table = rtl::Create<db::TMemoryDataSet>(nullptr);
    auto* defs = Table->FieldDefs();
    defs->Add(u"id", db::ftInteger);
    defs->Add(u"name", db::ftString, 20);
    defs->Add(u"amount", db::ftFloat);
    defs->Add(u"when", db::ftDateTime);
    defs->Add(u"flag", db::ftBoolean);
    defs->Add(u"cust", db::ftInteger);
    const char16_t* names[] = {u"Ann", u"Bob", u"Cy", u"Dee", u"Eve"};
    for (int i = 0; i < 5; ++i)
      Table->AddRecordData({Variant(i + 1), Variant(String(names[i])), Variant(1.5 * i),
                            Variant::FromDate(rtl::EncodeDateTime(2024, 1, 10 + i, 9, 30, 0, 0)), Variant(i % 2 == 0),
                            Variant(i % 3 + 1)});
    Table->Open();
    Source->SetDataSet(Table);
  }
  // The same fields over a dataset that offers the in-memory table double, in a tree of
  // three levels.
  void MakeTreeTable() {
    TreeTable = rtl::Create<vd_test::TMemTableDataSet>(nullptr);
    auto* defs = TreeTable->FieldDefs();
    defs->Add(u"id", db::ftInteger);
    defs->Add(u"name", db::ftString, 20);
    defs->Add(u"amount", db::ftFloat);
    const char16_t* names[] = {u"Ann", u"Bob", u"Cy", u"Dee"};
    for (int i = 0; i < 12; ++i)
      TreeTable->AddRecordData({Variant(i + 1), Variant(String(names[i % 4])), Variant(2.5 * i)});
    TreeTable->Open();
    TreeTable->SetTree({1, 2, 2, 3, 1, 2, 3, 3, 2, 1, 1, 2});
    if (TreeSource == nullptr) TreeSource = rtl::Create<db::TDataSource>(nullptr);
    TreeSource->SetDataSet(TreeTable);
  }
  void MakeForm() {
    Form = rtl::Create<ui::TForm>(nullptr);
    Form->SetBounds(50, 50, 640, 480);

    Axis = Place(rtl::Create<TMonkeyAxisGridVd>(Form), 0, 0, 400, 200);
    vd::SetGridOptionsVd(Axis, vd::GetGridOptionsVd(Axis) + vd::TGridOptionsVd{vd::goEditingVd});
    Axis->SetDataSource(Source);
    Axis->AxisBars()->Clear();
    for (const char16_t* field : {u"id", u"name", u"amount", u"when", u"flag", u"cust"})
      Axis->AxisBars()->Add()->SetFieldName(field);
    vd::TAxisBarVd* pick = Axis->AxisBars()->AxisBar(1);
    for (const char16_t* item : {u"Ann", u"Bob", u"Cy"}) pick->PickList()->Add(item);
    Axis->AxisBars()->AxisBar(4)->SetCheckboxes(true);
    vd::TDBLookupDataVd* lookup = Axis->AxisBars()->AxisBar(5)->LookupParams();
    lookup->SetKeyFieldNames(u"cust");
    lookup->SetLookupKeyFieldNames(u"id");
    lookup->SetLookupDisplayFieldName(u"name");
    lookup->SetLookupDataSet(Customers);

    Grid = Place(rtl::Create<TMonkeyGridVd>(Form), 400, 0, 240, 200);
    Grid->SetColCount(6);
    Grid->SetRowCount(12);

    List = Place(rtl::Create<vd::TCustomListboxVd>(Form), 0, 200, 160, 120);
    for (int i = 0; i < 20; ++i) List->Items()->Add(u"item " + rtl::IntToStr(i));

    Date = Place(rtl::Create<vd::TDBDateTimeEditVd>(Form), 170, 210, 140, 21);
    Date->SetDataSource(Source);
    Date->SetDataField(u"when");
    Number = Place(rtl::Create<vd::TDBNumberEditVd>(Form), 170, 240, 140, 21);
    Number->SetDataSource(Source);
    Number->SetDataField(u"amount");
    Combo = Place(rtl::Create<vd::TDBComboBoxVd>(Form), 170, 270, 140, 21);
    for (const char16_t* item : {u"Ann", u"Bob", u"Cy", u"Dee"}) Combo->Items()->Add(item);
    Combo->SetDataSource(Source);
    Combo->SetDataField(u"name");
    MRU = Place(rtl::Create<vd::TDBEditVd>(Form), 170, 300, 140, 21);
    MRU->MRUList()->SetActive(true);
    for (const char16_t* item : {u"apple", u"apricot", u"banana"}) MRU->MRUList()->Items()->Add(item);
    Check = Place(rtl::Create<vd::TDBCheckBoxVd>(Form), 170, 330, 140, 21);
    Check->SetDataSource(Source);
    Check->SetDataField(u"flag");

    // The data grid starts with the dataset's own columns; the monkey adds its own later.
    DBGrid = Place(rtl::Create<TMonkeyDBGridVd>(Form), 320, 210, 290, 240);
    // The name keys the grid's values in a stored layout.
    DBGrid->SetName(u"Grid1");
    DBGrid->SetDataSource(Source);
    // The monkey answers no dialog, so Ctrl+Delete deletes without asking first.
    DBGrid->SetOptions(DBGrid->Options() - vd::TDBGridOptions{vd::dgConfirmDelete});

    Search = Place(rtl::Create<TMonkeySearchPanelVd>(Form), 0, 360, 310, 24);

    // The lookup grid lists the customers and keys the table's customer; its special row
    // stands for no customer.
    Lookup = Place(rtl::Create<vd::TDBLookupGridVd>(Form), 0, 390, 310, 85);
    Lookup->SetListSource(CustomersSource);
    Lookup->SetKeyField(u"id");
    Lookup->SetListField(u"name");
    Lookup->SetDataSource(Source);
    Lookup->SetDataField(u"cust");
    Lookup->SpecRow()->SetCellsText(u"(none)");

    Form->Show();
    H.Pump();
  }
  template <class T>
  T* Place(T* Control, int Left, int Top, int Width, int Height) {
    Control->SetParent(Form);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
  }

  ui::TWinControl* Control(int Index) {
    switch (Index % tgCount) {
      case tgForm: return Form;
      case tgAxisGrid: return Axis;
      case tgGrid: return Grid;
      case tgListBox: return List;
      case tgDate: return Date;
      case tgNumber: return Number;
      case tgCombo: return Combo;
      case tgMRU: return MRU;
      case tgCheck: return Check;
      case tgDBGrid: return DBGrid;
      case tgSearchPanel: return Search;
      case tgLookupGrid: return Lookup;
      default: return Popup();
    }
  }
  // The drop-down shown last (a calendar, calculator, list), else the form.
  ui::TWinControl* Popup() {
    ui::TScreen* screen = ui::Screen();
    for (int i = screen->CustomFormCount() - 1; i >= 0; --i) {
      ui::TCustomForm* form = screen->CustomForms(i);
      if (form != Form && form->Visible() && form->HandleAllocated()) return form;
    }
    return Form;
  }
  // A point of the control's client area from two bytes, a little past its edges too.
  static gfx::TPoint Point(ui::TWinControl* Target, TReader& In) {
    const int w = std::max(1, Target->ClientWidth()), h = std::max(1, Target->ClientHeight());
    return {In.Byte() * (w + 16) / 256 - 8, In.Byte() * (h + 16) / 256 - 8};
  }
  // Mouse input reaches only a shown window.
  static bool Reachable(ui::TWinControl* Target) {
    return Target->HandleAllocated() && Target->Showing();
  }
  vd::TCustomGridVd* AGrid(std::uint8_t Which) {
    switch (Which % 4) {
      case 0: return Axis;
      case 1: return Grid;
      case 2: return List;
      default: return DBGrid;
    }
  }

  void Event(std::uint8_t Op, TReader& In) {
    static const win::WORD kKeys[] = {win::VK_DOWN,   win::VK_UP,     win::VK_LEFT,   win::VK_RIGHT, win::VK_PRIOR,
                                      win::VK_NEXT,   win::VK_HOME,   win::VK_END,    win::VK_RETURN, win::VK_ESCAPE,
                                      win::VK_TAB,    win::VK_F4,     win::VK_F2,     win::VK_DELETE, win::VK_BACK,
                                      win::VK_INSERT, win::VK_SPACE,  win::VK_ADD,    win::VK_SUBTRACT, 'A',
                                      'C',            'V',            'X',            'Z',           '1'};
    switch (Op % 16) {
      case 0: {  // a key with shift keys held
        const win::WORD key = kKeys[In.Byte() % std::size(kKeys)];
        H.Press(key, In.Byte() & (hl::ksShift | hl::ksCtrl | hl::ksAlt));
        break;
      }
      case 1: {  // a typed character
        static const char16_t kChars[] = u"0123456789.,-:/ aAbz";
        const std::uint8_t c = In.Byte();
        H.Type(String(1, c < 128 ? kChars[c % (std::size(kChars) - 1)] : static_cast<char16_t>(c)));
        break;
      }
      case 2: {  // a click of any button
        ui::TWinControl* target = Control(In.Byte());
        const gfx::TPoint p = Point(target, In);
        const win::TMouseKey keys[] = {win::mkLeft, win::mkRight, win::mkMiddle};
        const std::uint8_t how = In.Byte();
        if (Reachable(target)) H.Click(target->Handle(), p, keys[how % 3], (how >> 2) & 7);
        break;
      }
      case 3: {  // a double click
        ui::TWinControl* target = Control(In.Byte());
        const gfx::TPoint p = Point(target, In);
        if (Reachable(target)) H.DoubleClick(target->Handle(), p);
        break;
      }
      case 4: {  // a drag
        ui::TWinControl* target = Control(In.Byte());
        const gfx::TPoint from = Point(target, In), to = Point(target, In);
        const int steps = 1 + In.Byte() % 6;
        if (Reachable(target)) H.Drag(target->Handle(), from, to, steps);
        break;
      }
      case 5: {  // the wheel, any delta
        ui::TWinControl* target = Control(In.Byte());
        const int delta = In.Int16();
        const gfx::TPoint p = Point(target, In);
        if (Reachable(target)) H.Wheel(target->Handle(), delta, p);
        break;
      }
      case 6: {  // the pointer moves
        ui::TWinControl* target = Control(In.Byte());
        const gfx::TPoint p = Point(target, In);
        if (Reachable(target)) H.MoveTo(target->Handle(), p);
        break;
      }
      case 7: {  // a control or the form resized
        ui::TWinControl* target = Control(In.Byte());
        const int w = In.Byte() * 3, h = In.Byte() * 2;
        if (target != Popup() || target == Form) target->SetBounds(target->Left(), target->Top(), w, h);
        break;
      }
      case 8: {  // a drop-down opened
        ui::TWinControl* targets[] = {Date, Number, Combo, MRU, Axis};
        ui::TWinControl* target = targets[In.Byte() % std::size(targets)];
        if (target->CanFocus()) target->SetFocus();
        H.Pump();
        H.Press(win::VK_DOWN, hl::ksAlt);
        break;
      }
      case 9: {  // a drop-down closed: accepted, cancelled or by a click elsewhere
        switch (In.Byte() % 3) {
          case 0: H.Press(win::VK_RETURN); break;
          case 1: H.Press(win::VK_ESCAPE); break;
          default:
            if (Reachable(Form)) H.Click(Form->Handle(), gfx::TPoint{620, 460});
        }
        break;
      }
      case 10: {  // the focus moves
        ui::TWinControl* target = Control(In.Byte());
        if (target->CanFocus()) target->SetFocus();
        break;
      }
      case 11: TableEvent(In); break;
      case 12: PropertyEvent(In); break;
      case 13: H.Advance(In.Byte() * 20u); break;  // time passes
      case 14:                                      // the form shown again after Alt+F4
        if (!Form->Visible()) Form->Show();
        break;
      default: {  // Alt+F4 or the system keys on whatever has the focus
        const win::WORD keys[] = {win::VK_F4, win::VK_DOWN, win::VK_UP, win::VK_F10};
        H.Press(keys[In.Byte() % 4], hl::ksAlt);
        break;
      }
    }
  }

  // The table edited, moved through, closed, reopened, freed and made again.
  void TableEvent(TReader& In) {
    const std::uint8_t what = In.Byte();
    if (Table == nullptr) {
      if (what % 2 == 0) MakeTable();
      return;
    }
    switch (what % 12) {
      case 0: Table->Edit(); break;
      case 1: Table->Post(); break;
      case 2: Table->Cancel(); break;
      case 3: Table->Append(); break;
      case 4: Table->Delete(); break;
      case 5: Table->MoveBy(static_cast<std::int8_t>(In.Byte())); break;
      case 6: Table->Close(); break;
      case 7: Table->Open(); break;
      case 8: rtl::FreeAndNil(Table); break;
      case 9: {  // a value written into the record being edited
        const std::uint8_t field = In.Byte();
        const rtl::Integer n = In.Number(5);
        if (Table->FieldCount() == 0) break;  // a closed table without persistent fields
        db::TField* f = Table->Fields()->Fields(field % Table->FieldCount());
        if (field & 0x80)
          f->Clear();
        else if (f->DataType() == db::ftBoolean)
          f->SetAsBoolean(n % 2 != 0);
        else if (f->DataType() == db::ftDateTime)
          f->SetAsDateTime(45000 + n % 1000);
        else
          f->SetAsInteger(n);
        break;
      }
      case 10: Table->EmptyTable(); break;
      default: Source->SetEnabled(!Source->Enabled()); break;
    }
  }

  // Public properties of the grids set and read with values in and out of range; the data
  // grid has its own after the ones every grid has.
  void PropertyEvent(TReader& In) {
    vd::TCustomGridVd* grid = AGrid(In.Byte());
    const std::uint8_t what = In.Byte();
    const rtl::Integer cols = grid->ColCount(), rows = grid->RowCount();
    constexpr int kFirst = kGridProperties + kDBGridProperties;
    if (grid == DBGrid && what >= kFirst && what < kFirst + kLaterDBGridProperties)
      return LaterDBGridPropertyEvent(what - kFirst, In);
    if (grid == DBGrid && what % (kGridProperties + kDBGridProperties) >= kGridProperties)
      return DBGridPropertyEvent(what % (kGridProperties + kDBGridProperties) - kGridProperties, In);
    // Axis and data grid lay their counts out from their bars and records. A count that
    // leaves no scrolling cell is refused with an error of its own, not tried here.
    const bool laidOut = grid == Axis || grid == DBGrid;
    switch (what % kGridProperties) {
      case 0: {
        const rtl::Integer index = In.Number(cols);
        grid->SetColWidths(index, In.Number(cols));
        break;
      }
      case 1: {
        const rtl::Integer index = In.Number(rows);
        grid->SetRowHeights(index, In.Number(rows));
        break;
      }
      case 2: (void)grid->ColWidths(In.Number(cols)); break;
      case 3: (void)grid->RowHeights(In.Number(rows)); break;
      case 4: grid->SetCol(In.Number(cols)); break;
      case 5: grid->SetRow(In.Number(rows)); break;
      case 6: grid->SetTopRow(In.Number(rows)); break;
      case 7: grid->SetLeftCol(In.Number(cols)); break;
      case 8:
        if (!laidOut) grid->SetRowCount(std::clamp<rtl::Integer>(In.Number(rows), grid->FixedRowCount() + 1, 1000));
        break;
      default:
        if (!laidOut) grid->SetColCount(std::clamp<rtl::Integer>(In.Number(cols), grid->FixedColCount() + 1, 100));
        break;
    }
  }

  // What a program does to a data grid: its options toggled, its columns fitted, paneled,
  // frozen, sized, titled in levels, footed, added, removed, moved and hidden, rows and
  // cells selected, and its data source taken away and given back.
  void DBGridPropertyEvent(int What, TReader& In) {
    static const vd::TDBGridOption kOptions[] = {vd::dgIndicator, vd::dgTitles,      vd::dgRowLines,
                                                 vd::dgColLines,  vd::dgRowSelect,   vd::dgMultiSelect};
    static const vd::TDBGridVdOption kOptionsVd[] = {vd::dghFitRowHeightToText, vd::dghAutoFitRowHeight,
                                                     vd::dghResizeWholeRightPart, vd::dghShowRecNo};
    static const char16_t* const kFields[] = {u"id", u"name", u"amount", u"when", u"flag", u"cust", u"missing"};
    // Level captions as a program writes them, with empty levels and a bare bar too.
    static const char16_t* const kCaptions[] = {u"Head|id", u"Head|name", u"Head|Sub|x", u"|", u"Head||y", u"Tail|", u"|z"};
    vd::TDBGridColumnsVd* columns = DBGrid->Columns();
    const rtl::Integer count = columns->Count();
    switch (What) {
      case 0: {  // an option switched over
        const std::uint8_t which = In.Byte() % (std::size(kOptions) + std::size(kOptionsVd));
        if (which < std::size(kOptions)) {
          vd::TDBGridOptions options = DBGrid->Options();
          const vd::TDBGridOption option = kOptions[which];
          if (options.Contains(option))
            options.Exclude(option);
          else
            options.Include(option);
          DBGrid->SetOptions(options);
        } else {
          vd::TDBGridVdOptions options = DBGrid->OptionsVd();
          const vd::TDBGridVdOption option = kOptionsVd[which - std::size(kOptions)];
          if (options.Contains(option))
            options.Exclude(option);
          else
            options.Include(option);
          DBGrid->SetOptionsVd(options);
        }
        break;
      }
      case 1: DBGrid->SetAutoFitColWidths(!DBGrid->AutoFitColWidths()); break;
      case 2: DBGrid->RowPanel()->SetActive(!DBGrid->RowPanel()->Active()); break;
      case 3: DBGrid->SetFrozenCols(In.Number(count)); break;
      case 4: DBGrid->SetRowHeight(In.Number(DBGrid->DefaultRowHeight())); break;
      case 5: DBGrid->SetRowLines(In.Number(1)); break;
      case 6: {  // the titles in levels, or on one level again
        const bool multi = !DBGrid->TitleParams()->MultiTitle();
        const std::uint8_t first = In.Byte();
        if (multi)
          for (rtl::Integer i = 0; i < count; ++i)
            columns->Columns(i)->Title()->SetCaption(kCaptions[(first + i) % std::size(kCaptions)]);
        DBGrid->TitleParams()->SetMultiTitle(multi);
        break;
      }
      // Footer rows are rows of the grid: as the base grid's row count above, a count in the
      // millions is a program's slip the grid takes at its word, not tried here.
      case 7: DBGrid->SetFooterRowCount(std::clamp<rtl::Integer>(In.Number(1), -1, 10)); break;
      case 8: {  // a column added, removed, moved or hidden
        const std::uint8_t how = In.Byte(), index = In.Byte();
        if (how % 4 == 0) {
          columns->Add()->SetFieldName(kFields[index % std::size(kFields)]);
          break;
        }
        if (count == 0) break;
        vd::TColumnVd* column = columns->Columns(index % count);
        if (how % 4 == 1)
          columns->Delete(index % count);
        else if (how % 4 == 2)
          column->SetIndex(In.Byte() % count);
        else
          column->SetVisible(!column->Visible());
        break;
      }
      case 9: DBGrid->SelectedRows()->SetCurrentRowSelected(In.Byte() % 2 == 0); break;
      case 10:
        if (In.Byte() % 2 == 0)
          DBGrid->SelectionVd()->SelectAll();
        else
          DBGrid->SelectionVd()->Clear();
        break;
      case 11: DBGrid->SetDataSource(DBGrid->DataSource() == nullptr ? Source : nullptr); break;
      case 12: {  // the extra panel of the horizontal bar, and the navigator strip it shows, switched
        vd::TDBGridVdScrollBarPanel* extra = DBGrid->HorzScrollBar()->ExtraPanel();
        extra->SetVisible(!extra->Visible());
        break;
      }
      default: {  // what the strip shows, the grid's news reaching it, and its buttons
        auto* panel = static_cast<vd::TDBGridVdScrollBarPanelControl*>(DBGrid->HorzScrollBarPanelControl());
        vd::TDBGridVdNavigatorPanel* nav = panel->ExtraPanel();
        switch (In.Byte() % 5) {
          case 0: {
            const std::uint8_t bits = In.Byte();
            vd::TGridSBItemsVd items;
            for (int i = 0; i < 3; ++i)
              if (bits & (1 << i)) items.Include(static_cast<vd::TGridSBItemVd>(i));
            nav->SetVisibleItems(items);
            break;
          }
          case 1: {
            const auto bits = static_cast<std::uint16_t>(In.Int16());
            vd::TNavButtonSetVd buttons;
            for (int i = 0; i < vd::kNavigateBtnCountVd; ++i)
              if (bits & (1 << i)) buttons.Include(static_cast<vd::TNavigateBtnVd>(i));
            nav->SetVisibleButtons(buttons);
            break;
          }
          case 2: panel->GridSelectionChanged(); break;
          case 3: panel->DataSetChanged(); break;
          default: nav->NavBtnClick(static_cast<vd::TNavigateBtnVd>(In.Byte() % vd::kNavigateBtnCountVd)); break;
        }
        break;
      }
    }
  }

  void LaterDBGridPropertyEvent(int What, TReader& In) {
    switch (What) {
      case 0: FilterRowEvent(In); break;
      case 1: SearchPanelEvent(In); break;
      case 2: GroupingEvent(In); break;
      case 3: LayoutEvent(In); break;
      case 4: MemTableEvent(In); break;
      case 5: FindDialogEvent(In); break;
      case 6: LookupGridEvent(In); break;
      case 7: SimpleFilterDialogEvent(In); break;
      case 8: ClipboardEvent(In); break;
      case 9: ExportImportEvent(In); break;
      case 10: FooterEvent(In); break;
      case 11: SortMarkerEvent(In); break;
      case 12: LookupColumnEvent(In); break;
      case 13: SearchOptionsMenuEvent(In); break;
      case 14: TakeAwayEvent(In); break;
      case 15: TitleSortEvent(In); break;
      case 16: HandlerEvent(In); break;
      default: CustomersEvent(In); break;
    }
  }

  // The grid's edit actions switched, a selection made, and the clipboard keys pressed on
  // the focused grid: copy, cut, paste (of what was copied, or of a text the input makes),
  // delete and select all. An import that meets a value its field refuses asks; the user
  // answers once for all.
  void ClipboardEvent(TReader& In) {
    static const win::WORD kKeys[][2] = {{'C', hl::ksCtrl},          {win::VK_INSERT, hl::ksCtrl},
                                        {'X', hl::ksCtrl},          {win::VK_DELETE, hl::ksShift},
                                        {'V', hl::ksCtrl},          {win::VK_INSERT, hl::ksShift},
                                        {win::VK_DELETE, hl::ksCtrl}, {'A', hl::ksCtrl}};
    static const char* const kTexts[] = {"7\tBob\r\n", "x\ty\tz\r\n1\t2\r\n", "", "\r\n\r\n", "3,5\t\t2024-01-12\r\n",
                                         "\t\t\t\t\t\t\t\t\r\n"};
    const std::uint8_t what = In.Byte();
    switch (what % 5) {
      case 0: {
        const std::uint8_t bits = In.Byte();
        vd::TGridEditActionsVd actions;
        for (int i = 0; i < 5; ++i)
          if (bits & (1 << i)) actions.Include(static_cast<vd::TGridEditActionVd>(i));
        DBGrid->SetEditActions(actions);
        break;
      }
      case 1: {  // a selection of rows, cells, columns or all
        switch (In.Byte() % 4) {
          case 0: DBGrid->SelectionVd()->SelectAll(); break;
          case 1: DBGrid->SelectedRows()->SetCurrentRowSelected(true); break;
          case 2:
            if (Reachable(DBGrid)) H.Drag(DBGrid->Handle(), Point(DBGrid, In), Point(DBGrid, In), 3);
            break;
          default: DBGrid->SelectionVd()->Clear(); break;
        }
        break;
      }
      case 2: ui::Clipboard()->SetAsText(rtl::Utf8ToString(kTexts[In.Byte() % std::size(kTexts)])); break;
      default: {
        const auto& key = kKeys[In.Byte() % std::size(kKeys)];
        if (DBGrid->CanFocus()) DBGrid->SetFocus();
        if (H.AnswersLeft() == 0) H.AnswerNextMessageBox(ui::mrAll);
        H.Press(key[0], key[1]);
        break;
      }
    }
  }

  // The grid exported in one of its formats, whole or its selection, and imported back from
  // the last export's bytes or from bytes the input gives.
  void ExportImportEvent(TReader& In) {
    static const rtl::TClass* const kExports[] = {
        vd::TDBGridVdExportAsText::StaticClass(), vd::TDBGridVdExportAsUnicodeText::StaticClass(),
        vd::TDBGridVdExportAsCSV::StaticClass(),  vd::TDBGridVdExportAsRTF::StaticClass(),
        vd::TDBGridVdExportAsXMLSpreadsheet::StaticClass(), vd::TDBGridVdExportAsVCLDBIF::StaticClass()};
    // The import of each export format's bytes; the formats without one read as text.
    static const rtl::TClass* const kImports[] = {
        vd::TDBGridVdImportAsText::StaticClass(), vd::TDBGridVdImportAsUnicodeText::StaticClass(),
        vd::TDBGridVdImportAsText::StaticClass(), vd::TDBGridVdImportAsText::StaticClass(),
        vd::TDBGridVdImportAsText::StaticClass(), vd::TDBGridVdImportAsVCLDBIF::StaticClass()};
    const std::uint8_t what = In.Byte();
    const bool all = (what & 0x80) != 0;
    if (what % 3 == 0) {
      const std::uint8_t format = In.Byte() % std::size(kExports);
      rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
      Exported.clear();
      vd::ExportGridToStream(kExports[format], DBGrid, stream.get(), all);
      Exported.resize(static_cast<std::size_t>(stream->Size()));
      stream->SetPosition(0);
      if (!Exported.empty()) stream->ReadBuffer(Exported.data(), static_cast<rtl::Integer>(Exported.size()));
      ExportedFormat = format;
      return;
    }
    std::string bytes = Exported;
    std::uint8_t format = ExportedFormat;
    if (what % 3 == 2) {  // bytes of the input's own, read as one of the formats
      format = In.Byte() % std::size(kImports);
      bytes.clear();
      for (int n = In.Byte() % 24; n > 0; --n) bytes += static_cast<char>(In.Byte());
    }
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
    stream->SetPosition(0);
    if (H.AnswersLeft() == 0) H.AnswerNextMessageBox(ui::mrAll);
    vd::ImportGridFromStream(kImports[format], DBGrid, stream.get(), all);
  }

  // Footer rows whose cells sum, count, average, show a value or a text, over the grid's
  // sum list or its own walk, and the sum list switched on and off.
  void FooterEvent(TReader& In) {
    vd::TDBGridColumnsVd* columns = DBGrid->Columns();
    switch (In.Byte() % 4) {
      case 0: DBGrid->SetFooterRowCount(In.Byte() % 3); break;
      case 1: {
        const std::uint8_t column = In.Byte(), row = In.Byte(), type = In.Byte();
        if (columns->Count() == 0) break;
        vd::TColumnVd* target = columns->Columns(column % columns->Count());
        vd::TColumnFooterVd* footer = target->Footer();
        if (row % 2 != 0) {
          vd::TColumnFootersVd* footers = target->Footers();
          while (footers->Count() < 2) footers->Add();
          footer = footers->GetFooter(1);
        }
        footer->SetValueType(static_cast<vd::TFooterValueType>(type % 6));
        if (type & 0x40) footer->SetFieldName(u"amount");
        if (type & 0x80) footer->SetDisplayFormat(u"#,##0.00");
        break;
      }
      case 2: DBGrid->SumList()->SetActive(!DBGrid->SumList()->Active()); break;
      default: DBGrid->SumList()->SetVirtualRecords(!DBGrid->SumList()->VirtualRecords()); break;
    }
  }

  // Sort markers set on columns by code, the automatic marking (one column or several)
  // switched, and a title clicked, Ctrl held for a second column.
  void SortMarkerEvent(TReader& In) {
    vd::TDBGridColumnsVd* columns = DBGrid->Columns();
    switch (In.Byte() % 3) {
      case 0: {
        vd::TDBGridVdOptions options = DBGrid->OptionsVd();
        const vd::TDBGridVdOption option = In.Byte() % 2 == 0 ? vd::dghAutoSortMarking : vd::dghMultiSortMarking;
        if (options.Contains(option))
          options.Exclude(option);
        else
          options.Include(option);
        DBGrid->SetOptionsVd(options);
        break;
      }
      case 1: {
        const std::uint8_t column = In.Byte(), marker = In.Byte();
        if (columns->Count() == 0) break;
        columns->Columns(column % columns->Count())->Title()->SetSortMarker(static_cast<vd::TSortMarkerVd>(marker % 3));
        break;
      }
      default: {
        const int x = In.Byte() * std::max(1, DBGrid->ClientWidth()) / 256;
        const int shift = In.Byte() % 2 == 0 ? 0 : hl::ksCtrl;
        if (Reachable(DBGrid)) H.Click(DBGrid->Handle(), gfx::TPoint{x, 8}, win::mkLeft, shift);
        break;
      }
    }
  }

  // A column of the data grid that looks the customer up by name, added at the end, made
  // current and dropped down: its popup grid box is then the form shown last, which the
  // events aimed at the drop-down reach.
  void LookupColumnEvent(TReader& In) {
    vd::TDBGridColumnsVd* columns = DBGrid->Columns();
    const std::uint8_t what = In.Byte();
    if (what % 3 == 0) {
      vd::TColumnVd* column = columns->Add();
      column->SetFieldName(u"cust");
      vd::TDBLookupDataVd* lookup = column->LookupParams();
      lookup->SetKeyFieldNames(u"cust");
      lookup->SetLookupKeyFieldNames(u"id");
      lookup->SetLookupDisplayFieldName(u"name");
      lookup->SetLookupDataSet(Customers);
      return;
    }
    rtl::Integer index = -1;
    for (rtl::Integer i = columns->Count() - 1; i >= 0 && index < 0; --i)
      if (columns->Columns(i)->LookupParams()->LookupActive()) index = i;
    if (index < 0) return;
    if (what % 3 == 1) {
      vd::TColumnDropDownBoxVd* box = columns->Columns(index)->DropDownBox();
      box->SetAutoFitColWidths(!box->AutoFitColWidths());
      box->SetListFieldNames(In.Byte() % 2 == 0 ? u"name;id" : u"");
      return;
    }
    if (DBGrid->CanFocus()) DBGrid->SetFocus();
    DBGrid->SetSelectedIndex(index);
    H.Pump();
    H.Press(win::VK_DOWN, hl::ksAlt);
  }

  // The grid's search panel with its options button: the menu's items chosen by the input,
  // the button clicked, and the menu answered while it waits: keys walk it and pick an item,
  // or Escape leaves it.
  void SearchOptionsMenuEvent(TReader& In) {
    vd::TDBGridSearchPanelVd* panel = DBGrid->SearchPanel();
    const std::uint8_t bits = In.Byte();
    vd::TDBGridSearchPanelOptionsMenuItemsVd items;
    for (int i = 0; i < 4; ++i)
      if (bits & (1 << i)) items.Include(static_cast<vd::TDBGridSearchPanelOptionsMenuItemVd>(i));
    panel->SetOptionsPopupMenuItems(items);
    if (!panel->Enabled()) panel->SetEnabled(true);
    if (!panel->Visible()) panel->SetVisible(true);
    H.Pump();
    vd::TDBGridSearchPanelControlVd* control = DBGrid->SearchPanelControl();
    if (control == nullptr || !Reachable(control)) return;
    vd::TNavFindButtonVd* button = control->FindButton(vd::gnfbOptionsVd);
    if (button == nullptr || !button->Visible()) return;
    static const win::WORD kMenuKeys[] = {win::VK_DOWN, win::VK_UP, win::VK_RIGHT, win::VK_LEFT, win::VK_RETURN};
    std::vector<win::WORD> keys;
    for (int n = In.Byte() % 5; n > 0; --n) keys.push_back(kMenuKeys[In.Byte() % std::size(kMenuKeys)]);
    H.OnIdle([this, keys] {
      for (win::WORD key : keys) {
        if (ui::PopupMenuLevelCount() == 0) return;
        H.Press(key);
      }
      for (int n = 0; n < 4 && ui::PopupMenuLevelCount() > 0; ++n) H.Press(win::VK_ESCAPE);
    });
    const gfx::TPoint at = button->ClientToScreen(gfx::TPoint{button->Width() / 2, button->Height() / 2});
    H.Click(at);
  }

  // A program's handler that takes the table away from inside a walk of the grid: the
  // cell's or the footer's parameters (a paint, an export), the search panel's cell text (a
  // search, the search filter), the table's own record filter or its scrolls. Armed here,
  // it closes or frees the table at its Nth call; the last case disarms them all.
  void TakeAwayEvent(TReader& In) {
    const std::uint8_t what = In.Byte();
    TakeAwayIn = 1 + In.Byte() % 12;
    TakeAwayFrees = (what & 0x80) != 0;
    TakeAwayData = tdTable;
    switch (what % 6) {
      case 0:
        DBGrid->SetOnGetCellParams(
            [this](rtl::TObject*, vd::TColumnVd*, gfx::TFont*, gfx::TColor&, vd::TGridDrawState) { TakeAwayCall(); });
        break;
      case 1:
        DBGrid->SetOnGetFooterParams([this](rtl::TObject*, rtl::Integer, rtl::Integer, vd::TColumnVd*, gfx::TFont*,
                                            gfx::TColor&, rtl::TAlignment&, vd::TGridDrawState,
                                            rtl::String&) { TakeAwayCall(); });
        break;
      case 2: DBGrid->OnCellText = [this] { TakeAwayCall(); }; break;
      case 3:
        if (Table == nullptr || !Table->Active()) break;
        Table->SetOnFilterRecord([this](db::TDataSet*, bool& Accept) {
          Accept = true;
          TakeAwayCall();
        });
        Table->SetFiltered(true);
        break;
      case 4:
        // A scroll handler that frees its dataset pulls the move out from under itself;
        // that is the program's fault, and the handler here only closes.
        if (Table == nullptr) break;
        Table->SetAfterScroll([this](db::TDataSet*) {
          TakeAwayFrees = false;
          TakeAwayCall();
        });
        break;
      default:
        TakeAwayIn = 0;
        DBGrid->SetOnGetCellParams(nullptr);
        DBGrid->SetOnGetFooterParams(nullptr);
        DBGrid->OnCellText = nullptr;
        if (Table != nullptr) {
          Table->SetAfterScroll(nullptr);
          Table->SetOnFilterRecord(nullptr);
        }
        for (int h = 0; h < hCount; ++h)
          if (Armed & (1u << h)) Arm(static_cast<THandler>(h), false);
        Armed = 0;
        break;
    }
  }
  void TakeAwayCall() {
    if (TakeAwayIn == 0 || --TakeAwayIn > 0) return;
    // A free the dataset refuses leaves it in place.
    switch (TakeAwayData) {
      case tdTable: return TakeAway(Table);
      case tdCustomers: return TakeAway(Customers);
      default:
        if (DBGrid->DataSource() == TreeSource) return TakeAway(TreeTable);
        return TakeAway(Table);
    }
  }
  template <class T>
  void TakeAway(T*& Data) {
    if (Data == nullptr) return;
    if (!TakeAwayFrees) return Data->Close();
    T* data = Data;
    rtl::Free(data);
    Data = nullptr;
  }

  // The rest of a program's handlers at which it may take the data away: the grid's
  // selection and column moves, its paint handlers and a column's, the detail panel's, the
  // footer sums', the row heights', the sorting's, the grouping's (the grid's, a level's and
  // a column's), a title button's and a lookup column's box. Armed as above, on the grid
  // and on its columns and group levels as they are now, they take the grid's own dataset
  // (the table, or the table that offers the in-memory table), or the customers that a
  // lookup lists; the handlers that take the table away above disarm them too.
  enum THandler {
    hSelectionChanged,
    hSelectedRowsItemChanged,
    hColEnter,
    hColExit,
    hDrawColumnCell,
    hAdvDrawDataCell,
    hDrawDataCell,
    hDrawFooterCell,
    hColumnCellParams,
    hCheckRowHaveDetailPanel,
    hRowDetailPanelHide,
    hRowDetailPanelShow,
    hSumListRecalcAll,
    hSumListAfterRecalcAll,
    hGetRowHeight,
    hSortMarkingChanged,
    hDataGroupGetRowText,
    hDataGroupGetRowParams,
    hLevelGroupRowText,
    hLevelKeyValue,
    hColumnGroupKeyValue,
    hTitleBtnClick,
    hBoxGetCellParams,
    hBoxDrawColumnCell,
    hCount
  };
  void HandlerEvent(TReader& In) {
    const std::uint8_t what = In.Byte();
    TakeAwayIn = 1 + In.Byte() % 12;
    TakeAwayFrees = (what & 0x80) != 0;
    TakeAwayData = (what & 0x40) != 0 ? tdCustomers : tdGridData;
    const auto which = static_cast<THandler>((what & 0x3F) % hCount);
    Arm(which, true);
    Armed |= 1u << which;
  }
  // Sets the handler, or takes it off again.
  void Arm(THandler Which, bool On) {
    // Each handler leaves its by-reference answers as the grid gave them.
    auto call = [this](auto&&...) { TakeAwayCall(); };
    auto handler = [&](auto Event) { return On ? decltype(Event)(call) : decltype(Event)(); };
    vd::TDBGridColumnsVd* columns = DBGrid->Columns();
    auto eachColumn = [&](auto&& Set) {
      for (rtl::Integer i = 0; i < columns->Count(); ++i) Set(columns->Columns(i));
    };
    auto eachLevel = [&](auto&& Set) {
      rtl::TCollection* levels = DBGrid->DataGrouping()->GroupLevels();
      for (rtl::Integer i = 0; i < levels->Count(); ++i)
        Set(static_cast<vd::TDBGridVdDataGroupLevelVd*>(levels->Items(i)));
    };
    switch (Which) {
      case hSelectionChanged: DBGrid->SetOnSelectionChanged(handler(rtl::TNotifyEvent())); break;
      case hSelectedRowsItemChanged:
        DBGrid->SetOnSelectedRowsItemChanged(handler(vd::TDBGridSelectedRowsItemChangedVd()));
        break;
      case hColEnter: DBGrid->SetOnColEnter(handler(rtl::TNotifyEvent())); break;
      case hColExit: DBGrid->SetOnColExit(handler(rtl::TNotifyEvent())); break;
      case hDrawColumnCell: DBGrid->SetOnDrawColumnCell(handler(vd::TDrawColumnVdCellEvent())); break;
      case hAdvDrawDataCell: DBGrid->SetOnAdvDrawDataCell(handler(vd::TDBGridVdAdvDrawColumnDataEvent())); break;
      case hDrawDataCell: DBGrid->SetOnDrawDataCell(handler(vd::TDrawDataCellEvent())); break;
      case hDrawFooterCell: DBGrid->SetOnDrawFooterCell(handler(vd::TDrawFooterCellEvent())); break;
      case hColumnCellParams:
        eachColumn([&](vd::TColumnVd* C) { C->SetOnGetCellParams(handler(vd::TColumnGetCellParamsEventVd())); });
        break;
      case hCheckRowHaveDetailPanel:
        DBGrid->SetOnCheckRowHaveDetailPanel(handler(vd::TDBGridVdCheckRowHaveDetailPanelEvent()));
        break;
      case hRowDetailPanelHide: DBGrid->SetOnRowDetailPanelHide(handler(vd::TDBGridVdRowDetailPanelHideEvent())); break;
      case hRowDetailPanelShow: DBGrid->SetOnRowDetailPanelShow(handler(vd::TDBGridVdRowDetailPanelShowEvent())); break;
      case hSumListRecalcAll: DBGrid->SetOnSumListRecalcAll(handler(rtl::TNotifyEvent())); break;
      case hSumListAfterRecalcAll: DBGrid->SetOnSumListAfterRecalcAll(handler(rtl::TNotifyEvent())); break;
      case hGetRowHeight: DBGrid->SetOnGetRowHeight(handler(vd::TGetRowHeightEventVd())); break;
      case hSortMarkingChanged: DBGrid->SetOnSortMarkingChanged(handler(rtl::TNotifyEvent())); break;
      case hDataGroupGetRowText: DBGrid->SetOnDataGroupGetRowText(handler(vd::TDBGridVdGroupGetRowTextEvent())); break;
      case hDataGroupGetRowParams:
        DBGrid->SetOnDataGroupGetRowParams(handler(vd::TDBGridVdDataGroupGetGroupRowParamsEvent()));
        break;
      case hLevelGroupRowText:
        eachLevel([&](vd::TDBGridVdDataGroupLevelVd* L) {
          L->SetOnGetGroupRowText(handler(vd::TDBGridVdGroupGetRowTextEvent()));
        });
        break;
      case hLevelKeyValue:
        eachLevel([&](vd::TDBGridVdDataGroupLevelVd* L) {
          L->SetOnGetKeyValue(handler(vd::TDBGridVdGroupGetKeyValueEvent()));
        });
        break;
      case hColumnGroupKeyValue:
        eachColumn([&](vd::TColumnVd* C) {
          C->SetOnGroupGetKeyValue(handler(vd::TDBGridVdColumnGroupGetKeyValueEvent()));
        });
        break;
      case hTitleBtnClick: DBGrid->SetOnTitleBtnClick(handler(vd::TDBGridVdTitleBtnClickEvent())); break;
      // The box's handlers make the box; only the lookup columns have one to show.
      case hBoxGetCellParams:
        eachColumn([&](vd::TColumnVd* C) {
          if (C->LookupParams()->LookupActive())
            C->SetOnDropDownBoxGetCellParams(handler(vd::TDropDownBoxGetCellParamsEventVd()));
        });
        break;
      default:
        eachColumn([&](vd::TColumnVd* C) {
          if (C->LookupParams()->LookupActive())
            C->SetOnDropDownBoxDrawColumnCell(handler(vd::TDropDownBoxDrawColumnCellEventVd()));
        });
        break;
    }
  }

  // A column's title made a button, with the automatic sort marking on, and then clicked
  // as the user marks a sort: Ctrl held (and let go after) for a further column.
  void TitleSortEvent(TReader& In) {
    const std::uint8_t column = In.Byte(), shift = In.Byte();
    // A changed option lays the grid out again, which may make its default columns anew:
    // the column is looked up by its place after each change.
    DBGrid->SetOptionsVd(DBGrid->OptionsVd() + vd::TDBGridVdOptions{vd::dghAutoSortMarking});
    H.Pump();
    vd::TDBGridColumnsVd* columns = DBGrid->Columns();
    if (columns->Count() == 0) return;
    const rtl::Integer index = column % columns->Count();
    columns->Columns(index)->Title()->SetTitleButton(true);
    H.Pump();
    if (index >= columns->Count() || !Reachable(DBGrid) || !columns->Columns(index)->Visible()) return;
    // The leaf title is the title cell's lowest line, under the levels of a multi-line one.
    const gfx::TRect cell = DBGrid->CellRect(DBGrid->DataColToGridCol(index), 0);
    if (cell.Right <= cell.Left || cell.Bottom <= cell.Top) return;
    const bool ctrl = shift % 2 != 0;
    H.Click(DBGrid->Handle(), gfx::TPoint{(cell.Left + cell.Right) / 2, cell.Bottom - 3}, win::mkLeft,
            ctrl ? hl::ksCtrl : 0);
    if (ctrl) H.Press(win::VK_CONTROL);
  }

  // The customers, which the lookups list, taken away by code (not from inside a handler)
  // whatever shows them, a list dropped down among them; then opened or made again.
  void CustomersEvent(TReader& In) {
    switch (In.Byte() % 3) {
      case 0:
        if (Customers != nullptr) Customers->Close();
        break;
      case 1: {
        if (Customers == nullptr) break;
        db::TMemoryDataSet* customers = Customers;
        rtl::Free(customers);
        Customers = nullptr;
        break;
      }
      default:
        if (Customers == nullptr) {
          MakeCustomers();
          if (Axis->AxisBars()->Count() > 5) Axis->AxisBars()->AxisBar(5)->LookupParams()->SetLookupDataSet(Customers);
        } else {
          Customers->Open();
        }
        break;
    }
  }

  // The custom filter dialog run on a column, its steps taken from the input while it waits:
  // an operator chosen in either row, a value, the relation, a key in the focused control;
  // then OK or Cancel. OK on a text the filter refuses keeps the dialog open, and a step
  // after it cancels.
  void SimpleFilterDialogEvent(TReader& In) {
    static const char16_t* const kValues[] = {u"",    u"a", u"Bob", u"O'Brien", u"5",       u"1,2", u"%",
                                              u"%%a", u"'", u"(",   u"a OR b",  u"x AND y", u"2024-01-12"};
    vd::TDBGridColumnsVd* columns = DBGrid->Columns();
    if (columns->Count() == 0 || vd::ExecuteSimpleFilterDialog == nullptr) return;
    vd::TColumnVd* column = columns->Columns(In.Byte() % columns->Count());
    H.OnIdle([this, &In] {
      vd::TDBGridVdSimpleFilterDialog* dlg = vd::DBGridVdSimpleFilterDialog();
      if (dlg == nullptr || !dlg->FormState().Contains(ui::fsModal)) return;
      for (int n = In.Byte() % 6; n > 0; --n) {
        const std::uint8_t what = In.Byte();
        switch (what % 5) {
          case 0:
          case 1: {
            ui::TComboBox* box = what % 2 == 0 ? dlg->ComboBox1 : dlg->ComboBox2;
            box->SetItemIndex(static_cast<int>(In.Byte() % (box->Items()->Count() + 1)) - 1);
            break;
          }
          case 2: {
            const std::uint8_t row = In.Byte(), value = In.Byte();
            (row % 2 == 0 ? dlg->DBComboBoxVd1 : dlg->DBComboBoxVd2)->SetText(kValues[value % std::size(kValues)]);
            break;
          }
          case 3: (In.Byte() % 2 == 0 ? dlg->rbAnd : dlg->rbOr)->SetChecked(true); break;
          default: {
            const std::uint8_t key = In.Byte();
            if (key % 4 < 2) H.Press(key % 4 == 0 ? win::VK_TAB : win::VK_DOWN);
            if (key % 4 >= 2) H.Type(String(1, u"a5%,' "[key % 6]));
            break;
          }
        }
      }
      if (In.Byte() % 2 != 0) return dlg->bCancel->Click();
      bool refused = false;
      try {
        dlg->SetFilterFromDialog();
      } catch (const rtl::Exception& E) {
        if (!ExpectedError(E)) throw;
        refused = true;
      }
      if (refused) H.OnIdle([dlg] { dlg->bCancel->Click(); });
      dlg->bOk->Click();
    });
    vd::ExecuteSimpleFilterDialog(column);
  }

  // What a program does to the lookup grid: its key written, its rows, titles, special row,
  // list fields (one the list lacks, too), options and fitting changed, its key bound to
  // other fields or to none, and characters fed to its search.
  void LookupGridEvent(TReader& In) {
    static const char16_t* const kListFields[] = {u"name", u"id;name", u"name;id", u"", u"nope"};
    static const char16_t* const kDataFields[] = {u"cust", u"", u"id;cust", u"name"};
    static const vd::TDBLookupGridVdOption kOptions[] = {vd::dlgColumnResizeVd, vd::dlgColLinesVd,
                                                        vd::dlgRowLinesVd, vd::dlgAutoSortMarkingVd,
                                                        vd::dlgAutoFitRowHeightVd};
    switch (In.Byte() % 11) {
      case 0: Lookup->SetKeyValue(In.Byte() % 5 == 0 ? Variant::Null() : Variant(In.Number(3))); break;
      case 1: Lookup->SetRowCount(In.Number(5)); break;
      case 2: Lookup->SetShowTitles(!Lookup->ShowTitles()); break;
      case 3: {  // the special row shown or hidden, standing for no customer or for one
        vd::TSpecRowVd* row = Lookup->SpecRow();
        row->SetVisible(!row->Visible());
        row->SetValue(In.Byte() % 2 == 0 ? Variant::Null() : Variant(In.Number(3)));
        row->SetShowIfNotInKeyList(In.Byte() % 2 == 0);
        break;
      }
      case 4: Lookup->SetListField(kListFields[In.Byte() % std::size(kListFields)]); break;
      case 5: Lookup->SetListFieldIndex(In.Number(2)); break;
      case 6: Lookup->SetDataField(kDataFields[In.Byte() % std::size(kDataFields)]); break;
      case 7: Lookup->SetAutoFitColWidths(!Lookup->AutoFitColWidths()); break;
      case 8: {
        const vd::TDBLookupGridVdOption option = kOptions[In.Byte() % std::size(kOptions)];
        vd::TDBLookupGridVdOptions options = Lookup->Options();
        if (options.Contains(option))
          options.Exclude(option);
        else
          options.Include(option);
        Lookup->SetOptions(options);
        break;
      }
      case 9: {
        static const char32_t kKeys[] = {U'a', U'B', U'y', U'1', 8, 27, U' ', U'\U0001F600'};
        Lookup->ProcessSearchKey(kKeys[In.Byte() % std::size(kKeys)]);
        break;
      }
      default: Lookup->SetDataSource(Lookup->DataSource() == nullptr ? Source : nullptr); break;
    }
  }

  // The grid's find dialog opened without waiting (a modal one would wait for input the
  // monkey gives only between events), its text, column, lists and tick boxes changed, a
  // search run and the dialog closed; what the user does to it comes through the events
  // aimed at the form shown last.
  void FindDialogEvent(TReader& In) {
    static const char16_t* const kTexts[] = {u"", u"a", u"Bob", u"e", u"1", u"2024", u"zz", u"Ann"};
    const std::uint8_t what = In.Byte();
    if (what % 8 == 0) return DBGrid->ShowFindDialog(kTexts[In.Byte() % std::size(kTexts)], false);
    vd::TDBGridVdFindDlg* dlg = vd::DBGridVdFindDlg();
    if (dlg == nullptr) return;
    auto pick = [&In](vd::TDBComboBoxVd* Box) {
      Box->SetItemIndex(static_cast<rtl::Integer>(In.Byte() % (Box->Items()->Count() + 1)) - 1);
    };
    switch (what % 8) {
      case 1: dlg->bFind->Click(); break;
      case 2: dlg->cbText->SetText(kTexts[In.Byte() % std::size(kTexts)]); break;
      case 3: pick(dlg->cbFindIn); break;
      case 4: pick(dlg->cbMatchinType); break;
      case 5: {
        const std::uint8_t which = In.Byte();
        pick(which % 2 == 0 ? dlg->cbFindDirection : dlg->dbcTreeFindRange);
        break;
      }
      case 6: {
        vd::TDBCheckBoxVd* box = In.Byte() % 2 == 0 ? dlg->cbCharCase : dlg->cbUseFormat;
        box->SetChecked(!box->Checked());
        break;
      }
      default: dlg->Close(); break;
    }
  }

  // The title filter shown under the titles, inside them or not at all; a column's filter
  // text set by code, good and bad; the filters applied, cleared, and edited in the row.
  void FilterRowEvent(TReader& In) {
    static const char16_t* const kExpressions[] = {
        u"", u"Ann", u"> 2", u"<= 1.5", u"= 'Bob'", u"~ A*", u"!~ *e", u"in (1, 2, 3)", u"null", u"!null",
        u"> 1 and < 4", u"= 1 or = 5", u"(", u"= 'open", u"and", u"> 1 and", u"in (1,", u"> 1 or or < 2", u"= 2024-01-12"};
    vd::TSTDBGridVdFilter* filter = DBGrid->STFilter();
    vd::TDBGridColumnsVd* columns = DBGrid->Columns();
    switch (In.Byte() % 6) {
      case 0:
        switch (In.Byte() % 3) {
          case 0:
            filter->SetLocation(vd::stflUnderTitleFilterVd);
            filter->SetVisible(true);
            break;
          case 1:
            filter->SetLocation(vd::stflInTitleFilterVd);
            filter->SetVisible(true);
            break;
          default: filter->SetVisible(false); break;
        }
        break;
      case 1: {
        const std::uint8_t column = In.Byte(), text = In.Byte();
        if (columns->Count() == 0) break;
        columns->Columns(column % columns->Count())
            ->STFilter()
            ->SetExpressionStr(kExpressions[text % std::size(kExpressions)]);
        break;
      }
      case 2: DBGrid->ApplyFilter(); break;
      case 3: DBGrid->ClearFilter(); break;
      case 4: DBGrid->StartFilterEdit(In.Byte() % 8 - 1); break;
      default: TitleFilterFormEvent(In); break;
    }
  }

  // The check-list form a title's filter button drops down: opened on a column, searched,
  // a row run as a click would, a menu line (not the modal custom dialog), OK and Cancel.
  void TitleFilterFormEvent(TReader& In) {
    static const char16_t* const kSearches[] = {u"", u"a", u"B", u"zz", u"1", u"\u0430"};
    vd::TDBGridFilterDropDownForm* form = vd::GetDBGridFilterDropDownForm();
    vd::TDBGridColumnsVd* columns = DBGrid->Columns();
    const std::uint8_t what = In.Byte();
    if (what % 6 == 0) {
      if (columns->Count() > 0) DBGrid->DropDownTitleFilter(columns->Columns(In.Byte() % columns->Count()));
      return;
    }
    if (!form->Visible()) return;
    vd::TCustomListboxVd* list = form->FilterList();
    switch (what % 6) {
      case 1: form->SearchEdit()->SetText(kSearches[In.Byte() % std::size(kSearches)]); break;
      case 2: {
        const rtl::Integer row = In.Byte() % std::max<rtl::Integer>(list->Count(), 1);
        if (vd::TCustomListboxItemVd* item = list->SpecialItem(row)) {
          form->SetEnterNotClearData(true);
          item->Execute(list, row);
        }
        break;
      }
      case 3: {
        vd::TDBGridMenuButtonVd* const lines[] = {form->FSortButton1, form->FSortButton2, form->FClearFilterButton,
                                                  form->FClearColumnFilterButton};
        vd::TDBGridMenuButtonVd* line = lines[In.Byte() % std::size(lines)];
        if (line->Visible()) form->MenuButtonClick(line);
        break;
      }
      case 4: form->bOk->Click(); break;
      default: form->bCancel->Click(); break;
    }
  }

  // The search panel switched on and off, moved between the grid's top, the scroll bar's
  // extra panel and outside the grid, given a text, filtering and searching.
  void SearchPanelEvent(TReader& In) {
    static const char16_t* const kTexts[] = {u"", u"a", u"Bob", u"e", u"1", u"2024", u"zz", u" ", u"A b"};
    vd::TDBGridSearchPanelVd* panel = DBGrid->SearchPanel();
    switch (In.Byte() % 8) {
      case 0: panel->SetEnabled(!panel->Enabled()); break;
      case 1: panel->SetLocation(static_cast<vd::TSearchPanelLocationVd>(In.Byte() % 3)); break;
      case 2: panel->SetSearchingText(kTexts[In.Byte() % std::size(kTexts)]); break;
      case 3: panel->ApplySearchFilter(); break;
      case 4: panel->CancelSearchFilter(); break;
      case 5: panel->FindNext(); break;
      case 6: panel->FindPrev(); break;
      default: panel->SetVisible(!panel->Visible()); break;
    }
  }

  // The group panel shown, levels added on a column (or on none), moved and deleted, and
  // grouping switched on; without an in-memory table the rows stay plain.
  void GroupingEvent(TReader& In) {
    vd::TDBGridVdDataGroupsVd* grouping = DBGrid->DataGrouping();
    rtl::TCollection* levels = grouping->GroupLevels();
    vd::TDBGridColumnsVd* columns = DBGrid->Columns();
    switch (In.Byte() % 6) {
      case 0: grouping->SetGroupPanelVisible(!grouping->GroupPanelVisible()); break;
      case 5: {  // the titles made buttons, whose press a drag takes into the band
        const bool buttons = columns->Count() > 0 && !columns->Columns(0)->Title()->TitleButton();
        for (rtl::Integer i = 0; i < columns->Count(); ++i) columns->Columns(i)->Title()->SetTitleButton(buttons);
        break;
      }
      case 1: {
        const std::uint8_t column = In.Byte();
        auto* level = static_cast<vd::TDBGridVdDataGroupLevelVd*>(grouping->GroupLevels()->Add());
        if (column % 8 < columns->Count()) level->SetColumn(columns->Columns(column % 8));
        break;
      }
      case 2: {
        const std::uint8_t from = In.Byte(), to = In.Byte();
        if (levels->Count() > 0) levels->Items(from % levels->Count())->SetIndex(to % levels->Count());
        break;
      }
      case 3: {
        const std::uint8_t which = In.Byte();
        if (levels->Count() > 0) levels->Delete(which % levels->Count());
        break;
      }
      default: grouping->SetActive(!grouping->Active()); break;
    }
  }

  // The grid over a dataset that offers the in-memory table: its rows then are the table's
  // view, flat or a tree whose nodes open and close, grouped or not, and the table tells the
  // grid of the records it inserts, changes, deletes and moves. The detail panel under the
  // current row and the record moving by the indicator are switched with it.
  void MemTableEvent(TReader& In) {
    const std::uint8_t what = In.Byte();
    // A handler took the table away: it comes back first, with its tree.
    if (TreeTable == nullptr) return MakeTreeTable();
    if (!TreeTable->Active()) {
      TreeTable->Open();
      TreeTable->SetTree({1, 2, 2, 3, 1, 2, 3, 3, 2, 1, 1, 2});
      return;
    }
    const rtl::Integer count = TreeTable->RecordCount();
    switch (what % 8) {
      case 0: DBGrid->SetDataSource(DBGrid->DataSource() == TreeSource ? Source : TreeSource); break;
      case 1: {  // a tree whose levels the input gives, each at most one deeper than the last
        std::vector<int> levels;
        int last = 0;
        for (rtl::Integer i = 0; i < count; ++i) {
          last = 1 + In.Byte() % std::min(last + 1, 4);
          levels.push_back(last);
        }
        TreeTable->SetTree(levels, In.Byte() % 2 == 0);
        TreeTable->Notify(0, 4);
        break;
      }
      case 2:
        TreeTable->TreeView = false;
        TreeTable->RebuildView();
        TreeTable->Notify(0, 4);
        break;
      case 3: {
        const std::uint8_t which = In.Byte();
        if (which % 16 < TreeTable->Expanded.size()) {
          TreeTable->Expanded[which % 16] = !TreeTable->Expanded[which % 16];
          TreeTable->RebuildView();
          TreeTable->Notify(0, 4);
        }
        break;
      }
      case 4: {  // a record appended, then told
        if (TreeTable->State() != db::dsBrowse) break;
        TreeTable->Append();
        TreeTable->FieldByName(u"id")->SetAsInteger(static_cast<rtl::Integer>(count + 1));
        TreeTable->Post();
        TreeTable->Levels.clear();
        TreeTable->TreeView = false;
        TreeTable->RebuildView();
        TreeTable->Notify(TreeTable->RecordCount() - 1, 0);
        break;
      }
      case 5: {  // the current record deleted, then told
        if (TreeTable->State() != db::dsBrowse || TreeTable->IsEmpty()) break;
        const rtl::Integer at = TreeTable->RecNo() - 1;
        TreeTable->Delete();
        TreeTable->Levels.clear();
        TreeTable->TreeView = false;
        TreeTable->RebuildView();
        TreeTable->Notify(at, 2);
        break;
      }
      case 6: {
        vd::TRowDetailPanelVd* detail = DBGrid->RowDetailPanel();
        detail->SetActive(!detail->Active());
        break;
      }
      default: {
        vd::TDBGridVdOptions options = DBGrid->OptionsVd();
        for (vd::TDBGridVdOption option : {vd::dghRecordMoving, vd::dghColumnMove})
          if (options.Contains(option))
            options.Exclude(option);
          else
            options.Include(option);
        DBGrid->SetOptionsVd(options);
        break;
      }
    }
  }

  // The user's layout kept and brought back: through the settings keeper and an INI store,
  // each written by one event and read by a later one, and read from a keeper or an INI text
  // whose values the input makes.
  void LayoutEvent(TReader& In) {
    switch (In.Byte() % 6) {
      case 0:
        rtl::FreeAndNil(Keeper);
        Keeper = DBGrid->WriteSettings(nullptr);
        break;
      case 1:
        if (Keeper != nullptr) DBGrid->ReadSettings(Keeper);
        break;
      case 2:
        if (Ini == nullptr) Ini = rtl::Create<TMonkeyIniFile>();
        DBGrid->SaveGridLayout(Ini, u"Layout");
        break;
      case 3:
        if (Ini != nullptr) DBGrid->RestoreGridLayout(Ini, u"Layout", RestoreParams(In.Byte()));
        break;
      case 4: {
        auto* ini = rtl::Create<TMonkeyIniFile>(LayoutIniText(In));
        rtl::ScopeExit free([ini] { rtl::Free(ini); });
        if (In.Byte() % 2 == 0)
          DBGrid->RestoreGridLayout(ini, u"Layout", RestoreParams(In.Byte()));
        else
          DBGrid->RestoreColumnsLayout(ini, u"Layout", ColumnRestoreParams(In.Byte()));
        break;
      }
      default: {
        vd::TSettingsKeeperVd* keeper = LayoutKeeper(In);
        rtl::ScopeExit free([keeper] { rtl::Free(keeper); });
        DBGrid->ReadSettings(keeper);
        break;
      }
    }
  }
  static vd::TDBGridVdRestoreParams RestoreParams(std::uint8_t Bits) {
    vd::TDBGridVdRestoreParams params;
    for (int i = 0; i < 8; ++i)
      if (Bits & (1 << i)) params.Include(static_cast<vd::TDBGridVdRestoreParam>(i));
    return params;
  }
  static vd::TColumnVdRestoreParams ColumnRestoreParams(std::uint8_t Bits) {
    vd::TColumnVdRestoreParams params;
    for (int i = 0; i < 7; ++i)
      if (Bits & (1 << i)) params.Include(static_cast<vd::TColumnVdRestoreParam>(i));
    return params;
  }
  // A stored value: numbers at the edges and the separators and stray characters a hand-
  // edited file may hold.
  static std::string LayoutValue(TReader& In) {
    static const char kChars[] = "0123456789,,,, -$x\"'";
    std::string value;
    for (int n = In.Byte() % 12; n > 0; --n) {
      const std::uint8_t token = In.Byte();
      if (token % 4 == 0)
        value += std::to_string(In.Number(8));
      else
        value += kChars[token % (sizeof kChars - 1)];
    }
    return value;
  }
  // Lines of the section "Layout" keyed as the grid keys them: its own value and one per
  // field, some missing, some twice, some on no field.
  static std::string LayoutIniText(TReader& In) {
    static const char* const kKeys[] = {"(Default)", "Grid1.id",   "Grid1.name", "Grid1.amount", "Grid1.when",
                                        "Grid1.flag", "Grid1.cust", "Grid1.",     "Grid1.missing"};
    std::string text = "[Layout]\n";
    for (int n = In.Byte() % 10; n > 0; --n) {
      text += kKeys[In.Byte() % std::size(kKeys)];
      text += '=';
      text += LayoutValue(In);
      text += '\n';
    }
    return text;
  }
  // A keeper tree as the grid writes one, its values numbers or texts the input makes; the
  // columns' entry may be no node, and a field's entry too.
  static vd::TSettingsKeeperVd* LayoutKeeper(TReader& In) {
    static const char16_t* const kGridKeys[] = {u"RowHeight", u"RowLines", u"SearchPanel", u"Columns"};
    static const char16_t* const kColumnKeys[] = {u"ColIndex",      u"ColWidth",     u"TitleSortMarker",
                                                  u"TitleSortIndex", u"Visible",      u"DropDownRows",
                                                  u"DropDownWidth",  u"InRowLinePos", u"InRowLineHeight",
                                                  u"STFilterExpressionStr"};
    static const char16_t* const kSearchKeys[] = {u"SearchScope", u"CaseSensitive", u"WholeWords",
                                                  u"CellBeginsWithMode"};
    static const char16_t* const kFields[] = {u"id", u"name", u"amount", u"when", u"flag", u"cust", u"missing"};
    static const char16_t* const kWords[] = {u"True",  u"False",          u"gssEntireGridVd", u"gssCurrentColumnVd",
                                             u"smUpVd", u"smDownVd",      u"smNoneVd",        u"",
                                             u"= 1",   u"> 1 and < 4",    u"in (1,",          u"x"};
    // A value: a number, a word, or a number as text.
    auto value = [&In](vd::TSettingsKeeperVd* Node, const char16_t* Key) {
      const std::uint8_t kind = In.Byte();
      if (kind % 3 == 0)
        Node->Add(Key, In.Number(8));
      else if (kind % 3 == 1)
        Node->Add(Key, rtl::String(kWords[In.Byte() % std::size(kWords)]));
      else
        Node->Add(Key, rtl::Utf8ToString(LayoutValue(In)));
    };
    // A key already in the node raises; a duplicate is simply left out.
    auto fresh = [](vd::TSettingsKeeperVd* Node, const char16_t* Key) {
      rtl::TObject* old = nullptr;
      return !Node->TryGetValue(Key, old);
    };
    auto* keeper = rtl::Create<vd::TSettingsKeeperVd>();
    for (int n = In.Byte() % 6; n > 0; --n) {
      const char16_t* key = kGridKeys[In.Byte() % std::size(kGridKeys)];
      if (!fresh(keeper, key)) continue;
      const std::uint8_t shape = In.Byte();
      if (shape % 4 == 0 || std::u16string_view(key) == u"RowHeight" || std::u16string_view(key) == u"RowLines") {
        value(keeper, key);
      } else if (std::u16string_view(key) == u"SearchPanel") {
        auto* node = rtl::Create<vd::TSettingsKeeperVd>();
        keeper->Add(key, node);
        for (int k = In.Byte() % 5; k > 0; --k)
          if (const char16_t* sub = kSearchKeys[In.Byte() % std::size(kSearchKeys)]; fresh(node, sub)) value(node, sub);
      } else {
        auto* columns = rtl::Create<vd::TSettingsKeeperVd>();
        keeper->Add(key, columns);
        for (int c = In.Byte() % 8; c > 0; --c) {
          const char16_t* field = kFields[In.Byte() % std::size(kFields)];
          if (!fresh(columns, field)) continue;
          if (In.Byte() % 8 == 0) {
            value(columns, field);
            continue;
          }
          auto* node = rtl::Create<vd::TSettingsKeeperVd>();
          columns->Add(field, node);
          for (int k = In.Byte() % 8; k > 0; --k)
            if (const char16_t* sub = kColumnKeys[In.Byte() % std::size(kColumnKeys)]; fresh(node, sub))
              value(node, sub);
        }
      }
    }
    return keeper;
  }

 public:
  hl::THeadless H;
  db::TMemoryDataSet* Customers = nullptr;
  db::TDataSource* CustomersSource = nullptr;
  db::TMemoryDataSet* Table = nullptr;
  db::TDataSource* Source = nullptr;
  vd_test::TMemTableDataSet* TreeTable = nullptr;
  db::TDataSource* TreeSource = nullptr;
  ui::TForm* Form = nullptr;
  TMonkeyAxisGridVd* Axis = nullptr;
  TMonkeyGridVd* Grid = nullptr;
  vd::TCustomListboxVd* List = nullptr;
  vd::TDBDateTimeEditVd* Date = nullptr;
  vd::TDBNumberEditVd* Number = nullptr;
  vd::TDBComboBoxVd* Combo = nullptr;
  vd::TDBEditVd* MRU = nullptr;
  vd::TDBCheckBoxVd* Check = nullptr;
  TMonkeyDBGridVd* DBGrid = nullptr;
  TMonkeySearchPanelVd* Search = nullptr;
  vd::TDBLookupGridVd* Lookup = nullptr;
  // The layouts the grid wrote, read back by a later event.
  vd::TSettingsKeeperVd* Keeper = nullptr;
  TMonkeyIniFile* Ini = nullptr;
  // The bytes the last export wrote and its format's number, for a later import.
  std::string Exported;
  std::uint8_t ExportedFormat = 0;
  // An armed handler's calls until it takes the table away, 0 when none is armed; how.
  int TakeAwayIn = 0;
  bool TakeAwayFrees = false;
  // What the armed handlers take away: the table, the grid's own dataset or the customers.
  enum { tdTable, tdGridData, tdCustomers } TakeAwayData = tdTable;
  // The handlers of HandlerEvent armed, a bit each.
  std::uint32_t Armed = 0;
};

void RunInput(const std::uint8_t* Data, std::size_t Size) {
  TMonkey monkey;
  TReader in(Data, Size);
  monkey.Run(in);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  guifuzz::InitializeUnits();
  // What the library makes once and keeps (styles, caches, shared parameters) is made
  // here, by an input that opens every drop-down, so no input counts it as its own.
  // The find dialog opens last, so the shared dialog's first making is not counted either.
  const std::uint8_t warmUp[] = {8, 0, 9, 1, 8, 1, 9, 1, 8, 2, 9, 1, 8, 3, 1, 10, 9, 1, 8, 4, 9, 1, 2, 1, 100, 100, 0,
                                 12, 3, 29, 0, 1, 12, 3, 29, 1};
  RunInput(warmUp, sizeof warmUp);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunInput(data, size);
  return 0;
}
