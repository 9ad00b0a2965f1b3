// How a bar steps a cell's value, shows and toggles check boxes, maps values to images and
// describes a cell to the painter and to the owner's hooks.

#include <cmath>

#include "components/base/text_drawing.h"
#include "components/grid/layout/grid_out_boundary.h"
#include "components/tools/data/field_text.h"
#include "components/tools/text/text_search.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_editor.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/db/db_errors.h"
#include "platform/gfx/text.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/strings.h"

namespace vd {

TAxisColCellParamsVd* SharedColCellParamsVd = nullptr;

namespace {

// The field types a check box reads as 1 for checked, and the stepping adds to.
bool ValuesIsCheckNumber(db::TFieldType Type) {
  switch (Type) {
    case db::ftSmallint: case db::ftInteger: case db::ftFloat: case db::ftCurrency:
    case db::ftBCD: case db::ftFMTBcd: case db::ftSingle:
      return true;
    default:
      return false;
  }
}

bool ValuesIsSteppedNumber(db::TFieldType Type) { return Type == db::ftWord || ValuesIsCheckNumber(Type); }

// The first semicolon-separated item, trimmed: what a check box writes for a list of
// accepted texts.
rtl::String ValuesFirstItem(const rtl::String& List) {
  const std::size_t semicolon = List.find(u';');
  return rtl::Trim(semicolon == rtl::String::npos ? List : List.substr(0, semicolon));
}

// The field whose rights decide a step: a lookup field's first key field, where the lookup
// has keys and each of them can be modified; nil where the step cannot write.
db::TField* SteppedField(db::TField* Field, TAxisGridDataLinkVd* Link) {
  if (Field->FieldKind() != db::fkLookup) return Field;
  if (Field->KeyFields().empty()) return nullptr;
  std::vector<db::TField*> keys;
  Link->DataSet()->GetFieldList(keys, Field->KeyFields());
  if (keys.empty()) return nullptr;
  for (db::TField* key : keys)
    if (!key->CanModify()) return nullptr;
  return keys.front();
}

// Whether the bar's cell may take a step, asked of the field, the grid's allowed operations
// and the cell parameters' hook; where it may, the record goes into edit and is marked
// modified. False where the record did not go into edit.
bool BeginValueStep(TAxisBarVd* Bar, TCustomDBAxisGridVd* Grid, db::TField* TestField) {
  if (!TestField->CanModify() || (TestField->IsBlob() && !TestField->OnSetText()) ||
      !Grid->CanEditByAllowedOperations())
    return false;
  TAxisColCellParamsVd* params = Grid->GetColCellParamsVd();
  params->SetReadOnly(!Bar->CanModify(false));
  Bar->GetColCellParams(true, params);
  if (params->ReadOnly()) return false;
  TAxisGridDataLinkVd* link = Grid->DataLink();
  link->Edit();
  if (!link->Editing()) return false;
  link->Modified();
  return true;
}

// An image list indexed by the value itself: the next index, wrapping round at both ends.
void StepImageIndexValue(TAxisBarVd* Bar, db::TField* Field, long double Increment) {
  rtl::Integer value = Field->IsNull() ? 0 : static_cast<rtl::Integer>(std::trunc(Field->AsInteger() + Increment));
  const rtl::Integer images = Bar->ImageList() != nullptr ? Bar->ImageList()->Count() : 0;
  if (images <= 0) return;
  if (value >= images) value = 0;
  if (value < 0) value = images - 1;
  Bar->UpdateDataValues(rtl::String(), rtl::Variant(value), false);
}

// The key after (before) the field's in the key list, wrapping round; a key not in the list
// steps to the first forward and to the last back.
void StepKeyListValue(TAxisBarVd* Bar, db::TField* Field, const rtl::String& Text, bool Forward) {
  rtl::TStrings* keys = Bar->KeyList();
  const rtl::Integer index = keys->IndexOf(Field->Text());
  const rtl::Integer last = keys->Count() - 1;
  rtl::Integer next;
  if (Forward)
    next = index < 0 || index == last ? 0 : index + 1;
  else
    next = index <= 0 ? last : index - 1;
  Bar->UpdateDataValues(Text, rtl::Variant(keys->Strings(next)), false);
}

void StepPickListValue(TAxisBarVd* Bar, db::TField* Field, bool Forward) {
  rtl::TStrings* picks = Bar->PickList();
  const rtl::Integer index = picks->IndexOf(Field->Text());
  const rtl::Integer last = picks->Count() - 1;
  // Wrapping round is written straight to the field, without the update hook.
  if (Forward) {
    if (index < 0 || index == last)
      Field->SetText(picks->Strings(0));
    else
      Bar->UpdateDataValues(picks->Strings(index + 1), rtl::Variant(picks->Strings(index + 1)), true);
  } else {
    if (index <= 0)
      Field->SetText(picks->Strings(last));
    else
      Bar->UpdateDataValues(picks->Strings(index - 1), rtl::Variant(picks->Strings(index - 1)), true);
  }
}

// The list dataset's record after (before) the one of the record's key, wrapping round; a
// blank or unknown key starts at the first.
void StepLookupValue(TAxisBarVd* Bar, TAxisGridDataLinkVd* Link, db::TField* TestField, const rtl::String& Text,
                     bool Forward) {
  db::TDataSet* list = Bar->GetDropDownListDataSet();
  if (list == nullptr) return;
  const rtl::String listKeys = Bar->LookupParams()->LookupKeyFieldNames();
  if (TestField->IsNull()) {
    list->First();
  } else if (!list->Locate(listKeys, Link->DataSet()->GetFieldValue(Bar->LookupParams()->KeyFieldNames()), {})) {
    list->First();
  } else if (Forward) {
    if (list->Eof()) {
      list->First();
    } else {
      list->Next();
      if (list->Eof()) list->First();
    }
  } else {
    if (list->Bof()) {
      list->Last();
    } else {
      list->Prior();
      if (list->Bof()) list->Last();
    }
  }
  Bar->UpdateDataValues(Text, list->GetFieldValue(listKeys), false);
}

// A blank number steps to 0, whichever the direction.
void StepNumberValue(TAxisBarVd* Bar, db::TField* Field, const rtl::String& Text, long double Increment) {
  if (!ValuesIsSteppedNumber(Field->DataType())) return;
  const long double base = Field->IsNull() ? -Increment : static_cast<long double>(Field->AsFloat());
  try {
    Bar->UpdateDataValues(Text, rtl::Variant(static_cast<double>(base + Increment)), false);
  } catch (const db::EDatabaseError&) {
    // A value the field refuses leaves the cell as it was.
  }
}

}  // namespace

bool TextInValueListVd(const rtl::String& List, const rtl::String& Text) {
  if (List.empty() && Text.empty()) return true;
  std::size_t start = 0;
  while (start <= List.size()) {
    std::size_t end = List.find(u';', start);
    if (end == rtl::String::npos) end = List.size();
    const rtl::String item = rtl::Trim(List.substr(start, end - start));
    if (!item.empty() && rtl::AnsiCompareText(item, Text) == 0) return true;
    start = end + 1;
  }
  return !List.empty() && List.back() == u';' && Text.empty();
}

void TAxisBarVd::SetNextFieldValue(long double Increment) {
  TCustomDBAxisGridVd* grid = Grid();
  db::TField* field = GetField();
  if (grid == nullptr || field == nullptr) return;
  TAxisGridDataLinkVd* link = grid->DataLink();
  if (grid->ReadOnly() || !link->Active() || link->ReadOnly() || ReadOnly()) return;
  db::TField* testField = SteppedField(field, link);
  if (testField == nullptr || !BeginValueStep(this, grid, testField)) return;

  TInplaceEdit* editor = ShownInplaceEditorVd(grid);
  const rtl::String text = editor != nullptr ? editor->Text() : field->Text();
  const bool forward = Increment == 1.0L;
  switch (BarKindOfVd(this).Step) {
    case TBarKindValueStepVd::Checkbox:
      SetCheckboxState(CheckboxState() == ui::cbChecked ? ui::cbUnchecked : ui::cbChecked);
      break;
    case TBarKindValueStepVd::KeyList:
      if (KeyListUsed())
        StepKeyListValue(this, field, text, forward);
      else
        StepImageIndexValue(this, field, Increment);
      break;
    case TBarKindValueStepVd::PickList:
      StepPickListValue(this, field, forward);
      break;
    case TBarKindValueStepVd::Lookup:
      StepLookupValue(this, link, testField, text, forward);
      break;
    case TBarKindValueStepVd::Number:
      StepNumberValue(this, field, text, Increment);
      break;
  }
}

ui::TCheckBoxState TAxisBarVd::CheckboxState() {
  db::TField* field = GetField();
  if (field == nullptr || Grid() == nullptr || !Grid()->DataSetActive()) return ui::cbUnchecked;
  const db::TFieldType type = field->DataType();
  if (!KeyListUsed()) {
    if (type == db::ftBoolean) {
      if (field->IsNull()) return ui::cbGrayed;
      return field->AsBoolean() ? ui::cbChecked : ui::cbUnchecked;
    }
    if (ValuesIsCheckNumber(type)) {
      if (field->IsNull()) return ui::cbGrayed;
      return field->AsFloat() == 1.0 ? ui::cbChecked : ui::cbUnchecked;
    }
  }
  const rtl::Integer keys = FLists.FKeyList != nullptr ? FLists.FKeyList->Count() : 0;
  // Without keys the text decides nothing; it is still asked for where an OnGetText
  // handler would see the question.
  if (keys == 0 && !field->OnGetText()) return ui::cbGrayed;
  const rtl::String text = field->Text();
  if (keys > 0 && TextInValueListVd(FLists.FKeyList->Strings(0), text)) return ui::cbChecked;
  if (keys > 1 && TextInValueListVd(FLists.FKeyList->Strings(1), text)) return ui::cbUnchecked;
  return ui::cbGrayed;
}

void TAxisBarVd::SetCheckboxState(ui::TCheckBoxState Value) {
  db::TField* field = GetField();
  if (field == nullptr) return;
  if (Value == ui::cbGrayed) {
    UpdateDataValues(rtl::String(), rtl::Variant::Null(), false);
    return;
  }
  const bool checked = Value == ui::cbChecked;
  if (field->DataType() == db::ftBoolean) {
    UpdateDataValues(rtl::String(), rtl::Variant(checked), false);
    return;
  }
  if (ValuesIsCheckNumber(field->DataType()) && !KeyListUsed()) {
    UpdateDataValues(rtl::String(), rtl::Variant(checked ? 1 : 0), false);
    return;
  }
  const rtl::Integer keys = FLists.FKeyList != nullptr ? FLists.FKeyList->Count() : 0;
  rtl::String text;
  if (checked && keys > 0) text = FLists.FKeyList->Strings(0);
  if (!checked && keys > 1) text = FLists.FKeyList->Strings(1);
  text = ValuesFirstItem(text);
  UpdateDataValues(text, rtl::Variant(text), true);
}

rtl::Integer TAxisBarVd::GetImageIndex() {
  db::TField* field = GetField();
  if (field == nullptr || !GridLinkActive()) return -1;
  rtl::Integer result;
  if (KeyListUsed())
    result = FLists.FKeyList->IndexOf(field->Text());
  else if (FLists.FPickList != nullptr && FLists.FPickList->Count() > 0)
    result = FLists.FPickList->IndexOf(field->Text());
  else if (!IsNumericFieldTypeVd(field->DataType()) || field->IsNull())
    result = -1;
  else
    result = FieldValueAsIntegerVd(field, -1);
  return result == -1 ? FLists.FNotInKeyListIndex : result;
}

rtl::Integer TAxisBarVd::LocatePickList(const rtl::String& Str, bool PartialKey) {
  db::TLocateOptions options;
  if (PartialKey) options.Include(db::loPartialKey);
  rtl::Integer index = StringsLocateVd(PickList(), Str, options);
  if (index < 0 && FLists.FCaseInsensitiveTextSearch) {
    options.Include(db::loCaseInsensitive);
    index = StringsLocateVd(PickList(), Str, options);
  }
  return index;
}

void TAxisBarVd::FillColCellParams(TAxisColCellParamsVd* ColCellParamsVd) {
  TCustomDBAxisGridVd* grid = Grid();
  TAxisColCellParamsVd* p = ColCellParamsVd;
  if (grid != nullptr) {
    rtl::Integer col = 0;
    rtl::Integer row = 0;
    grid->GetCellPosForBar(this, col, row);
    p->SetCol(col);
    p->SetRow(row);
    grid->DummiFont()->Assign(Font());
    p->SetFont(grid->DummiFont());
  } else {
    p->SetFont(Font());
  }
  p->SetState({});
  p->SetBackground(Color());
  p->SetAlignment(Alignment());
  p->SetImageIndex(GetImageIndex());
  p->SetText(DisplayText());
  p->SetCheckboxState(CheckboxState());
  p->SetReadOnly(ReadOnly());
  p->SetTextEditing(TextEditing());
  p->SetBlankCell(false);
  p->SetTextIsLink(FCellDataIsLink);
  p->SetImageIsLink(FCellDataIsLink);
  p->FAxisBarIndex = Index();
}

void TAxisBarVd::GetColCellParams(bool, TAxisColCellParamsVd* ColCellParamsVd) {
  TCustomDBAxisGridVd* grid = Grid();
  if (grid == nullptr || ColCellParamsVd->Font() == nullptr) return;
  TGridHotTrackSpotVd* spot = grid->NewHotTrackSpot();
  if (spot != nullptr && spot->Col() == ColCellParamsVd->Col() && spot->Row() == ColCellParamsVd->Row() &&
      grid->IsMouseOverLink()) {
    gfx::TFontStyles style = ColCellParamsVd->Font()->Style();
    style.Include(gfx::fsUnderline);
    ColCellParamsVd->Font()->SetStyle(style);
  }
}

TAxisColCellParamsVd* TAxisBarVd::LinkQueryParams() {
  TCustomDBAxisGridVd* grid = Grid();
  if (SharedColCellParamsVd == nullptr) SharedColCellParamsVd = grid->CreateColCellParams();
  FillColCellParams(SharedColCellParamsVd);
  SharedColCellParamsVd->SetFont(grid->Canvas()->Font());
  GetColCellParams(false, SharedColCellParamsVd);
  return SharedColCellParamsVd;
}

bool TAxisBarVd::GetCellDataIsLink() {
  if (Grid() == nullptr) return FCellDataIsLink;
  return LinkQueryParams()->TextIsLink();
}

bool TAxisBarVd::GetCellImageIsLink() {
  if (Grid() == nullptr) return FCellDataIsLink;
  return LinkQueryParams()->ImageIsLink();
}

bool TAxisBarVd::CellTextEditing() {
  if (FCheckModifyColCellParamsVd == nullptr) return TextEditing();
  FillColCellParams(FCheckModifyColCellParamsVd.get());
  if (!Grid()->ComponentState().Contains(rtl::csLoading)) GetColCellParams(false, FCheckModifyColCellParamsVd.get());
  return FCheckModifyColCellParamsVd->TextEditing();
}

bool TAxisBarVd::CurLineWordWrap(rtl::Integer RowHeight) {
  TCustomDBAxisGridVd* grid = Grid();
  if (!WordWrap() || grid == nullptr) return false;
  gfx::TCanvas* canvas = grid->Canvas();
  const bool swap = canvas->Font()->Handle() != Font()->Handle();
  TFontDataVd saved;
  if (swap) {
    SaveFontDataVd(canvas->Font(), saved);
    canvas->Font()->Assign(Font());
  }
  gfx::TTextMetric metric{};
  GetTextMetricsVd(canvas, metric);
  if (swap) RestoreFontDataVd(saved, canvas->Font());
  return grid->Interlinear() + metric.tmHeight < RowHeight;
}

rtl::Integer TAxisBarVd::GetCellHeight(rtl::Integer Row) { return Grid() != nullptr ? Grid()->RowHeights(Row) : 0; }
rtl::Integer TAxisBarVd::CalcRowHeight() { return 0; }
rtl::Integer TAxisBarVd::GetDataCellHorzOffset() { return 3; }

bool TAxisBarVd::UseRightToLeftReading() { return rtl::SysLocaleMiddleEast() && BiDiMode() != ui::bdLeftToRight; }

bool TAxisBarVd::UseRightToLeftAlignment() {
  if (!rtl::SysLocaleMiddleEast() || BiDiMode() != ui::bdRightToLeft) return false;
  // Centred text reads the same either way; only sided alignments are mirrored.
  return GetField() == nullptr || Alignment() != rtl::taCenter;
}

bool TAxisBarVd::UseRightToLeftScrollBar() {
  return rtl::SysLocaleMiddleEast() &&
         (BiDiMode() == ui::bdRightToLeft || BiDiMode() == ui::bdRightToLeftNoAlign);
}

rtl::Integer TAxisBarVd::DrawTextBiDiModeFlagsReadingOnly() { return UseRightToLeftReading() ? 0x20000 : 0; }

}  // namespace vd
