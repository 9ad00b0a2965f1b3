/*
 * Declares three option enums with their set types, and the defaults that the grid's Construct
 * writes straight into its option state. The sets overlap: some members mirror one in another set,
 * and the grid's option writers carry a change across, so a new mirrored member needs handling
 * there too.
 */
#pragma once
// The data grid's option sets: the classic options, the grid's own and the indicator's.

#include "platform/rtl/published.h"
#include "platform/rtl/set.h"

namespace vd {

// Applying dgRowSelect drops dgEditing and dgAlwaysShowEditor from the stored set; taking
// dgMultiSelect away clears the selection.
enum TDBGridOption {
  dgEditing,
  dgAlwaysShowEditor,
  dgTitles,
  dgIndicator,
  dgColumnResize,
  dgColLines,
  dgRowLines,
  dgTabs,
  dgRowSelect,
  dgAlwaysShowSelection,
  dgConfirmDelete,
  dgCancelOnExit,
  dgMultiSelect
};
// Repeats the enumerators in declaration order, so an added one goes in both lists.
RTL_ENUM_INFO(TDBGridOption, dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines,
              dgRowLines, dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect)
using TDBGridOptions = rtl::Set<TDBGridOption>;

// Outside loading, switching dgColumnResize on or off adds or removes dghColumnResize and
// dghColumnMove together.
enum TDBGridVdOption {
  dghFixed3D,
  dghFrozen3D,
  dghFooter3D,
  dghData3D,
  dghResizeWholeRightPart,
  dghHighlightFocus,
  dghClearSelection,
  dghFitRowHeightToText,
  dghAutoSortMarking,
  dghMultiSortMarking,
  dghEnterAsTab,
  dghTraceColSizing,
  dghIncSearch,
  dghPreferIncSearch,
  dghRowHighlight,
  dghDblClickOptimizeColWidth,
  dghDialogFind,
  dghRecordMoving,
  dghShowRecNo,
  dghColumnResize,
  dghColumnMove,
  dghAutoFitRowHeight,
  dghHotTrack,
  dghExtendVertLines
};
RTL_ENUM_INFO(TDBGridVdOption, dghFixed3D, dghFrozen3D, dghFooter3D, dghData3D, dghResizeWholeRightPart,
              dghHighlightFocus, dghClearSelection, dghFitRowHeightToText, dghAutoSortMarking, dghMultiSortMarking,
              dghEnterAsTab, dghTraceColSizing, dghIncSearch, dghPreferIncSearch, dghRowHighlight,
              dghDblClickOptimizeColWidth, dghDialogFind, dghRecordMoving, dghShowRecNo, dghColumnResize,
              dghColumnMove, dghAutoFitRowHeight, dghHotTrack, dghExtendVertLines)
using TDBGridVdOptions = rtl::Set<TDBGridVdOption>;

// The first two mirror dgIndicator and dghShowRecNo; the checkboxes have no twin and only widen
// the indicator column.
enum TDBGridVdIndicatorOption { gioShowRowIndicatorVd, gioShowRecNoVd, gioShowRowselCheckboxesVd };
RTL_ENUM_INFO(TDBGridVdIndicatorOption, gioShowRowIndicatorVd, gioShowRecNoVd, gioShowRowselCheckboxesVd)
using TDBGridVdIndicatorOptions = rtl::Set<TDBGridVdIndicatorOption>;

// Construct bypasses the writers that reconcile the sets, so the three defaults must already
// agree: dgColumnResize here needs both dghColumnResize and dghColumnMove below.
inline const TDBGridOptions DefaultDBGridOptions{dgEditing,    dgTitles,        dgIndicator,   dgColumnResize,
                                                 dgColLines,   dgRowLines,      dgTabs,        dgConfirmDelete,
                                                 dgCancelOnExit};
inline const TDBGridVdOptions DefaultDBGridVdOptions{dghFixed3D,      dghHighlightFocus, dghClearSelection,
                                                     dghDialogFind,   dghColumnResize,   dghColumnMove,
                                                     dghExtendVertLines};
// Matches dgIndicator being on and dghShowRecNo being off in the defaults above.
inline const TDBGridVdIndicatorOptions DefaultDBGridVdIndicatorOptions{gioShowRowIndicatorVd};

}  // namespace vd
