// TDBGridVdSimpleFilterDialog: its children as its resource lays them out, its texts, the
// column filter read into the controls and written back from them, and the unit that hands
// the grids its show procedure.

#include "grids/addons/simple_filter_dialog.h"

#include <array>
#include <cstdint>
#include <utility>

#include "components/base/language_consts.h"
#include "components/edit/combo_box/combo_box.h"
#include "components/edit/date_time/date_time_edit.h"
#include "components/edit/number/number_edit.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/filter_parser.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/edit.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/lists.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

TDBGridVdSimpleFilterDialog* g_simpleFilterDialog = nullptr;
int g_simpleFilterDialogsInitCount = 0;

// The operator codes, in the order the lists offer them.
constexpr int kNoSign = 0, kEquals = 1, kNotEqual = 2, kGreater = 3, kGreaterOrEqual = 4, kLess = 5, kLessOrEqual = 6,
              kBeginsWith = 7, kNotBeginsWith = 8, kEndsWith = 9, kNotEndsWith = 10, kContains = 11, kNotContains = 12,
              kLike = 13, kNotLike = 14, kInList = 15, kNotInList = 16, kIsBlank = 17, kIsNotBlank = 18;
constexpr int kSignCount = 19;

// What each code's condition text starts with.
constexpr std::array<const char16_t*, kSignCount> kSignTexts = {u"",   u"=",  u"<>",  u">",     u">=",    u"<",  u"<=",
                                                                u"~",  u"!~", u"~",   u"!~",    u"~",     u"!~", u"~",
                                                                u"!~", u"in", u"!in", u"=Null", u"<>Null"};

// The codes that compare texts only, left out for columns of numbers, dates and flags.
constexpr bool TextOnly(int Code) { return Code >= kBeginsWith && Code <= kNotLike; }

rtl::String SignText(int Code) {
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  switch (Code) {
    case kEquals:
      return texts->SimpFilter_equals();
    case kNotEqual:
      return texts->SimpFilter_does_not_equal();
    case kGreater:
      return texts->SimpFilter_is_greate_than();
    case kGreaterOrEqual:
      return texts->SimpFilter_is_greate_than_or_equall_to();
    case kLess:
      return texts->SimpFilter_is_less_than();
    case kLessOrEqual:
      return texts->SimpFilter_is_less_than_or_equall_to();
    case kBeginsWith:
      return texts->SimpFilter_begins_with();
    case kNotBeginsWith:
      return texts->SimpFilter_does_not_begin_with();
    case kEndsWith:
      return texts->SimpFilter_ends_with();
    case kNotEndsWith:
      return texts->SimpFilter_does_not_end_with();
    case kContains:
      return texts->SimpFilter_contains();
    case kNotContains:
      return texts->SimpFilter_does_not_contain();
    case kLike:
      return texts->SimpFilter_like();
    case kNotLike:
      return texts->SimpFilter_not_like();
    case kInList:
      return texts->SimpFilter_in_list();
    case kNotInList:
      return texts->SimpFilter_not_in_list();
    case kIsBlank:
      return texts->SimpFilter_is_blank();
    case kIsNotBlank:
      return texts->SimpFilter_is_not_blank();
    default:
      return rtl::String();
  }
}

// A list item's object is its code, not an object: it is only ever read back as a number.
rtl::TObject* CodeObject(int Code) { return reinterpret_cast<rtl::TObject*>(static_cast<std::intptr_t>(Code)); }

int IndexOfCode(ui::TComboBox* SignComboBox, int Code) {
  rtl::TStrings* items = SignComboBox->Items();
  for (int i = 0; i < items->Count(); ++i)
    if (TDBGridVdSimpleFilterDialog::SignCode(SignComboBox, i) == Code) return i;
  return -1;
}

// Text as QuotedSTFilterItem wrote it, back as it was; false when Text is not such a text.
bool UnquoteItem(const rtl::String& Text, rtl::String& Result) {
  if (Text.size() < 2 || Text.front() != u'\'' || Text.back() != u'\'') return false;
  rtl::String plain;
  for (std::size_t i = 1; i + 1 < Text.size(); ++i) {
    if (Text[i] == u'\'') {
      if (i + 2 >= Text.size() || Text[i + 1] != u'\'') return false;
      ++i;
    }
    plain += Text[i];
  }
  Result = std::move(plain);
  return true;
}

// A wildcard at the start or at the end stands alone there: "%%" is a "%" the user meant,
// and a lone "%" has no neighbour to tell by.
bool StartsWithWildcard(const rtl::String& Text) { return Text.size() >= 2 && Text[0] == u'%' && Text[1] != u'%'; }
bool EndsWithWildcard(const rtl::String& Text) {
  return Text.size() >= 2 && Text.back() == u'%' && Text[Text.size() - 2] != u'%';
}

}  // namespace

// --- Making.

void TDBGridVdSimpleFilterDialog::Construct() {
  ui::TForm::Construct();
  CreateChildren();
}

void TDBGridVdSimpleFilterDialog::CreateChildren() {
  // The compiled-in resource, written out.
  SetName(u"DBGridVdSimpleFilterDialog");
  SetBorderStyle(ui::bsDialog);
  SetPosition(ui::poScreenCenter);
  Font()->SetName(u"MS Sans Serif");
  Font()->SetHeight(-11);
  SetClientWidth(410);
  SetClientHeight(218);

  auto place = [this](ui::TControl* Control, const char16_t* Name, int Left, int Top, int Width, int Height) {
    Control->SetName(Name);
    Control->SetParent(this);
    Control->SetBounds(Left, Top, Width, Height);
  };
  Label1 = rtl::Create<ui::TLabel>(this);
  place(Label1, u"Label1", 6, 7, 100, 13);
  Bevel1 = rtl::Create<ui::TBevel>(this);
  place(Bevel1, u"Bevel1", 4, 27, 399, 8);
  Bevel1->SetShape(ui::bsTopLine);

  // Created in the order the keyboard walks them: each condition's operator and value,
  // the relation between them, then the buttons.
  auto signList = [&](const char16_t* Name, int Top) {
    auto* box = rtl::Create<ui::TComboBox>(this);
    place(box, Name, 8, Top, 191, 21);
    box->SetStyle(ui::csDropDownList);
    return box;
  };
  auto valueEditor = [&](const char16_t* Name, int Top) {
    auto* box = rtl::Create<TDBComboBoxVd>(this);
    place(box, Name, 207, Top, 191, 21);
    box->DropDownBox()->SetRows(17);
    box->DropDownBox()->SetSizable(true);
    box->SetOnChange(rtl::TNotifyEvent(this, &TDBGridVdSimpleFilterDialog::DBComboBoxVd1Change));
    return box;
  };
  ComboBox1 = signList(u"ComboBox1", 39);
  DBComboBoxVd1 = valueEditor(u"DBComboBoxVd1", 39);
  rbAnd = rtl::Create<ui::TRadioButton>(this);
  place(rbAnd, u"rbAnd", 38, 69, 47, 17);
  rbOr = rtl::Create<ui::TRadioButton>(this);
  place(rbOr, u"rbOr", 105, 69, 53, 17);
  rbAnd->SetChecked(true);
  ComboBox2 = signList(u"ComboBox2", 92);
  DBComboBoxVd2 = valueEditor(u"DBComboBoxVd2", 92);

  // Where the value editors go; the editors take their place each time the dialog opens.
  Edit1 = rtl::Create<ui::TEdit>(this);
  place(Edit1, u"Edit1", 207, 39, 191, 21);
  Edit2 = rtl::Create<ui::TEdit>(this);
  place(Edit2, u"Edit2", 207, 92, 191, 21);
  for (ui::TEdit* edit : {Edit1, Edit2}) {
    edit->SetVisible(false);
    edit->SetTabStop(false);
  }

  Label2 = rtl::Create<ui::TLabel>(this);
  place(Label2, u"Label2", 6, 131, 189, 13);
  Label3 = rtl::Create<ui::TLabel>(this);
  place(Label3, u"Label3", 6, 151, 208, 13);

  bOk = rtl::Create<ui::TButton>(this);
  place(bOk, u"bOk", 237, 188, 78, 22);
  bOk->SetDefault(true);
  bOk->SetModalResult(ui::mrOk);
  bCancel = rtl::Create<ui::TButton>(this);
  place(bCancel, u"bCancel", 323, 188, 78, 22);
  bCancel->SetCancel(true);
  bCancel->SetModalResult(ui::mrCancel);

  // Kept in the resource though no operation shows them.
  auto hidden = [&](TCustomDBEditVd* Edit, const char16_t* Name, int Top) {
    Edit->SetVisible(false);
    place(Edit, Name, 207, Top, 191, 21);
  };
  DBDateTimeEditVd1 = rtl::Create<TDBDateTimeEditVd>(this);
  hidden(DBDateTimeEditVd1, u"DBDateTimeEditVd1", 39);
  DBDateTimeEditVd2 = rtl::Create<TDBDateTimeEditVd>(this);
  hidden(DBDateTimeEditVd2, u"DBDateTimeEditVd2", 92);
  DBNumberEditVd1 = rtl::Create<TDBNumberEditVd>(this);
  hidden(DBNumberEditVd1, u"DBNumberEditVd1", 39);
  DBNumberEditVd2 = rtl::Create<TDBNumberEditVd>(this);
  hidden(DBNumberEditVd2, u"DBNumberEditVd2", 92);

  SetOnCreate(rtl::TNotifyEvent(this, &TDBGridVdSimpleFilterDialog::FormCreate));
  SetOnCloseQuery(ui::TCloseQueryEvent(this, &TDBGridVdSimpleFilterDialog::FormCloseQuery));
}

void TDBGridVdSimpleFilterDialog::Destroy() {
  if (g_simpleFilterDialog == this) g_simpleFilterDialog = nullptr;
  SetColumn(nullptr);
  FFieldValueList = nullptr;
  ui::TForm::Destroy();
}

void TDBGridVdSimpleFilterDialog::LoadCaptions() {
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  SetCaption(texts->DBGridVdSimpleFilterDialog_Caption());
  Label1->SetCaption(texts->DBGridVdSimpleFilterDialog_ShowRecordsWhere());
  Label2->SetCaption(texts->DBGridVdSimpleFilterDialog_OneCharWildcardInfo());
  Label3->SetCaption(texts->DBGridVdSimpleFilterDialog_SeveralCharsWildcardInfo());
  rbOr->SetCaption(texts->DBGridVdSimpleFilterDialog_Or_Caption());
  rbAnd->SetCaption(texts->DBGridVdSimpleFilterDialog_And_Caption());
  bOk->SetCaption(texts->OKButtonVd());
  bCancel->SetCaption(texts->CancelButtonVd());
}

void TDBGridVdSimpleFilterDialog::Dispatch(ui::TMessage& Message) {
  ui::TForm::Dispatch(Message);
  if (bCancel == nullptr) return;
  if (Message.Msg == win::WM_WININICHANGE) LoadCaptions();
  // Mirrored once as right-to-left reading starts, and once back as it ends.
  if (Message.Msg == win::CM_BIDIMODECHANGED && UseRightToLeftReading() != FChildrenRightToLeft) MirrorChildren();
}

void TDBGridVdSimpleFilterDialog::MirrorChildren() {
  const int width = ClientWidth();
  for (int i = 0; i < ControlCount(); ++i) {
    ui::TControl* control = Controls(i);
    control->SetLeft(width - control->Left() - control->Width());
  }
  FChildrenRightToLeft = !FChildrenRightToLeft;
}

void TDBGridVdSimpleFilterDialog::FormCreate(rtl::TObject*) {
  Font()->SetName(u"MS Sans Serif");
  LoadCaptions();
  FChildrenRightToLeft = false;
}

void TDBGridVdSimpleFilterDialog::DBComboBoxVd1Change(rtl::TObject*) {}

// --- The column.

void TDBGridVdSimpleFilterDialog::SetColumn(TColumnVd* Value) {
  rtl::TComponent* grid = Value != nullptr ? Value->Grid() : nullptr;
  if (grid != FColumnGrid) {
    if (FColumnGrid != nullptr) FColumnGrid->RemoveFreeNotification(this);
    FColumnGrid = grid;
    if (FColumnGrid != nullptr) FColumnGrid->FreeNotification(this);
  }
  FColumn = Value;
}

void TDBGridVdSimpleFilterDialog::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  ui::TForm::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove || AComponent == nullptr || AComponent != FColumnGrid) return;
  // The column goes with its grid: the dialog has nothing left to write to.
  FColumnGrid = nullptr;
  FColumn = nullptr;
  FFieldValueList = nullptr;
  if (!ComponentState().Contains(rtl::csDestroying) && FormState().Contains(ui::fsModal)) Close();
}

TSTOperandTypeVd TDBGridVdSimpleFilterDialog::ColumnFieldOperandType() const {
  db::TField* field = FColumn != nullptr ? FColumn->Field() : nullptr;
  if (field == nullptr) return botNon;
  const auto type = static_cast<std::size_t>(field->DataType());
  return type < STFldTypeMapVd.size() ? STFldTypeMapVd[type] : botNon;
}

int TDBGridVdSimpleFilterDialog::SignCode(ui::TComboBox* SignComboBox, int Index) {
  if (Index < 0 || Index >= SignComboBox->Items()->Count()) return kNoSign;
  return static_cast<int>(reinterpret_cast<std::intptr_t>(SignComboBox->Items()->Objects(Index)));
}

// --- Filling the controls.

void TDBGridVdSimpleFilterDialog::Init() {
  InitSignComboBox(ComboBox1);
  InitSignComboBox(ComboBox2);
  InitValuesComboBox(DBComboBoxVd1, Edit1);
  InitValuesComboBox(DBComboBoxVd2, Edit2);
  if (FColumn != nullptr) FillDialogFromColumnFilter(FColumn->STFilter());
}

void TDBGridVdSimpleFilterDialog::InitSignComboBox(ui::TComboBox* SignComboBox) {
  const TSTOperandTypeVd type = ColumnFieldOperandType();
  const bool textsOnlyLeftOut = type == botNumber || type == botDateTime || type == botBoolean;
  rtl::TStrings* items = SignComboBox->Items();
  items->BeginUpdate();
  {
    rtl::ScopeExit endUpdate([items] { items->EndUpdate(); });
    items->Clear();
    for (int code = kNoSign; code < kSignCount; ++code)
      if (!(textsOnlyLeftOut && TextOnly(code))) items->AddObject(SignText(code), CodeObject(code));
  }
  SignComboBox->SetDropDownCount(items->Count());
}

void TDBGridVdSimpleFilterDialog::InitValuesComboBox(TDBComboBoxVd* ValuesComboBox, ui::TControl* Position) {
  ValuesComboBox->SetBounds(Position->Left(), Position->Top(), Position->Width(), Position->Height());
  ValuesComboBox->SetVisible(true);
  rtl::TStrings* items = ValuesComboBox->Items();
  items->BeginUpdate();
  {
    rtl::ScopeExit endUpdate([items] { items->EndUpdate(); });
    items->Clear();
    FillColumnValueList(items);
  }
  ValuesComboBox->SetText(rtl::String());
}

void TDBGridVdSimpleFilterDialog::FillColumnValueList(rtl::TStrings* Items) {
  if (FColumn == nullptr) return;
  FFieldValueList = FColumn->GetCurrentFieldValueList();
  if (FFieldValueList == nullptr) return;
  TCustomDBGridVd* grid = FColumn->Grid();
  rtl::TStrings* values = nullptr;
  {
    // Reading the values may move the grid's dataset: that is no change of its data.
    const bool suppressed = grid != nullptr && grid->SuppressDataSetChanged();
    if (grid != nullptr) grid->SetSuppressDataSetChanged(true);
    rtl::ScopeExit restore([grid, suppressed] {
      if (grid != nullptr) grid->SetSuppressDataSetChanged(suppressed);
    });
    values = FFieldValueList->Values();
  }
  if (values == nullptr) return;

  TDBGridColumnLookupDataVd* lookup = FColumn->LookupParams();
  const bool lookupValues = grid != nullptr && lookup != nullptr && lookup->LookupActive() &&
                            lookup->LookupKeyFieldNames().find(u';') == rtl::String::npos;
  if (!lookupValues) {
    for (rtl::Integer i = 0; i < values->Count(); ++i) Items->Add(values->Strings(i));
    return;
  }
  // The values are keys: the user picks what the lookup shows for them.
  db::TDataSet* lookupSet = lookup->LookupDataSet();
  const rtl::String keyName = lookup->LookupKeyFieldNames();
  const rtl::String displayName = lookup->LookupDisplayFieldName();
  db::TField* keyField = lookupSet != nullptr ? lookupSet->FindField(keyName) : nullptr;
  const bool searchable = lookupSet != nullptr && lookupSet->Active() && keyField != nullptr &&
                          lookupSet->FindField(displayName) != nullptr;
  const bool emptyIsNull = keyField != nullptr && dynamic_cast<db::TStringField*>(keyField) == nullptr;
  for (rtl::Integer i = 0; i < values->Count(); ++i) {
    const rtl::String text = values->Strings(i);
    const rtl::Variant key = text.empty() && emptyIsNull ? rtl::Variant::Null() : rtl::Variant(text);
    // Asked for the key as well, a found record answers a list even when its text is Null.
    const rtl::Variant found =
        searchable ? lookupSet->Lookup(keyName, key, keyName + u";" + displayName) : rtl::Variant::Null();
    if (rtl::VarIsArray(found))
      Items->Add(rtl::VarToStr(found.GetElement(rtl::VarArrayLowBound(found, 1) + 1)));
    else if (rtl::VarIsNull(key))
      Items->Add(rtl::String());
  }
}

bool TDBGridVdSimpleFilterDialog::QuotesValue(int Code) {
  if (Code < kEquals || Code > kNotLike || FColumn == nullptr) return false;
  const TSTOperandTypeVd type = FColumn->STFilter()->Expression().ExpressionType;
  // A filter never parsed has no type yet: the column's field tells what it will get.
  if (type == botNon) return ColumnFieldOperandType() == botString;
  return type == botString;
}

void TDBGridVdSimpleFilterDialog::FillDialogFromColumnFilter(TSTColumnFilterVd* ColumnFilter) {
  TSTFilterExpressionVd expression = ColumnFilter->Expression();
  if (ColumnFilter->ListSource() == nullptr) ColumnFilter->CheckRecodeKeyList(expression, false);
  FillDialogFromColumnFilter1(expression.Operator1, expression.Operand1, DBComboBoxVd1, ComboBox1);
  if (expression.Relation == foOR)
    rbOr->SetChecked(true);
  else
    rbAnd->SetChecked(true);
  FillDialogFromColumnFilter1(expression.Operator2, expression.Operand2, DBComboBoxVd2, ComboBox2);
}

void TDBGridVdSimpleFilterDialog::FillDialogFromColumnFilter1(TSTFilterOperatorVd Operator, const rtl::Variant& Operand,
                                                              TDBComboBoxVd* ValuesComboBox,
                                                              ui::TComboBox* SignComboBox) {
  int code = -1;
  switch (Operator) {
    case foNon:
      code = kNoSign;
      break;
    case foEqual:
      code = kEquals;
      break;
    case foNotEqual:
      code = kNotEqual;
      break;
    case foGreaterThan:
      code = kGreater;
      break;
    case foLessThan:
      code = kLess;
      break;
    case foGreaterOrEqual:
      code = kGreaterOrEqual;
      break;
    case foLessOrEqual:
      code = kLessOrEqual;
      break;
    case foLike:
      code = kLike;
      break;
    case foNotLike:
      code = kNotLike;
      break;
    case foIn:
      code = kInList;
      break;
    case foNotIn:
      code = kNotInList;
      break;
    case foNull:
      code = kIsBlank;
      break;
    case foNotNull:
      code = kIsNotBlank;
      break;
    default:
      break;
  }

  // Only a condition that compares has a value; the others' operand is Null.
  rtl::String text;
  if (Operator >= foEqual && Operator <= foNotIn && FColumn != nullptr) {
    text = FColumn->STFilter()->GetOperandAsString(Operator, Operand);
    // A value the dialog writes between quotes of its own shows as it is: quoted here too,
    // it would come back with the quotes as part of it.
    if (QuotesValue(code)) UnquoteItem(text, text);
  }
  if (code == kLike || code == kNotLike) {
    const bool starts = StartsWithWildcard(text), ends = EndsWithWildcard(text);
    const bool negated = code == kNotLike;
    if (starts && ends) {
      code = negated ? kNotContains : kContains;
      text = text.substr(1, text.size() - 2);
    } else if (starts) {
      code = negated ? kNotEndsWith : kEndsWith;
      text.erase(0, 1);
    } else if (ends) {
      code = negated ? kNotBeginsWith : kBeginsWith;
      text.pop_back();
    }
  }
  ValuesComboBox->SetText(text);
  if (code >= 0) SignComboBox->SetItemIndex(IndexOfCode(SignComboBox, code));
}

// --- Writing the filter.

void TDBGridVdSimpleFilterDialog::SetFilterFromDialog1(rtl::String& Text, ui::TComboBox* SignComboBox,
                                                       TDBComboBoxVd* ValuesComboBox) {
  if (SignComboBox->ItemIndex() < 0) SignComboBox->SetItemIndex(0);
  const int code = SignCode(SignComboBox, SignComboBox->ItemIndex());
  Text = kSignTexts[code];
  if (code == kIsBlank || code == kIsNotBlank) return;
  rtl::String value = ValuesComboBox->Text();
  if (code == kBeginsWith || code == kNotBeginsWith || code == kContains || code == kNotContains) value += u'%';
  if (code >= kEndsWith && code <= kNotContains) value.insert(value.begin(), u'%');
  if (QuotesValue(code)) value = QuotedSTFilterItem(value);
  if (code == kInList || code == kNotInList) value = u"(" + value + u")";
  Text += value;
}

void TDBGridVdSimpleFilterDialog::SetFilterFromDialog() {
  if (FColumn == nullptr) return;
  rtl::String text1, text2;
  SetFilterFromDialog1(text1, ComboBox1, DBComboBoxVd1);
  SetFilterFromDialog1(text2, ComboBox2, DBComboBoxVd2);
  rtl::String text = text1;
  // An empty first condition leaves the second alone: a relation with nothing before it
  // would not parse, and the dialog could never be accepted.
  if (!text2.empty()) text = text1.empty() ? text2 : text1 + (rbOr->Checked() ? u" OR " : u" AND ") + text2;
  FColumn->STFilter()->SetExpressionStr(text);
}

void TDBGridVdSimpleFilterDialog::FormCloseQuery(rtl::TObject*, bool&) {
  // A text the filter cannot parse raises here: the dialog stays open with the user's
  // input, and the loop shows the error.
  if (ModalResult() == ui::mrOk) SetFilterFromDialog();
}

// --- The shared dialog and the unit.

TDBGridVdSimpleFilterDialog* DBGridVdSimpleFilterDialog() { return g_simpleFilterDialog; }

bool ExecuteDBGridVdSimpleFilterDialog(TColumnVd* Column) {
  if (Column == nullptr) return false;
  if (g_simpleFilterDialog == nullptr)
    g_simpleFilterDialog = rtl::Create<TDBGridVdSimpleFilterDialog>(ui::Application());
  TDBGridVdSimpleFilterDialog* dialog = g_simpleFilterDialog;
  // The column and its values are the dialog's only while it runs.
  rtl::ScopeExit release([dialog] {
    if (g_simpleFilterDialog != dialog) return;
    dialog->SetColumn(nullptr);
    dialog->SetFieldValueList(nullptr);
  });
  dialog->SetColumn(Column);
  dialog->Init();
  dialog->SetActiveControl(dialog->ComboBox1);
  return dialog->ShowModal() == ui::mrOk;
}

void InitializeDBGridVdSimpleFilterDialogs() {
  if (g_simpleFilterDialogsInitCount++ != 0) return;
  ExecuteSimpleFilterDialog = &ExecuteDBGridVdSimpleFilterDialog;
}

void FinalizeDBGridVdSimpleFilterDialogs() {
  if (g_simpleFilterDialogsInitCount == 0 || --g_simpleFilterDialogsInitCount != 0) return;
  if (ExecuteSimpleFilterDialog == &ExecuteDBGridVdSimpleFilterDialog) ExecuteSimpleFilterDialog = nullptr;
  rtl::Free(g_simpleFilterDialog);
  g_simpleFilterDialog = nullptr;
}

}  // namespace vd
