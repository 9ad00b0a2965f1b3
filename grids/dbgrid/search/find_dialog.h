#pragma once
// The data grid's "Find text" dialog: a text, a column or all of them, a matching mode, a
// direction and, over a table shown as a tree, a range; each "Find next" asks the grid's
// LocateText for the next hit. One dialog, owned by the application, serves every grid;
// the grids reach it through FindDialogProcVd, which this unit's start-up sets.

#include "grids/dbgrid/dbgrid_unit.h"
#include "platform/rtl/units.h"
#include "platform/ui/forms.h"

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

namespace vd {

class TColumnsVdList;
class TDBCheckBoxVd;
class TDBComboBoxVd;

class TDBGridVdFindDlg : public ui::TForm {
  RTL_CLASS(TDBGridVdFindDlg, ui::TForm)
 public:
  explicit TDBGridVdFindDlg(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  void Construct() override;
  void Destroy() override;
  void Dispatch(ui::TMessage& Message) override;

  // Shows the dialog for AGrid with Text to find, modal or staying above the other forms.
  // ColumnFields, when not empty, are the columns offered in place of the grid's visible
  // ones. ColumnFieldName has no effect.
  void Execute(TCustomDBGridVd* AGrid, const rtl::String& Text, const rtl::String& ColumnFieldName,
               const TColumnFieldsArrVd& ColumnFields, bool Modal);

  // The grid the dialog searches; nil once that grid is gone.
  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  // The columns the chosen item stands for, in the order of the column box.
  [[nodiscard]] TColumnsVdList* FindColumnsList() const { return FFindColumnsList; }
  [[nodiscard]] bool IsFirstTry() const { return FIsFirstTry; }

  void FormCreate(rtl::TObject* Sender);
  void FormDestroy(rtl::TObject* Sender);
  void FormKeyDown(rtl::TObject* Sender, win::WORD& Key, ui::TShiftState Shift);
  void bFindClick(rtl::TObject* Sender);
  void bCancelClick(rtl::TObject* Sender);
  void cbTextChange(rtl::TObject* Sender);
  void cbFindInChange(rtl::TObject* Sender);

  ui::TLabel* Label1 = nullptr;
  TDBComboBoxVd* cbText = nullptr;
  ui::TLabel* Label2 = nullptr;
  TDBComboBoxVd* cbFindIn = nullptr;
  ui::TLabel* cbMatchType = nullptr;
  TDBComboBoxVd* cbMatchinType = nullptr;
  ui::TLabel* Label3 = nullptr;
  TDBComboBoxVd* cbFindDirection = nullptr;
  TDBCheckBoxVd* cbCharCase = nullptr;
  TDBCheckBoxVd* cbUseFormat = nullptr;
  ui::TLabel* Label4 = nullptr;
  TDBComboBoxVd* dbcTreeFindRange = nullptr;
  ui::TButton* bFind = nullptr;
  ui::TButton* bCancel = nullptr;

 protected:
  // Reads every caption and list item from the library's texts; the lists keep their
  // chosen item. Runs at creation and when the system's settings change.
  virtual void LoadCaptions();
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  void CreateChildren();
  void FillColumnsList();
  void FillFindColumnsList();
  void SetGrid(TCustomDBGridVd* Value);
  // The column an item of the column box stands for while it is still one of the grid's.
  [[nodiscard]] TColumnVd* ItemColumn(rtl::Integer Index) const;

  TCustomDBGridVd* FGrid = nullptr;
  bool FIsFirstTry = true;
  TColumnsVdList* FFindColumnsList = nullptr;
  rtl::Integer FCurInListColIndex = -1;
  TColumnFieldsArrVd FColumnFields;
  rtl::Integer FSourceHeight = 0;
};

// The value of FindDialogProcVd: makes the shared dialog on first use and executes it.
void ShowDBGridVdFindDialog(TCustomDBGridVd* AGrid, const rtl::String& Text, const rtl::String& ColumnFieldName,
                            const TColumnFieldsArrVd& ColumnFields, bool Modal);
// The shared dialog; nil before the first use and after it is freed.
TDBGridVdFindDlg* DBGridVdFindDlg();

void InitializeDBGridVdFindDlgs();
void FinalizeDBGridVdFindDlgs();
inline constexpr rtl::TUnit DBGridVdFindDlgsUnit{"DBGridVdFindDlgs", &InitializeDBGridVdFindDlgs,
                                                 &FinalizeDBGridVdFindDlgs};

}  // namespace vd
