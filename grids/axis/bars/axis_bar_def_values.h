#pragma once
// The values every bar of a grid uses for a property it does not set itself, with a nested
// set for titles; and the non-owning list of bars the grid keeps of its visible ones.

#include "components/tools/buttons/edit_buttons.h"
#include "platform/gfx/color.h"
#include "platform/rtl/alignment.h"
#include "platform/rtl/list.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"
#include "platform/ui/stdctrls.h"

namespace vd {

class TCustomDBAxisGridVd;
class TAxisBarVd;
class TAxisBarDefValuesVd;

enum TTextOrientationVd { tohHorizontal, tohVertical };
RTL_ENUM_INFO(TTextOrientationVd, tohHorizontal, tohVertical)

enum TAxisBarCaptionDefValuesVdValue { cvdpTitleColorVd, cvdpTitleAlignmentVd };
using TAxisBarCaptionDefValuesVdValues = rtl::Set<TAxisBarCaptionDefValuesVdValue>;

// The titles' (or footers') defaults for every column that does not set its own: colour and
// alignment.
class TAxisBarCaptionDefValuesVd : public rtl::TPersistent {
  RTL_CLASS(TAxisBarCaptionDefValuesVd, rtl::TPersistent)
 public:
  explicit TAxisBarCaptionDefValuesVd(TAxisBarDefValuesVd* AxisBarDefValues) : FColumnDefValues(AxisBarDefValues) {}

  void Assign(rtl::TPersistent* Source) override;

  rtl::TAlignment Alignment() const;
  void SetAlignment(rtl::TAlignment Value);
  gfx::TColor Color() const;
  void SetColor(gfx::TColor Value);
  bool EndEllipsis() const { return FEndEllipsis; }
  void SetEndEllipsis(bool Value);
  TTextOrientationVd Orientation() const { return FOrientation; }
  void SetOrientation(TTextOrientationVd Value);
  bool TitleButton() const { return FTitleButton; }
  void SetTitleButton(bool Value) { FTitleButton = Value; }
  bool ToolTips() const { return FToolTips; }
  void SetToolTips(bool Value) { FToolTips = Value; }
  TAxisBarCaptionDefValuesVdValues AssignedValues() const { return FAssignedValues; }
  bool IsAlignmentStored() const;
  bool IsColorStored() const;

 protected:
  TCustomDBAxisGridVd* Grid() const;

 private:
  rtl::TAlignment FAlignment = rtl::taLeftJustify;
  TAxisBarCaptionDefValuesVdValues FAssignedValues;
  gfx::TColor FColor = gfx::clBtnFace;
  TAxisBarDefValuesVd* FColumnDefValues;
  bool FEndEllipsis = false;
  TTextOrientationVd FOrientation = tohHorizontal;
  bool FTitleButton = false;
  bool FToolTips = false;
};

// The defaults of every column of a grid that does not set its own: the grid's ColumnDefValues.
class TAxisBarDefValuesVd : public rtl::TPersistent {
  RTL_CLASS(TAxisBarDefValuesVd, rtl::TPersistent)
 public:
  explicit TAxisBarDefValuesVd(TCustomDBAxisGridVd* Grid) : FGrid(Grid) {}
  void Construct() override;

  void Assign(rtl::TPersistent* Source) override;
  virtual TAxisBarCaptionDefValuesVd* CreateTitleDefValues();

  bool AlwaysShowEditButton() const { return FAlwaysShowEditButton; }
  void SetAlwaysShowEditButton(bool Value);
  bool AutoDropDown() const { return FAutoDropDown; }
  void SetAutoDropDown(bool Value) { FAutoDropDown = Value; }
  bool DblClickNextVal() const { return FDblClickNextVal; }
  void SetDblClickNextVal(bool Value) { FDblClickNextVal = Value; }
  bool DropDownShowTitles() const { return FDropDownShowTitles; }
  void SetDropDownShowTitles(bool Value) { FDropDownShowTitles = Value; }
  bool DropDownSizing() const { return FDropDownSizing; }
  void SetDropDownSizing(bool Value) { FDropDownSizing = Value; }
  TEditButtonDrawBackTimeVd EditButtonDrawBackTime() const { return FEditButtonDrawBackTime; }
  void SetEditButtonDrawBackTime(TEditButtonDrawBackTimeVd Value);
  bool EndEllipsis() const { return FEndEllipsis; }
  void SetEndEllipsis(bool Value);
  bool HighlightRequired() const { return FHighlightRequired; }
  void SetHighlightRequired(bool Value);
  ui::TTextLayout Layout() const { return FLayout; }
  void SetLayout(ui::TTextLayout Value);
  TAxisBarCaptionDefValuesVd* Title() const { return FTitle.get(); }
  void SetTitle(TAxisBarCaptionDefValuesVd* Value) { FTitle->Assign(Value); }
  bool ToolTips() const { return FToolTips; }
  void SetToolTips(bool Value) { FToolTips = Value; }
  TCustomDBAxisGridVd* Grid() const { return FGrid; }

 private:
  void InvalidateGrid();

  bool FAlwaysShowEditButton = false;
  bool FAutoDropDown = false;
  bool FDblClickNextVal = false;
  bool FDropDownShowTitles = false;
  bool FDropDownSizing = false;
  TEditButtonDrawBackTimeVd FEditButtonDrawBackTime = edbtAlwaysVd;
  bool FEndEllipsis = false;
  TCustomDBAxisGridVd* FGrid;
  bool FHighlightRequired = false;
  ui::TTextLayout FLayout = ui::tlTop;
  rtl::Owned<TAxisBarCaptionDefValuesVd> FTitle;
  bool FToolTips = false;
};

// The column defaults of the grids whose bars are columns: nothing beyond the bars'
// defaults, whose properties are already open to every reader here; the data grid's
// published column defaults derive from it.
class TCustomColumnDefValuesVd : public TAxisBarDefValuesVd {
  RTL_CLASS(TCustomColumnDefValuesVd, TAxisBarDefValuesVd)
 public:
  explicit TCustomColumnDefValuesVd(TCustomDBAxisGridVd* Grid) : TAxisBarDefValuesVd(Grid) {}
};

// The footers' defaults for every column that does not set its own: whether they show tool tips.
class TColumnFooterDefValuesVd : public rtl::TPersistent {
  RTL_CLASS(TColumnFooterDefValuesVd, rtl::TPersistent)
  RTL_PUBLISHED(TColumnFooterDefValuesVd, rtl::TPersistent, RTL_PROP(ToolTips).Default(false))
 public:
  void Assign(rtl::TPersistent* Source) override;
  bool ToolTips() const { return FToolTips; }
  void SetToolTips(bool Value) { FToolTips = Value; }

 private:
  bool FToolTips = false;
};

// Never owns its bars.
class TAxisBarsVdList : public rtl::TObjectList {
  RTL_CLASS(TAxisBarsVdList, rtl::TObjectList)
 public:
  TAxisBarsVdList() : rtl::TObjectList(false) {}
  TAxisBarVd* AxisBar(rtl::Integer Index) const;
  void SetAxisBar(rtl::Integer Index, TAxisBarVd* Value);
};

}  // namespace vd
