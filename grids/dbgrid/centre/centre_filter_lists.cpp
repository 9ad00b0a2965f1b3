/*
 * Fills the list that drops down from a column's filter: first the commands, then the values found
 * in the data. The Default methods offer the work to the dataset's features object and turn to the
 * Standard ones when there is none or it returns false. Values come from a list kept on the
 * column, are narrowed by the grid's filter and turned into display texts through a lookup or the
 * pick list. Both fillers append to Items without clearing it, and each entry's object tells what
 * kind of entry it is.
 */
#include "components/base/language_consts.h"
#include "components/tools/data/spec_row.h"
#include "grids/axis/dataset_features.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/filter/filter_list_items.h"
#include "grids/dbgrid/filter/filter_text.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/string_list.h"

namespace vd {

namespace {

TDatasetFeaturesVd* FilterListFeatures(TCustomDBGridVd* Grid) {
  if (Grid == nullptr || Grid->DataSource() == nullptr) return nullptr;
  return FindDataSetFeatures(Grid->DataSource()->DataSet());
}

// The value list the column holds, taken the first time it is asked for.
rtl::RefPtr<IMemTableDataFieldValueListVd> FilterListValueList(TCustomDBGridVd* Grid, TColumnVd* Column) {
  // A list already held is returned as it is, so a change of the lookup or list source has no
  // effect here until the column's list is reset to null.
  if (Column->FieldValueList() != nullptr) return Column->FieldValueList();
  TDBGridColumnLookupDataVd* lookup = Column->LookupParams();
  IMemTableVd* table = Grid->IntMemTable();
  rtl::RefPtr<IMemTableDataFieldValueListVd> list;
  if (lookup != nullptr && lookup->LookupActive()) {
    // With a single key field the in-memory table supplies key values, which still need
    // translating; otherwise the display texts are read straight from the lookup dataset.
    // StandardFillSTFilterListDataValues repeats this test as tableLookup, and the two must agree,
    // or keys would be shown as texts or texts looked up as keys.
    if (table != nullptr && lookup->KeyFieldNames().find(u';') == rtl::String::npos) {
      list = table->GetFieldValueList(lookup->KeyFieldNames());
    } else {
      auto* values = rtl::Create<TDatasetFieldValueListVd>();
      list = rtl::RefPtr<IMemTableDataFieldValueListVd>(values);
      values->SetDataSet(lookup->LookupDataSet());
      values->SetFieldName(lookup->LookupDisplayFieldName());
      values->SetCaseSensitive(!Column->CaseInsensitiveTextSearch());
    }
  } else if (Column->STFilter()->ListSource() != nullptr) {
    list = Column->STFilter()->GetFieldValueList();
  } else if (table != nullptr) {
    list = table->GetFieldValueList(Column->FieldName());
  }
  // May store null when no source was found; the next call then searches again.
  Column->SetFieldValueList(list);
  return list;
}

// The display text of a key value of an in-memory table's lookup; false for a key the lookup
// dataset does not hold.
bool FilterListLookupText(TDBGridColumnLookupDataVd* Lookup, const rtl::String& KeyText, rtl::String& Text) {
  db::TField* keyField = Lookup->KeyFields().empty() ? nullptr : Lookup->KeyFields().front();
  rtl::Variant key(KeyText);
  // An empty text means null for a key field that is not a string field, while a string field
  // keeps the empty string as a real key.
  if (KeyText.empty() && keyField != nullptr && dynamic_cast<db::TStringField*>(keyField) == nullptr)
    key = rtl::Variant::Null();
  db::TDataSet* lookupSet = Lookup->LookupDataSet();
  // Locate moves the lookup dataset to the record found, and the display text is read from that
  // record, so it must come first.
  if (lookupSet != nullptr && lookupSet->Locate(Lookup->LookupKeyFieldNames(), key, {})) {
    db::TField* display = lookupSet->FindField(Lookup->LookupDisplayFieldName());
    Text = display != nullptr ? display->DisplayText() : rtl::String();
    return true;
  }
  Text.clear();
  // A null key without a record still counts as found, with an empty text, so the list gets a
  // blank entry for it.
  return rtl::VarIsNull(key);
}

}  // namespace

void TDBGridVdCenter::DefaultFillSTFilterListCommandValues(TCustomDBGridVd* Grid, TColumnVd* Column,
                                                           rtl::TStrings* Items) {
  if (TDatasetFeaturesVd* features = FilterListFeatures(Grid);
      features != nullptr && features->FillSTFilterListCommandValues(Grid, Column, Items))
    return;
  StandardFillSTFilterListCommandValues(Grid, Column, Items, true, true);
}

void TDBGridVdCenter::DefaultFillSTFilterListDataValues(TCustomDBGridVd* Grid, TColumnVd* Column,
                                                        rtl::TStrings* Items) {
  if (TDatasetFeaturesVd* features = FilterListFeatures(Grid);
      features != nullptr && features->FillSTFilterListDataValues(Grid, Column, Items))
    return;
  StandardFillSTFilterListDataValues(Grid, Column, Items);
}

void TDBGridVdCenter::StandardFillSTFilterListCommandValues(TCustomDBGridVd* Grid, TColumnVd* Column,
                                                            rtl::TStrings* Items, bool AddEmpties, bool AddNotEmpties) {
  if (Grid == nullptr || Column == nullptr || Items == nullptr) return;
  Items->BeginUpdate();
  // Pairs EndUpdate with BeginUpdate even when an exception leaves the method.
  rtl::ScopeExit endUpdate([Items] { Items->EndUpdate(); });
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  // Sorting commands need both the grid's automatic sort marking and a title that works as a
  // button; the separator line comes and goes with them.
  if (Grid->OptionsVd().Contains(dghAutoSortMarking) && Column->Title()->TitleButton()) {
    Items->AddObject(texts->STFilterListItem_SortingByAscend(), FilterListSortAscItem());
    Items->AddObject(texts->STFilterListItem_SortingByDescend(), FilterListSortDescItem());
    Items->AddObject(u"-", FilterListLineItem());
  }
  Items->AddObject(texts->STFilterListItem_ClearFilter(), FilterListSpecItem(ptFilterSpecItemClearFilter));
  // Applying is a command of its own only while the filter does not take effect at once.
  if (!Grid->STFilter()->InstantApply())
    Items->AddObject(texts->STFilterListItem_ApplyFilter(), FilterListSpecItem(ptFilterApply));
  Items->AddObject(texts->STFilterListItem_CustomFilter(), FilterListSpecItem(ptFilterSpecItemDialog));
  Items->AddObject(texts->STFilterListItem_All(), FilterListSpecItem(ptFilterSpecItemAll));
  if (AddNotEmpties)
    Items->AddObject(texts->STFilterListItem_NotEmpties(), FilterListSpecItem(ptFilterSpecItemNotEmties));
  if (AddEmpties) Items->AddObject(texts->STFilterListItem_Empties(), FilterListSpecItem(ptFilterSpecItemEmpties));
}

void TDBGridVdCenter::StandardFillSTFilterListDataValues(TCustomDBGridVd* Grid, TColumnVd* Column,
                                                         rtl::TStrings* Items) {
  if (Grid == nullptr || Column == nullptr || Items == nullptr || Grid->DataSource() == nullptr ||
      Grid->DataSource()->DataSet() == nullptr)
    return;
  Items->BeginUpdate();
  rtl::ScopeExit endUpdate([Items] { Items->EndUpdate(); });
  TSTColumnFilterVd* filter = Column->STFilter();
  TDBGridColumnLookupDataVd* lookup = Column->LookupParams();
  const bool lookupActive = lookup != nullptr && lookup->LookupActive();
  const bool tableLookup =
      lookupActive && Grid->IntMemTable() != nullptr && lookup->KeyFieldNames().find(u';') == rtl::String::npos;
  // The values come in a list of their own and join Items sorted only when Items is a
  // string list that sorts; the commands before them keep their order either way.
  rtl::Owned<rtl::TStringList> values(rtl::Create<rtl::TStringList>());
  bool sortAfterwards = false;

  if (rtl::RefPtr<IMemTableDataFieldValueListVd> list = FilterListValueList(Grid, Column)) {
    {
      // The guard lasts for this inner block, so the column's own condition is off just while the
      // filter text is built. The list thus keeps offering values which that condition would hide.
      auto switchedOff = filter->ConditionSwitchedOff();
      list->SetFilter(BuildGridFilterText(Grid, &DefaultFilterConditionText, nullptr, false, true, false, true));
    }
    // Reading the values may move the dataset; the grid must not take that for a change of
    // its data, and it follows its dataset again however the reading ends.
    rtl::TStrings* listValues = nullptr;
    {
      // The old value is kept and put back, rather than false, so a suppression already in force
      // outside this method stays in force.
      const bool suppressed = Grid->SuppressDataSetChanged();
      Grid->SetSuppressDataSetChanged(true);
      rtl::ScopeExit restore([Grid, suppressed] { Grid->SetSuppressDataSetChanged(suppressed); });
      listValues = list->Values();
    }
    // Goes directly into Items, not into values, so the special row's text stands ahead of the
    // values and is not sorted among them.
    if (lookupActive && Column->DropDownSpecRow() != nullptr && Column->DropDownSpecRow()->Visible())
      Items->AddObject(Column->DropDownSpecRow()->GetCellText(0), FilterListDataItem());
    for (rtl::Integer i = 0; i < listValues->Count(); ++i) {
      if (!tableLookup) {
        values->Add(listValues->Strings(i));
        continue;
      }
      rtl::String text;
      // Keys missing from the lookup dataset are dropped. Two keys with the same display text give
      // two entries, as nothing removes duplicates here.
      if (FilterListLookupText(lookup, listValues->Strings(i), text)) values->Add(text);
    }
    // The keys' order says nothing about the order of their display texts, hence the sort after
    // translation.
    sortAfterwards = tableLookup;
  }

  rtl::TStrings* keyList = Column->KeyList();
  rtl::TStrings* pickList = Column->PickList();
  // Key and pick lists translate stored values by position, unless the filter has a list source of
  // its own.
  if (filter->ListSource() == nullptr && keyList != nullptr && pickList != nullptr && keyList->Count() > 0 &&
      pickList->Count() > 0) {
    for (rtl::Integer i = 0; i < values->Count(); ++i) {
      const rtl::Integer index = keyList->IndexOf(values->Strings(i));
      // With keys A, B and picks One, Two, the value B has index 1 and becomes Two. A value that
      // is no key, or whose index lies past the end of the pick list, stays as it was read.
      if (index >= 0 && index < pickList->Count()) values->SetStrings(i, pickList->Strings(index));
    }
    sortAfterwards = true;
  }
  // Values that were not translated skip the sort and keep the order in which the value list gave
  // them.
  if (sortAfterwards && dynamic_cast<rtl::TStringList*>(Items) != nullptr) values->Sort();
  for (rtl::Integer i = 0; i < values->Count(); ++i) Items->AddObject(values->Strings(i), FilterListDataItem());
}

}  // namespace vd
