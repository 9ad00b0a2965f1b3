// What each kind of bar answers to the concerns that ask its entry rather than its kind:
// which values step in place, which the editor may change, which show a key's pick text and
// whose filter list names keys by their picks.

#include <gtest/gtest.h>

#include "grids/axis/bars/bar_kinds.h"

using namespace vd;

namespace {

struct TKindAnswers {
  TAxisBarVdType Type;
  bool StepsInPlace;
  bool EditorCanModify;
  bool ShowsPickTextOfKey;
  bool FilterListNamesKeysByPick;
};

constexpr TKindAnswers kAnswers[] = {
    // kind, steps in place, the editor may change it, shows a key's pick text, filter names keys by pick
    {ctCommon, false, true, false, false},
    {ctPickList, false, true, false, false},
    {ctLookupField, false, true, false, false},
    {ctKeyPickList, false, true, true, true},
    {ctKeyImageList, true, true, false, true},
    {ctCheckboxes, true, false, false, true},
    {ctGraphicData, false, true, false, false},
    {ctDataList, false, true, false, false},
};

TEST(BarKinds, OnlyKeyImagesAndCheckBoxesStepInPlace) {
  for (const TKindAnswers& k : kAnswers) {
    SCOPED_TRACE(static_cast<int>(k.Type));
    EXPECT_EQ(BarKindVd(k.Type).StepsInPlace, k.StepsInPlace);
  }
}

TEST(BarKinds, TheEditorChangesEveryValueButACheckBox) {
  for (const TKindAnswers& k : kAnswers) {
    SCOPED_TRACE(static_cast<int>(k.Type));
    EXPECT_EQ(BarKindVd(k.Type).EditorCanModify, k.EditorCanModify);
  }
}

TEST(BarKinds, OnlyAKeyPickListShowsThePickTextOfItsKey) {
  for (const TKindAnswers& k : kAnswers) {
    SCOPED_TRACE(static_cast<int>(k.Type));
    EXPECT_EQ(BarKindVd(k.Type).ShowsPickTextOfKey, k.ShowsPickTextOfKey);
  }
}

TEST(BarKinds, KeyedKindsNameTheirFilterItemsByPick) {
  for (const TKindAnswers& k : kAnswers) {
    SCOPED_TRACE(static_cast<int>(k.Type));
    EXPECT_EQ(BarKindVd(k.Type).FilterListNamesKeysByPick, k.FilterListNamesKeysByPick);
  }
}

}  // namespace
