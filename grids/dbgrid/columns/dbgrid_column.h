/*
 * Makes the settings of a data grid column reachable by name, as one table of published properties
 * on top of TColumnVd. The class adds no state: the values live in the base classes, and the table
 * gives many of them either a fixed default or a predicate asked of the column. The constructor
 * only hands the collection on to the base.
 */
#pragma once
// The column the data grid's collection makes. Publishing its title, footers and title filter
// needs their classes, which the column's own header only declares.

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"

namespace vd {

// The column the grid's collection makes: every property published.
class TDBGridColumnVd : public TColumnVd {
  // A constant in Default suits a setting whose normal value is the same for each column, such as
  // 7 drop-down rows or a NotInKeyListIndex of -1. Where the answer depends on the column, Stored
  // names a predicate instead. Entries under RTL_PROP_READONLY take no new value; Title, for one,
  // is an object changed through its own members.
  RTL_CLASS(TDBGridColumnVd, TColumnVd)
  RTL_PUBLISHED(
      TDBGridColumnVd, TColumnVd, RTL_PROP(FieldName),
      RTL_PROP(Alignment).Stored(&TAxisBarVd::IsAlignmentStored),
      RTL_PROP(AlwaysShowEditButton).Stored(&TAxisBarVd::IsAlwaysShowEditButtonStored),
      RTL_PROP(AutoDropDown).Stored(&TAxisBarVd::IsAutoDropDownStored), RTL_PROP(AutoFitColWidth).Default(true),
      RTL_PROP(ButtonStyle).Default(cbsAuto), RTL_PROP(CaseInsensitiveTextSearch).Default(true),
      RTL_PROP_READONLY(CellButtons), RTL_PROP(CellDataIsLink).Default(false),
      RTL_PROP(Checkboxes).Stored(&TAxisBarVd::IsCheckboxesStored), RTL_PROP(Color).Stored(&TAxisBarVd::IsColorStored),
      RTL_PROP(DblClickNextVal).Stored(&TAxisBarVd::IsDblClickNextValStored), RTL_PROP(DisplayFormat),
      RTL_PROP(DropDownBox), RTL_PROP(DropDownRows).Default(7),
      RTL_PROP(DropDownShowTitles).Stored(&TAxisBarVd::IsDropDownShowTitlesStored),
      RTL_PROP(DropDownSizing).Stored(&TAxisBarVd::IsDropDownSizingStored), RTL_PROP(DropDownSpecRow),
      RTL_PROP(DropDownWidth).Default(0), RTL_PROP(EditMask),
      RTL_PROP(EndEllipsis).Stored(&TAxisBarVd::IsEndEllipsisStored), RTL_PROP(Font).Stored(&TAxisBarVd::IsFontStored),
      RTL_PROP_READONLY(Footer), RTL_PROP_READONLY(Footers), RTL_PROP(HideDuplicates).Default(false),
      RTL_PROP(HighlightRequired).Stored(&TAxisBarVd::IsHighlightRequiredStored), RTL_PROP(ImageList),
      RTL_PROP(Increment).Stored(&TAxisBarVd::IsIncrementStored), RTL_PROP(InRowTabIndex).Default(0),
      RTL_PROP(KeyList).Stored(&TAxisBarVd::IsKeyListStored), RTL_PROP(Layout).Stored(&TAxisBarVd::IsLayoutStored),
      RTL_PROP(LookupDisplayFields).Stored(&TAxisBarVd::IsLookupDisplayFieldsStored),
      RTL_PROP_READONLY(LookupParams), RTL_PROP(MaxWidth).Default(0), RTL_PROP(MinWidth).Default(0),
      RTL_PROP(MRUList), RTL_PROP(NotInKeyListIndex).Default(-1),
      RTL_PROP(PickList).Stored(&TAxisBarVd::IsPickListStored), RTL_PROP(PopupMenu),
      RTL_PROP(ReadOnly).Stored(&TAxisBarVd::IsReadOnlyStored), RTL_PROP(ShowImageAndText).Default(false),
      RTL_PROP_READONLY(STFilter), RTL_PROP(Tag).Default(0),
      RTL_PROP(TextEditing).Stored(&TAxisBarVd::IsTextEditingStored), RTL_PROP_READONLY(Title),
      RTL_PROP(ToolTips).Stored(&TAxisBarVd::IsToolTipsStored), RTL_PROP(Visible).Default(true),
      RTL_PROP(Width).Stored(&TDBGridColumnVd::WidthStored),
      RTL_PROP(WordWrap).Stored(&TAxisBarVd::IsWordWrapStored))
 public:
  // Explicit, so that a collection pointer does not turn into a column by an implicit conversion.
  explicit TDBGridColumnVd(rtl::TCollection* Collection) : TColumnVd(Collection) {}

 private:
  // This predicate is const, while IsWidthStored is called on a non-const column, hence the cast.
  // It holds as long as the column itself was not created const.
  bool WidthStored() const { return const_cast<TDBGridColumnVd*>(this)->IsWidthStored(); }
};

}  // namespace vd
