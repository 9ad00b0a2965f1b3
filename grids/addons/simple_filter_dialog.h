#pragma once
// The title filter's "Custom filter" dialog: two conditions joined by AND or OR, each an
// operator from a list and a value typed or picked from the column's values. It reads the
// column filter's expression into its controls and, on OK, writes a filter text the filter
// parses. One dialog, owned by the application, serves every grid; the grids reach it
// through ExecuteSimpleFilterDialog, which this unit's start-up sets.

#include "components/tools/data/field_value_list.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "platform/rtl/units.h"
#include "platform/ui/forms.h"

namespace ui {
class TBevel;
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TRadioButton;
}  // namespace ui

namespace vd {

class TColumnVd;
class TDBComboBoxVd;
class TDBDateTimeEditVd;
class TDBNumberEditVd;

class TDBGridVdSimpleFilterDialog : public ui::TForm {
  RTL_CLASS(TDBGridVdSimpleFilterDialog, ui::TForm)
 public:
  explicit TDBGridVdSimpleFilterDialog(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  void Construct() override;
  void Destroy() override;
  void Dispatch(ui::TMessage& Message) override;

  // Both operator lists, both value editors with the column's values, then the column
  // filter's expression into the controls.
  void Init();
  // The operators the column takes, each item carrying its code as its object.
  void InitSignComboBox(ui::TComboBox* SignComboBox);
  // ValuesComboBox shown where Position stands, offering the column's values, its text empty.
  void InitValuesComboBox(TDBComboBoxVd* ValuesComboBox, ui::TControl* Position);
  void FillColumnValueList(rtl::TStrings* Items);
  void FillDialogFromColumnFilter(TSTColumnFilterVd* ColumnFilter);
  void FillDialogFromColumnFilter1(TSTFilterOperatorVd Operator, const rtl::Variant& Operand,
                                   TDBComboBoxVd* ValuesComboBox, ui::TComboBox* SignComboBox);
  // Writes the controls into the column filter's text; a text the filter cannot parse
  // raises its error and leaves the filter as it was.
  void SetFilterFromDialog();
  void SetFilterFromDialog1(rtl::String& Text, ui::TComboBox* SignComboBox, TDBComboBoxVd* ValuesComboBox);

  // The operator code an item of an operator list carries; 0 for none.
  [[nodiscard]] static int SignCode(ui::TComboBox* SignComboBox, int Index);

  [[nodiscard]] TColumnVd* Column() const { return FColumn; }
  void SetColumn(TColumnVd* Value);
  [[nodiscard]] const rtl::RefPtr<IMemTableDataFieldValueListVd>& FieldValueList() const { return FFieldValueList; }
  void SetFieldValueList(rtl::RefPtr<IMemTableDataFieldValueListVd> Value) { FFieldValueList = std::move(Value); }
  // The controls stand mirrored for right-to-left reading.
  [[nodiscard]] bool ChildrenRightToLeft() const { return FChildrenRightToLeft; }

  void FormCreate(rtl::TObject* Sender);
  void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);
  void DBComboBoxVd1Change(rtl::TObject* Sender);

  ui::TLabel* Label1 = nullptr;
  ui::TBevel* Bevel1 = nullptr;
  ui::TComboBox* ComboBox1 = nullptr;
  ui::TComboBox* ComboBox2 = nullptr;
  ui::TRadioButton* rbAnd = nullptr;
  ui::TRadioButton* rbOr = nullptr;
  ui::TEdit* Edit1 = nullptr;
  ui::TEdit* Edit2 = nullptr;
  TDBComboBoxVd* DBComboBoxVd1 = nullptr;
  TDBComboBoxVd* DBComboBoxVd2 = nullptr;
  ui::TLabel* Label2 = nullptr;
  ui::TLabel* Label3 = nullptr;
  ui::TButton* bOk = nullptr;
  ui::TButton* bCancel = nullptr;
  TDBDateTimeEditVd* DBDateTimeEditVd1 = nullptr;
  TDBDateTimeEditVd* DBDateTimeEditVd2 = nullptr;
  TDBNumberEditVd* DBNumberEditVd1 = nullptr;
  TDBNumberEditVd* DBNumberEditVd2 = nullptr;

 protected:
  // The captions from the library's texts; at creation and when the system's settings change.
  virtual void LoadCaptions();
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  void CreateChildren();
  void MirrorChildren();
  // Whether the value of an operator with Code is written between quotes.
  [[nodiscard]] bool QuotesValue(int Code);
  [[nodiscard]] TSTOperandTypeVd ColumnFieldOperandType() const;

  TColumnVd* FColumn = nullptr;
  // The grid of FColumn, watched: the column goes with it.
  rtl::TComponent* FColumnGrid = nullptr;
  rtl::RefPtr<IMemTableDataFieldValueListVd> FFieldValueList;
  bool FChildrenRightToLeft = false;
};

// The value of ExecuteSimpleFilterDialog: makes the shared dialog on first use and runs it
// modally for Column; true when it closed with OK.
bool ExecuteDBGridVdSimpleFilterDialog(TColumnVd* Column);
// The shared dialog; nil before the first use and after it is freed.
TDBGridVdSimpleFilterDialog* DBGridVdSimpleFilterDialog();

void InitializeDBGridVdSimpleFilterDialogs();
void FinalizeDBGridVdSimpleFilterDialogs();
inline constexpr rtl::TUnit DBGridVdSimpleFilterDialogsUnit{
    "DBGridVdSimpleFilterDialogs", &InitializeDBGridVdSimpleFilterDialogs, &FinalizeDBGridVdSimpleFilterDialogs};

}  // namespace vd
