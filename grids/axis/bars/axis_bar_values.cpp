// How a bar steps a cell's value, shows and toggles check boxes, maps values to images and
// describes a cell to the painter and to the owner's hooks.

#include <cmath>

#include "components/base/text_drawing.h"
#include "components/grid/grid_out_boundary.h"
#include "components/tools/field_text.h"
#include "components/tools/text_search.h"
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
  db::TField* testField = field;
  if (field->FieldKind() == db::fkLookup) {
    if (field->KeyFields().empty()) return;
    std::vector<db::TField*> keys;
    link->DataSet()->GetFieldList(keys, field->KeyFields());
    if (keys.empty()) return;
    for (db::TField* key : keys)
      if (!key->CanModify()) return;
    testField = keys.front();
  }
  if (!testField->CanModify() || (testField->IsBlob() && !testField->OnSetText()) ||
      !grid->CanEditByAllowedOperations())
    return;
  TAxisColCellParamsVd* params = grid->GetColCellParamsVd();
  params->SetReadOnly(!CanModify(false));
  GetColCellParams(true, params);
  if (params->ReadOnly()) return;
  link->Edit();
  if (!link->Editing()) return;
  link->Modified();

  TInplaceEdit* editor = ShownInplaceEditorVd(grid);
  const rtl::String text = editor != nullptr ? editor->Text() : field->Text();
  const bool forward = Increment == 1.0L;
  switch (BarKindOfVd(this).Step) {
    case TBarKindValueStepVd::Checkbox:
      SetCheckboxState(CheckboxState() == ui::cbChecked ? ui::cbUnchecked : ui::cbChecked);
      break;
    case TBarKindValueStepVd::KeyList: {
      if (!KeyListUsed()) {
        // An image list indexed by the value itself.
        rtl::Integer value = field->IsNull() ? 0 : static_cast<rtl::Integer>(std::trunc(field->AsInteger() + Increment));
        const rtl::Integer images = FLists.FImageList != nullptr ? FLists.FImageList->Count() : 0;
        if (images <= 0) break;
        if (value >= images) value = 0;
        if (value < 0) value = images - 1;
        UpdateDataValues(rtl::String(), rtl::Variant(value), false);
        break;
      }
      const rtl::Integer index = FLists.FKeyList->IndexOf(field->Text());
      const rtl::Integer last = FLists.FKeyList->Count() - 1;
      rtl::Integer next;
      if (forward)
        next = index < 0 || index == last ? 0 : index + 1;
      else
        next = index <= 0 ? last : index - 1;
      UpdateDataValues(text, rtl::Variant(FLists.FKeyList->Strings(next)), false);
      break;
    }
    case TBarKindValueStepVd::PickList: {
      rtl::TStrings* picks = PickList();
      const rtl::Integer index = picks->IndexOf(field->Text());
      const rtl::Integer last = picks->Count() - 1;
      // Wrapping round is written straight to the field, without the update hook.
      if (forward) {
        if (index < 0 || index == last)
          field->SetText(picks->Strings(0));
        else
          UpdateDataValues(picks->Strings(index + 1), rtl::Variant(picks->Strings(index + 1)), true);
      } else {
        if (index <= 0)
          field->SetText(picks->Strings(last));
        else
          UpdateDataValues(picks->Strings(index - 1), rtl::Variant(picks->Strings(index - 1)), true);
      }
      break;
    }
    case TBarKindValueStepVd::Lookup: {
      db::TDataSet* list = GetDropDownListDataSet();
      if (list == nullptr) break;
      const rtl::String listKeys = FLists.FLookupParams->LookupKeyFieldNames();
      if (testField->IsNull()) {
        list->First();
      } else if (!list->Locate(listKeys, link->DataSet()->GetFieldValue(FLists.FLookupParams->KeyFieldNames()), {})) {
        list->First();
      } else if (forward) {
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
      UpdateDataValues(text, list->GetFieldValue(listKeys), false);
      break;
    }
    case TBarKindValueStepVd::Number: {
      if (!ValuesIsSteppedNumber(field->DataType())) break;
      const long double base = field->IsNull() ? -Increment : static_cast<long double>(field->AsFloat());
      try {
        UpdateDataValues(text, rtl::Variant(static_cast<double>(base + Increment)), false);
      } catch (const db::EDatabaseError&) {
        // A value the field refuses leaves the cell as it was.
      }
      break;
    }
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
