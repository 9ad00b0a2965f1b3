// Which kind a bar is, and the table of what each kind does.

#include "grids/axis/bars/bar_kinds.h"

#include <array>

#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/column_drop_down_box.h"
#include "grids/axis/bars/lookup_data.h"

namespace vd {

// The first that fits wins: check boxes, a lookup, a data list, a picture, a pick list
// without keys, a key image list, a pick list with keys, else a plain bar.
TAxisBarVdType TAxisBarVd::GetBarType() {
  if (Checkboxes()) return ctCheckboxes;
  if (FLists.FLookupParams->LookupIsSetUp()) return ctLookupField;
  if (FDropDown.FDropDownBox->ListSource() != nullptr) return ctDataList;
  db::TField* field = GetField();
  if (field != nullptr && field->IsBlob() && field->DataType() == db::ftGraphic && Grid() != nullptr &&
      Grid()->DrawGraphicData())
    return ctGraphicData;
  const bool picks = FLists.FPickList != nullptr && FLists.FPickList->Count() > 0;
  const bool keys = FLists.FKeyList != nullptr && FLists.FKeyList->Count() > 0;
  if (picks && !keys) return ctPickList;
  if (FLists.FImageList != nullptr && !FLists.FShowImageAndText) return ctKeyImageList;
  if (keys && picks) return ctKeyPickList;
  return ctCommon;
}

namespace {

using D = TBarKindDrawingVd;
using S = TBarKindValueStepVd;
using B = TBarKindButtonStepVd;
using L = TBarKindListVd;
using W = TBarKindWriteVd;
using H = TBarKindHintVd;
using A = TBarKindButtonActionVd;

// In the order of TAxisBarVdType.
constexpr std::array<TAxisBarKindVd, 8> kBarKinds{{
    // A plain field: its text, stepped as a number; its button opens the memo editor or a form.
    {.Type = ctCommon,
     .Drawing = D::Text,
     .HasText = true,
     .EditsDisplayText = false,
     .TextEditingByDefault = true,
     .ValueIsKey = false,
     .CompletesFromPickList = false,
     .TextIsListValue = false,
     .BackspaceEditsValue = false,
     .ListIsBoxSource = false,
     .ListIsDataSet = false,
     .EditorShowsPickText = false,
     .List = L::None,
     .Write = W::Text,
     .Step = S::Number,
     .ButtonStep = B::Increment,
     .EditorStepsByIncrement = true,
     .Hint = H::Text,
     .ButtonAction = A::Text,
     .IsPicture = false,
     .StepsInPlace = false,
     .EditorCanModify = true,
     .ShowsPickTextOfKey = false,
     .FilterListNamesKeysByPick = false},
    // Texts offered from the pick list; the field takes the text.
    {.Type = ctPickList,
     .Drawing = D::Text,
     .HasText = true,
     .EditsDisplayText = false,
     .TextEditingByDefault = true,
     .ValueIsKey = false,
     .CompletesFromPickList = true,
     .TextIsListValue = true,
     .BackspaceEditsValue = false,
     .ListIsBoxSource = false,
     .ListIsDataSet = false,
     .EditorShowsPickText = false,
     .List = L::PickList,
     .Write = W::PickText,
     .Step = S::PickList,
     .ButtonStep = B::ListIndex,
     .EditorStepsByIncrement = false,
     .Hint = H::Text,
     .ButtonAction = A::None,
     .IsPicture = false,
     .StepsInPlace = false,
     .EditorCanModify = true,
     .ShowsPickTextOfKey = false,
     .FilterListNamesKeysByPick = false},
    // A key shown through the lookup's list, whose record steps forward and back.
    {.Type = ctLookupField,
     .Drawing = D::Text,
     .HasText = true,
     .EditsDisplayText = true,
     .TextEditingByDefault = true,
     .ValueIsKey = true,
     .CompletesFromPickList = false,
     .TextIsListValue = true,
     .BackspaceEditsValue = true,
     .ListIsBoxSource = false,
     .ListIsDataSet = true,
     .EditorShowsPickText = false,
     .List = L::None,
     .Write = W::Text,
     .Step = S::Lookup,
     .ButtonStep = B::ListIndex,
     .EditorStepsByIncrement = false,
     .Hint = H::Text,
     .ButtonAction = A::None,
     .IsPicture = false,
     .StepsInPlace = false,
     .EditorCanModify = true,
     .ShowsPickTextOfKey = false,
     .FilterListNamesKeysByPick = false},
    // A key shown as the pick-list text at its place in the key list, wherever it is shown.
    {.Type = ctKeyPickList,
     .Drawing = D::Text,
     .HasText = true,
     .EditsDisplayText = false,
     .TextEditingByDefault = true,
     .ValueIsKey = true,
     .CompletesFromPickList = true,
     .TextIsListValue = true,
     .BackspaceEditsValue = true,
     .ListIsBoxSource = false,
     .ListIsDataSet = false,
     .EditorShowsPickText = true,
     .List = L::PickList,
     .Write = W::Key,
     .Step = S::KeyList,
     .ButtonStep = B::ListIndex,
     .EditorStepsByIncrement = false,
     .Hint = H::Text,
     .ButtonAction = A::None,
     .IsPicture = false,
     .StepsInPlace = false,
     .EditorCanModify = true,
     .ShowsPickTextOfKey = true,
     .FilterListNamesKeysByPick = true},
    // A key shown only as the image it picks, stepped in place through the key list.
    {.Type = ctKeyImageList,
     .Drawing = D::KeyImage,
     .HasText = false,
     .EditsDisplayText = false,
     .TextEditingByDefault = false,
     .ValueIsKey = false,
     .CompletesFromPickList = false,
     .TextIsListValue = false,
     .BackspaceEditsValue = false,
     .ListIsBoxSource = false,
     .ListIsDataSet = false,
     .EditorShowsPickText = false,
     .List = L::None,
     .Write = W::Text,
     .Step = S::KeyList,
     .ButtonStep = B::ListIndexWhenKeyed,
     .EditorStepsByIncrement = false,
     .Hint = H::PickOfKey,
     .ButtonAction = A::None,
     .IsPicture = false,
     .StepsInPlace = true,
     .EditorCanModify = true,
     .ShowsPickTextOfKey = false,
     .FilterListNamesKeysByPick = true},
    // A check box, toggled in place and never through the editor; the hint names the state
    // from the pick list.
    {.Type = ctCheckboxes,
     .Drawing = D::Checkbox,
     .HasText = true,
     .EditsDisplayText = false,
     .TextEditingByDefault = false,
     .ValueIsKey = false,
     .CompletesFromPickList = false,
     .TextIsListValue = false,
     .BackspaceEditsValue = false,
     .ListIsBoxSource = false,
     .ListIsDataSet = false,
     .EditorShowsPickText = false,
     .List = L::None,
     .Write = W::Text,
     .Step = S::Checkbox,
     .ButtonStep = B::Increment,
     .EditorStepsByIncrement = false,
     .Hint = H::PickOfCheckState,
     .ButtonAction = A::None,
     .IsPicture = false,
     .StepsInPlace = true,
     .EditorCanModify = false,
     .ShowsPickTextOfKey = false,
     .FilterListNamesKeysByPick = true},
    // A picture: drawn, moved through the clipboard and files, with buttons of its own.
    {.Type = ctGraphicData,
     .Drawing = D::Picture,
     .HasText = true,
     .EditsDisplayText = false,
     .TextEditingByDefault = false,
     .ValueIsKey = false,
     .CompletesFromPickList = false,
     .TextIsListValue = false,
     .BackspaceEditsValue = false,
     .ListIsBoxSource = false,
     .ListIsDataSet = false,
     .EditorShowsPickText = false,
     .List = L::None,
     .Write = W::Text,
     .Step = S::Number,
     .ButtonStep = B::Increment,
     .EditorStepsByIncrement = false,
     .Hint = H::Text,
     .ButtonAction = A::Picture,
     .IsPicture = true,
     .StepsInPlace = false,
     .EditorCanModify = true,
     .ShowsPickTextOfKey = false,
     .FilterListNamesKeysByPick = false},
    // Text chosen from the drop-down box's own data source.
    {.Type = ctDataList,
     .Drawing = D::Text,
     .HasText = true,
     .EditsDisplayText = false,
     .TextEditingByDefault = true,
     .ValueIsKey = false,
     .CompletesFromPickList = false,
     .TextIsListValue = true,
     .BackspaceEditsValue = true,
     .ListIsBoxSource = true,
     .ListIsDataSet = true,
     .EditorShowsPickText = false,
     .List = L::DataList,
     .Write = W::Text,
     .Step = S::Number,
     .ButtonStep = B::Increment,
     .EditorStepsByIncrement = false,
     .Hint = H::Text,
     .ButtonAction = A::None,
     .IsPicture = false,
     .StepsInPlace = false,
     .EditorCanModify = true,
     .ShowsPickTextOfKey = false,
     .FilterListNamesKeysByPick = false},
}};

constexpr bool BarKindsInTypeOrder() {
  for (std::size_t i = 0; i < kBarKinds.size(); ++i)
    if (static_cast<std::size_t>(kBarKinds[i].Type) != i) return false;
  return true;
}
static_assert(BarKindsInTypeOrder(), "the table is indexed by the kind");

}  // namespace

const TAxisBarKindVd& BarKindVd(TAxisBarVdType Type) { return kBarKinds[static_cast<std::size_t>(Type)]; }

const TAxisBarKindVd& BarKindOfVd(TAxisBarVd* Bar) { return BarKindVd(Bar->GetBarType()); }

}  // namespace vd
