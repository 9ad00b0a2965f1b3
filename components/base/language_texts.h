#pragma once
// The library's user-visible texts in their English defaults, one row per published text
// property of TVoDidLanguageConsts, in the order its form resource lists them. Expand
// VD_LANGUAGE_TEXTS with a macro X(Name, Text).

// clang-format off
#define VD_LANGUAGE_TEXTS(X) \
  X(Language, u"English") \
  X(ClearSelectedCells, u"Clear selected cells?") \
  X(InvalidTextFormat, u"Invalid text format") \
  X(InvalidVCLDBIFFormat, u"Invalid VCLDBIF format") \
  X(ErrorDuringInsertValue, u"Error during insert value:") \
  X(IgnoreError, u"Ignore error?") \
  X(TabularInformation, u"Tabular information") \
  X(PageOfPages, u"Page %d of %d") \
  X(Preview, u"Preview") \
  X(FieldNameNotFound, u"Field name '%s' not found") \
  X(FindDialogStringNotFoundMessage, u"String \"%s\" not found.") \
  X(VisibleColumns, u"Visible columns") \
  X(Cut, u"Cut") \
  X(Copy, u"Copy") \
  X(Paste, u"Paste") \
  X(Delete, u"Delete") \
  X(SelectAll, u"Select All") \
  X(STFilterListItem_Empties, u"(Empty)") \
  X(STFilterListItem_NotEmpties, u"(Not empty)") \
  X(STFilterListItem_All, u"(All)") \
  X(STFilterListItem_SelectAll, u"(Select All)") \
  X(STFilterListItem_ClearFilter, u"(Clear filter)") \
  X(STFilterListItem_ClearFilterInColumn, u"(Clear column filter)") \
  X(STFilterListItem_SortingByAscend, u"(Order by ascending)") \
  X(STFilterListItem_SortingByDescend, u"(Order by descending)") \
  X(STFilterListItem_ApplyFilter, u"(Apply filter)") \
  X(STFilterListItem_CustomFilter, u"(Custom...)") \
  X(SimpFilter_equals, u"equals") \
  X(SimpFilter_does_not_equal, u"does not equal") \
  X(SimpFilter_is_greate_than, u"is greate than") \
  X(SimpFilter_is_greate_than_or_equall_to, u"is greate than or equall to") \
  X(SimpFilter_is_less_than, u"is less than") \
  X(SimpFilter_is_less_than_or_equall_to, u"is less than or equall to") \
  X(SimpFilter_begins_with, u"begins with") \
  X(SimpFilter_does_not_begin_with, u"does not begin with") \
  X(SimpFilter_ends_with, u"ends with") \
  X(SimpFilter_does_not_end_with, u"does not end with") \
  X(SimpFilter_contains, u"contains") \
  X(SimpFilter_does_not_contain, u"does not contain") \
  X(SimpFilter_like, u"like") \
  X(SimpFilter_not_like, u"not like") \
  X(SimpFilter_in_list, u"in list") \
  X(SimpFilter_not_in_list, u"not in list") \
  X(SimpFilter_is_blank, u"is blank") \
  X(SimpFilter_is_not_blank, u"is not blank") \
  X(GroupingPanelText, u"Drag a column header here to group by that column") \
  X(NoDataVd, u"<No Records>") \
  X(QuoteIsAbsentVd, u"Quote is absent: ") \
  X(LeftBracketExpectedVd, u"'(' expected: ") \
  X(RightBracketExpectedVd, u"')' expected: ") \
  X(ErrorInExpressionVd, u"Error in expression: ") \
  X(UnexpectedExpressionBeforeNullVd, u"Unexpected expression before Null: ") \
  X(UnexpectedExpressionAfterOperatorVd, u"Unexpected expression after operator: ") \
  X(IncorrectExpressionVd, u"Incorrect expression: ") \
  X(UnexpectedANDorORVd, u"Unexpected AND or OR: ") \
  X(GridSelectionInfo_Sum, u"Sum") \
  X(GridSelectionInfo_Cnt, u"Count") \
  X(GridSelectionInfo_Evg, u"Average") \
  X(GridSelectionInfo_Min, u"Min") \
  X(GridSelectionInfo_Max, u"Max") \
  X(CellCountVd, u"Cell count") \
  X(FirstRecordVd, u"First record") \
  X(PriorRecordVd, u"Prior record") \
  X(NextRecordVd, u"Next record") \
  X(LastRecordVd, u"Last record") \
  X(InsertRecordVd, u"Insert record") \
  X(DeleteRecordVd, u"Delete record") \
  X(EditRecordVd, u"Edit record") \
  X(PostEditVd, u"Post edit") \
  X(CancelEditVd, u"Cancel edit") \
  X(ConfirmCaptionVd, u"Confirm") \
  X(RefreshRecordVd, u"Refresh data") \
  X(DeleteMultipleRecordsQuestionVd, u"Delete %d selected records?") \
  X(DeleteAllRecordsQuestionVd, u"Delete All records?") \
  X(DuplicateVarNameVd, u"A Variable named '%s' already exists in the Collection") \
  X(SearchPanelEditorPromptText, u"Search...") \
  X(UnsupportedFieldTypeVd, u"Unsupported field type (%s) in field %s") \
  X(SearchPanelApplyFilterVd, u"Show records where the text is found") \
  X(SearchPanelCancelFilterVd, u"Cancel filter and clear the search text") \
  X(SearchPanelFindNextVd, u"Find next") \
  X(SearchPanelFindPrevVd, u"Find prev") \
  X(SearchPanelOptionsVd, u"Show find options") \
  X(SortingByThisColumnIsNotPossibleVd, u"Sorting by this column is not possible") \
  X(GroupingByThisColumnIsNotPossibleVd, u"Grouping by this column is not possible") \
  X(FindItemNameAllVd, u"<All>") \
  X(ElapsedTimeVd, u"Elapsed time") \
  X(PivotDataBuildingInProgressVd, u"Building pivot data...") \
  X(PressESCToCancelVd, u"Press ESC to cancel") \
  X(GrandTotalVd, u"Grand total") \
  X(TotalVd, u"Total") \
  X(PivotValueFieldDisplayNameVd, u"Values") \
  X(PivotRowsVd, u"Rows") \
  X(PivotColumnsVd, u"Columns") \
  X(PivotValuesVd, u"Values") \
  X(PivotDataIsNotLoadedVd, u"Pivot data is not loaded") \
  X(PivotSliceNonDisplayNameVd, u"None") \
  X(PivotSliceYearDisplayNameVd, u"Year") \
  X(PivotSliceQuarterDisplayNameVd, u"Quarter") \
  X(PivotSliceMonthDisplayNameVd, u"Month") \
  X(PivotSliceWeekDisplayNameVd, u"Week") \
  X(PivotSliceDayDisplayNameVd, u"Day") \
  X(PivotSliceHourDisplayNameVd, u"Hour") \
  X(PivotSliceMinDisplayNameVd, u"Minute") \
  X(PivotSliceSecDisplayNameVd, u"Second") \
  X(PivotSliceMSecDisplayNameVd, u"Millisecond") \
  X(PivotSumFunctionNon, u"None") \
  X(PivotSumFunctionSum, u"Sum") \
  X(PivotSumFunctionCount, u"Count") \
  X(PivotSumFunctiontAvg, u"Average") \
  X(PivotSumFunctionMax, u"Max") \
  X(PivotSumFunctionMin, u"Min") \
  X(PivotSumFunctionCountDistinct, u"Count distinct") \
  X(PivotSumFunctionProduct, u"Product") \
  X(PivotSumFunctionStDev, u"Standard deviation") \
  X(PivotSumFunctionStDevp, u"Population standard deviation") \
  X(PivotSumFunctionVar, u"Variance") \
  X(PivotSumFunctionVarp, u"Population variance") \
  X(PivotSumFunctionCustom, u"Custom") \
  X(PlannerResourceUnassignedVd, u"Unassigned") \
  X(PlannerNextEventVd, u"Next event") \
  X(PlannerPriorEventVd, u"Prior event") \
  X(PlannerDeletePlanItemVd, u"Delete item?") \
  X(PlannerPeriodFromVd, u"From") \
  X(PlannerPeriodToVd, u"To") \
  X(PlannerWeekTextVd, u"Week") \
  X(PlannerEndTimeBeforeStartTimeVd, u"The end time is before the start time") \
  X(OKButtonVd, u"OK") \
  X(CancelButtonVd, u"Cancel") \
  X(GridLoadingModeTextVd, u"Loading...") \
  X(SearchScopeVd, u"Search Scope") \
  X(CurrentColumnVd, u"Current Column") \
  X(TheEntireGridVd, u"The entire Grid") \
  X(CaseSensitiveVd, u"Case sensitive") \
  X(WholeWordsVd, u"Whole words") \
  X(BeginsWithVd, u"Begins with") \
  X(CloseInBracketsVd, u"(Close)") \
  X(LabelColumnVd, u"Label") \
  X(DataColumnVd, u"Data") \
  X(TodayVd, u"Today") \
  X(PreviewForm_Caption, u"Preview") \
  X(PreviewForm_Print_Hint, u"Print") \
  X(PreviewForm_Print_Caption, u"&Print") \
  X(PreviewForm_PrinterSetupDialog_Hint, u"Printer setup") \
  X(PreviewForm_PrinterSetupDialog_Caption, u"Printer &setup") \
  X(PreviewForm_Scale_Hint, u"Scale") \
  X(PreviewForm_Scale_Caption, u"S&cale") \
  X(PreviewForm_PrevPage_Hint, u"Previous page") \
  X(PreviewForm_PrevPage_Caption, u"P&revious") \
  X(PreviewForm_NextPage_Hint, u"Next page") \
  X(PreviewForm_NextPage_Caption, u"&Next") \
  X(PreviewForm_Stop_Caption, u"&Stop") \
  X(PreviewForm_Close_Hint, u"Close") \
  X(PreviewForm_Close_Caption, u"&Close") \
  X(PreviewForm_MenuPageWidth, u"Page width") \
  X(PreviewForm_MenuFullPage, u"Full page") \
  X(PrnDBGridVdSetupDialog_Caption, u"Print setup") \
  X(PrnDBGridVdSetupDialog_Margins, u"Margins") \
  X(PrnDBGridVdSetupDialog_Top, u"Top") \
  X(PrnDBGridVdSetupDialog_Bottom, u"Bottom") \
  X(PrnDBGridVdSetupDialog_Left, u"Left") \
  X(PrnDBGridVdSetupDialog_Right, u"Right") \
  X(PrnDBGridVdSetupDialog_StretchLongLines, u"Stretch long lines") \
  X(PrnDBGridVdSetupDialog_PrinterSetup, u"Printer setup...") \
  X(PrnDBGridVdSetupDialog_Colored, u"Colored") \
  X(PrnDBGridVdSetupDialog_ScaleWholeGrid, u"Scale the whole grid") \
  X(PrnDBGridVdSetupDialog_ChangeColumnWidths, u"Change column widths") \
  X(PrnDBGridVdSetupDialog_FitWidthToPage, u"Fit width to page") \
  X(PrnDBGridVdSetupDialog_OptimalColWidths, u"Optimal column widths") \
  X(PlannerItemForm_Caption, u"Plan item") \
  X(PlannerItemForm_Item_Title, u"Title") \
  X(PlannerItemForm_Item_StartTime, u"Start time") \
  X(PlannerItemForm_Item_EndTime, u"End time") \
  X(PlannerItemForm_AllDayCheck, u"All day") \
  X(PlannerItemForm_Resource, u"Resource") \
  X(PictureEditorDialog_Caption, u"Picture editor") \
  X(PictureEditorDialog_Load, u"&Load...") \
  X(PictureEditorDialog_Save, u"&Save...") \
  X(PictureEditorDialog_Clear, u"&Clear") \
  X(PictureEditorDialog_Cut, u"Cut") \
  X(PictureEditorDialog_Copy, u"Copy") \
  X(PictureEditorDialog_Paste, u"Paste") \
  X(PictureEditorDialog_ZoomIn, u"Zoom in") \
  X(PictureEditorDialog_ZoomOut, u"Zoom out") \
  X(PictureEditorDialog_Reset, u"Reset") \
  X(EditPivotField_Caption, u"Pivot field") \
  X(EditPivotField_AggrFunc, u"Aggregate function") \
  X(EditPivotField_DisplayFormat, u"Display format") \
  X(DBGridVdSimpleFilterDialog_Caption, u"Custom filter") \
  X(DBGridVdSimpleFilterDialog_ShowRecordsWhere, u"Show records where:") \
  X(DBGridVdSimpleFilterDialog_OneCharWildcardInfo, u"Use \"_\" to represent any single character") \
  X(DBGridVdSimpleFilterDialog_SeveralCharsWildcardInfo, u"Use \"%\" to represent any series of characters") \
  X(DBGridVdSimpleFilterDialog_Or_Caption, u"&Or") \
  X(DBGridVdSimpleFilterDialog_And_Caption, u"&And") \
  X(DBGridVdFindDlg_Caption, u"Find text") \
  X(DBGridVdFindDlg_FindWhat, u"Fi&nd What:") \
  X(DBGridVdFindDlg_FindIn, u"Find &in:") \
  X(DBGridVdFindDlg_Match, u"Matc&h:") \
  X(DBGridVdFindDlg_Search, u"Sea&rch:") \
  X(DBGridVdFindDlg_FindInTree, u"Find in Tree:") \
  X(DBGridVdFindDlg_FindNext, u"&Find next") \
  X(DBGridVdFindDlg_Close, u"Close") \
  X(DBGridVdFindDlg_FromAnyPart, u"From any part of field") \
  X(DBGridVdFindDlg_WholeField, u"Whole field") \
  X(DBGridVdFindDlg_FromBeging, u"From beging of field") \
  X(DBGridVdFindDlg_Direction_Up, u"Up") \
  X(DBGridVdFindDlg_Direction_Down, u"Down") \
  X(DBGridVdFindDlg_Direction_All, u"All") \
  X(DBGridVdFindDlg_MatchCase, u"Match &Case") \
  X(DBGridVdFindDlg_MatchFormat, u"Match F&ormat") \
  X(DBGridVdFindDlg_TreeRange_InAllNodes, u"In all nodes") \
  X(DBGridVdFindDlg_TreeRange_InExpandedNodes, u"In expanded nodes") \
  X(DBGridVdFindDlg_TreeRange_InCurrentLevel, u"In current level") \
  X(DBGridVdFindDlg_TreeRange_InCurrentNode, u"In current node") \
  X(PrintPageSetupDialog_Caption, u"Page setup") \
  X(PrintPageSetupDialog_Page, u"Page") \
  X(PrintPageSetupDialog_Orientation, u"Orientation") \
  X(PrintPageSetupDialog_Scaling, u"Scaling") \
  X(PrintPageSetupDialog_Portrait, u"Portrait") \
  X(PrintPageSetupDialog_Landscape, u"Landscape") \
  X(PrintPageSetupDialog_PrNormalSize, u"% normal size") \
  X(PrintPageSetupDialog_PageWideBy, u"page(s) wide by") \
  X(PrintPageSetupDialog_tall, u"tall") \
  X(PrintPageSetupDialog_AdjustTo, u"Adjust to") \
  X(PrintPageSetupDialog_FitTo, u"Fit to") \
  X(PrintPageSetupDialog_Margins, u"Margins") \
  X(PrintPageSetupDialog_Left, u"Left") \
  X(PrintPageSetupDialog_Top, u"Top") \
  X(PrintPageSetupDialog_Bottom, u"Bottom") \
  X(PrintPageSetupDialog_Right, u"Right") \
  X(PrintPageSetupDialog_Header, u"Header") \
  X(PrintPageSetupDialog_Footer, u"Footer") \
  X(PrintPageSetupDialog_HeaderFooter, u"Header and footer") \
  X(PrintPageSetupDialog_ChangeFont, u"Change font") \
  X(PrintPageSetupDialog_FontAbr, u"Font") \
  X(PrintPageSetupDialog_InsertPageNo_Hint, u"Insert page number") \
  X(PrintPageSetupDialog_InsertPageNo_Abr, u"#") \
  X(PrintPageSetupDialog_InsertPages_Hint, u"Insert page count") \
  X(PrintPageSetupDialog_InsertPages_Abr, u"##") \
  X(PrintPageSetupDialog_InsertDate_Hint, u"Insert date") \
  X(PrintPageSetupDialog_InsertDate_Abr, u"Date") \
  X(PrintPageSetupDialog_InsertShortDate_Hint, u"Insert short date") \
  X(PrintPageSetupDialog_InsertShortDate_Abr, u"Short date") \
  X(PrintPageSetupDialog_InsertLongDate_Hint, u"Insert long date") \
  X(PrintPageSetupDialog_InsertLongDate_Abr, u"Long date") \
  X(PrintPageSetupDialog_InsertTime_Hint, u"Insert time") \
  X(PrintPageSetupDialog_InsertTime_Abr, u"Time") \
  X(PrintPageSetupDialog_PageHeader, u"Page header") \
  X(PrintPageSetupDialog_PageFooter, u"Page footer") \
  X(PrintPageSetupDialog_Center, u"Center") \
  X(MemoEditWin_Caption, u"Memo")
// clang-format on
