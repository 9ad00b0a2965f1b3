#pragma once
// The axis grid tests' grid and bar. The grid does the least the data grid will do: the
// selected bar is the current column less the fixed ones, it keeps its own title font,
// bar i shows in grid column i + 1, and it writes what the data link relays into a log.
// The bar publishes a representative set of the bar's properties, with their stored
// tests, so that a set of bars can be streamed.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/place_boxes.h"
#include "grids/axis/bars/axis_bar_title.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_hints.h"
#include "grids/axis/bars/lookup_data.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"
#include "platform/ui/hint_window.h"
#include "tests/grids/axis/axis_grid_double.h"

namespace vd_test {

class TTestAxisBarVd : public vd::TAxisBarVd {
  RTL_CLASS(TTestAxisBarVd, vd::TAxisBarVd)
  RTL_PUBLISHED(TTestAxisBarVd, vd::TAxisBarVd, RTL_PROP(FieldName),
                RTL_PROP(Alignment).Stored(&vd::TAxisBarVd::IsAlignmentStored), RTL_PROP(CellButtons),
                RTL_PROP(CellDataIsLink).Default(false), RTL_PROP(Color).Stored(&vd::TAxisBarVd::IsColorStored),
                RTL_PROP(DropDownBox), RTL_PROP(DropDownSpecRow), RTL_PROP(Font).Stored(&vd::TAxisBarVd::IsFontStored),
                RTL_PROP(HighlightRequired).Stored(&vd::TAxisBarVd::IsHighlightRequiredStored), RTL_PROP(LookupParams),
                RTL_PROP(ReadOnly).Stored(&vd::TAxisBarVd::IsReadOnlyStored),
                RTL_PROP(TextEditing).Stored(&vd::TAxisBarVd::IsTextEditingStored), RTL_PROP(Title),
                RTL_PROP(Visible).Default(true))
 public:
  explicit TTestAxisBarVd(rtl::TCollection* Collection) : vd::TAxisBarVd(Collection) {}

  void Changed(bool AllItems) override {
    ChangedCalls.push_back(AllItems);
    vd::TAxisBarVd::Changed(AllItems);
  }
  void DataRecordChanged(db::TField* Field) override {
    RecordNotices.push_back(Field != nullptr ? rtl::StringToUtf8(Field->FieldName()) : std::string("nil"));
  }
  void LookupGridFreeNotification(rtl::TComponent* Component) override {
    ++FreeNotificationRequests;
    vd::TAxisBarVd::LookupGridFreeNotification(Component);
  }
  void BindField() override {
    if (FailBind) throw rtl::Exception(u"binding failed");
    ++Binds;
    vd::TAxisBarVd::BindField();
  }

  std::vector<bool> ChangedCalls;
  bool FailBind = false;
  int Binds = 0;
  int FreeNotificationRequests = 0;
  std::vector<std::string> RecordNotices;

  // --- Cell buttons that log their steps.
  vd::TCellButtonsVd* CreateCellButtons() override;
  // --- Mouse tracking and data hints: the text area the data grid's column would leave
  // (here the cell's, its right edge moved by TextAreaShift), and right-to-left alignment
  // on demand, as a right-to-left system would give it.
  void SetTextArea(gfx::TRect& R) override { R.Right += TextAreaShift; }
  bool UseRightToLeftAlignment() override { return RightToLeft; }
  int TextAreaShift = 0;
  bool RightToLeft = false;
};

// Logs each step as (virtual clock ms, increment handed to the bar).
class TTestCellButtonVd : public vd::TCellButtonVd {
  RTL_CLASS(TTestCellButtonVd, vd::TCellButtonVd)
 public:
  explicit TTestCellButtonVd(rtl::TCollection* Collection) : vd::TCellButtonVd(Collection) {}
  void StepValue() override {
    Steps.push_back({Clock != nullptr ? Clock() : 0, static_cast<double>(StepIncrement())});
    vd::TCellButtonVd::StepValue();
  }
  std::function<std::uint64_t()> Clock;
  std::vector<std::pair<std::uint64_t, double>> Steps;
};

inline vd::TCellButtonsVd* TTestAxisBarVd::CreateCellButtons() {
  return rtl::Create<vd::TCellButtonsVd>(this, TTestCellButtonVd::StaticClass());
}

// Counts the collection's change notices.
class TTestAxisBarsVd : public vd::TGridAxisBarsVd {
 public:
  TTestAxisBarsVd(vd::TCustomDBAxisGridVd* Grid, const rtl::TClass* ColumnClass)
      : vd::TGridAxisBarsVd(Grid, ColumnClass) {}
  int Updates = 0;

 protected:
  void Update(rtl::TCollectionItem* Item) override {
    ++Updates;
    vd::TGridAxisBarsVd::Update(Item);
  }
};

class TTestAxisGridVd : public TPaintingAxisGridVd {
 public:
  explicit TTestAxisGridVd(rtl::TComponent* AOwner) : TPaintingAxisGridVd(AOwner) {}

  vd::TGridAxisBarsVd* CreateAxisBars() override {
    return rtl::Create<TTestAxisBarsVd>(this, TTestAxisBarVd::StaticClass());
  }
  void InternalLayout() override {
    ++Layouts;
    vd::TCustomDBAxisGridVd::InternalLayout();
    SetColCount(FixedColCount() + std::max<rtl::Integer>(1, AxisBars()->Count()));
  }
  void LinkActive(bool Value) override {
    Note(Value ? "LinkActive 1" : "LinkActive 0");
    vd::TCustomDBAxisGridVd::LinkActive(Value);
  }
  void DataChanged() override { Note("DataChanged"); }
  void HandleDataScroll(rtl::Integer Distance) override { Note("HandleDataScroll " + std::to_string(Distance)); }
  void EditingChanged() override {
    Note("EditingChanged");
    vd::TCustomDBAxisGridVd::EditingChanged();
  }
  void RecordChanged(db::TField* Field) override {
    Note("RecordChanged " + (Field != nullptr ? rtl::StringToUtf8(Field->FieldName()) : std::string("nil")));
    vd::TCustomDBAxisGridVd::RecordChanged(Field);
  }
  void LayoutChanged() override {
    if (LayoutFromDataset()) Note("LayoutChanged");
    vd::TCustomDBAxisGridVd::LayoutChanged();
  }
  void UpdateData() override { Note("UpdateData"); }
  void CancelEditing() override { Note("CancelEditing"); }

  TTestAxisBarsVd* TestBars() const { return static_cast<TTestAxisBarsVd*>(AxisBars()); }
  TTestAxisBarVd* Bar(rtl::Integer Index) const { return static_cast<TTestAxisBarVd*>(AxisBars()->AxisBar(Index)); }
  TTestAxisBarVd* AddBar(const rtl::String& FieldName) {
    auto* bar = static_cast<TTestAxisBarVd*>(AxisBars()->Add());
    bar->SetFieldName(FieldName);
    return bar;
  }
  // Field names of the bars, "-" for a bar without field.
  std::string BarFields() const {
    std::string text;
    for (rtl::Integer i = 0; i < AxisBars()->Count(); ++i) {
      if (i > 0) text += ",";
      db::TField* field = AxisBars()->AxisBar(i)->Field();
      text += field != nullptr ? rtl::StringToUtf8(field->FieldName()) : "-";
    }
    return text;
  }
  std::vector<rtl::Integer> FieldMap() const {
    std::vector<rtl::Integer> map;
    for (rtl::Integer i = 0; i < DataLink()->FieldCount(); ++i) map.push_back(DataLink()->GetMappedFieldIndex(i));
    return map;
  }

  void CallLoaded() { Loaded(); }
  void CallChangeScale(int M, int D) { ChangeScale(M, D); }

  // Switches of the painting tests: data cells drawn in 3D or by the style's elements,
  // and the focus and selection the grid reports when set.
  bool CellHas3DLook(rtl::Integer ACol, rtl::Integer ARow, vd::TGridDrawState State) override {
    return DataCells3D || vd::TCustomDBAxisGridVd::CellHas3DLook(ACol, ARow, State);
  }
  bool Focused() override { return FocusAnswer >= 0 ? FocusAnswer == 1 : vd::TCustomDBAxisGridVd::Focused(); }
  bool IsSelectionActive() override { return SelectionActive; }
  rtl::Integer GetCellButtonTransparency(rtl::Integer, rtl::Integer, vd::TAxisBarVd*, vd::TAxisColCellParamsVd*,
                                         vd::TEditButtonVd*) override {
    return ButtonTransparency;
  }
  void EditButtonDefaultAction(ui::TWinControl* EditControl, vd::TInCellPlaceBoxVd* PlaceBox,
                               vd::TEditButtonVd* EditButton, vd::TEditButtonControlVd* EditButtonControl,
                               const gfx::TRect& ScreenRect, vd::TAxisBarVd* AxisBar, bool IsMouseDown,
                               bool& Handled) override {
    ButtonLog.push_back(IsMouseDown ? "default down" : "default click");
    vd::TCustomDBAxisGridVd::EditButtonDefaultAction(EditControl, PlaceBox, EditButton, EditButtonControl,
                                                     ScreenRect, AxisBar, IsMouseDown, Handled);
  }
  rtl::Integer ButtonTransparency = 0;
  std::vector<std::string> ButtonLog;
  bool DataCells3D = false;
  int FocusAnswer = -1;
  bool SelectionActive = false;

  // --- Mouse tracking and data hints, as the data grid does them: the hot cell's bar and
  // its bounds read from the row's record; CM_HINTSHOW asks the default data hint for the
  // data cell under the pointer with the cell as cursor rectangle.
  void UpdateCellTextBoundsAtPos(rtl::Integer ACol, rtl::Integer ARow) override {
    ClearMouseCellTextBounds();
    vd::TAxisBarVd* bar = ARow >= FixedRowCount() ? BarOfCol(ACol) : nullptr;
    SetHotTrackAxisBar(bar);
    if (bar != nullptr) OnRecord(ARow, [&] { UpdateMouseCellTextBounds(ACol, ARow, bar); });
  }
  void Dispatch(ui::TMessage& Message) override {
    if (Message.Msg == win::CM_HINTSHOW) {
      auto* info = reinterpret_cast<ui::THintInfo*>(Message.LParam);
      Message.Result = DataHint(*info) ? 0 : 1;
      return;
    }
    TTitledAxisGridVd::Dispatch(Message);
  }
  bool DataHint(ui::THintInfo& Info) {
    const vd::TGridCoord cell = MouseCoord(Info.CursorPos.X, Info.CursorPos.Y);
    vd::TAxisBarVd* bar = cell.Y >= FixedRowCount() ? BarOfCol(cell.X) : nullptr;
    if (bar == nullptr) return false;
    vd::TDBAxisGridDataHintParamsVd params;
    params.HintPos = ScreenToClient(Info.HintPos);
    params.HintMaxWidth = Info.HintMaxWidth;
    params.HideTimeout = Info.HideTimeout;
    params.HintStr = Hint();
    params.CursorRect = CellRect(cell.X, cell.Y);
    OnRecord(cell.Y, [&] { DefaultFillDataHintShowInfo(Info.CursorPos, cell, bar, &params); });
    Info.HintPos = ClientToScreen(params.HintPos);
    Info.HintMaxWidth = params.HintMaxWidth;
    Info.HideTimeout = params.HideTimeout;
    Info.CursorRect = params.CursorRect;
    Info.HintStr = params.HintStr;
    HintButton = params.EditButtonControl;
    return !Info.HintStr.empty();
  }
  // Runs Action with the row's record active.
  void OnRecord(rtl::Integer ARow, const std::function<void()>& Action) {
    const rtl::Integer record = ARow - FixedRowCount();
    if (!DataLink()->Active() || record >= DataLink()->RecordCount()) return Action();
    const rtl::Integer active = DataLink()->ActiveRecord();
    DataLink()->SetActiveRecord(record);
    Action();
    DataLink()->SetActiveRecord(active);
  }
  void SetGridTimer(bool Enabled, rtl::Integer Interval) override {
    TimerCalls.push_back(Enabled ? "on " + std::to_string(Interval) : "off");
    TTitledAxisGridVd::SetGridTimer(Enabled, Interval);
  }
  vd::TEditButtonVd* HintButton = nullptr;
  std::vector<std::string> TimerCalls;

  int Layouts = 0;
  bool Logging = false;
  std::vector<std::string> Log;

 private:
  void Note(const std::string& Call) {
    if (Logging) Log.push_back(Call);
  }
};

// A table of three fields a (integer), b (string) and c (float), with rows (1, "one", 1.5)
// and (2, "two", 2.5), behind a data source; the dataset makes its fields when it opens.
class TAxisTable {
 public:
  TAxisTable() {
    DataSet->FieldDefs()->Add(u"a", db::ftInteger);
    DataSet->FieldDefs()->Add(u"b", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"c", db::ftFloat);
    DataSet->AddRecordData({rtl::Variant(1), rtl::Variant(rtl::String(u"one")), rtl::Variant(1.5)});
    DataSet->AddRecordData({rtl::Variant(2), rtl::Variant(rtl::String(u"two")), rtl::Variant(2.5)});
    Source->SetDataSet(DataSet.get());
  }
  db::TField* Field(const char16_t* Name) const { return DataSet->FieldByName(Name); }

  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
};

// The message of the error Action raises, or "no error".
inline std::string AxisErrorText(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const rtl::Exception& E) {
    return rtl::StringToUtf8(E.Message());
  }
  return "no error";
}

}  // namespace vd_test
