#pragma once
// The rich-text editor shared by the whole process: a drop-down or modal window with a
// tool bar, a ruler with indent handles, a status bar and OK and Cancel, that edits one
// rich text handed over as RTF in the form's variables.

#include "components/tools/dropdown/drop_down_call_params.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/units.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/lists.h"
#include "platform/ui/menus.h"
#include "platform/ui/print_font_dialogs.h"
#include "platform/ui/rich_edit.h"
#include "platform/ui/stdctrls.h"

namespace vd {

// Whether S is rich text: it starts as RTF does ("{\rtf", or "{\urtf" for UTF-8 RTF).
bool IsRichTextVd(const rtl::String& S);
// Rich text is streamed into the edit's lines, anything else becomes its plain text. A
// load the edit refuses raises its EOutOfResources and keeps the text.
void LoadRichTextVd(ui::TCustomRichEdit* Edit, const rtl::String& S);
// The edit's lines as RTF.
rtl::String SaveRichTextVd(ui::TCustomRichEdit* Edit);

// The name a document is saved under: ".rtf" is added unless the name ends in it (in
// any case).
rtl::String RichEditSaveFileNameVd(const rtl::String& FileName);

class TRichEditWinVd : public TCustomDropDownFormVd {
 public:
  struct TClassOps : TCustomDropDownFormVd::TClassOps {
    TCustomDropDownFormVd* GetGlobalRef() const override;
  };
  RTL_CLASS_WITH_OPS(TRichEditWinVd, TCustomDropDownFormVd, TClassOps)

 public:
  explicit TRichEditWinVd(rtl::TComponent* AOwner) : TCustomDropDownFormVd(AOwner) {}
  void Construct() override;
  void Destroy() override;
  void Dispatch(ui::TMessage& Message) override;

  // The shared instance, made on first use and owned by the application.
  static TRichEditWinVd* GlobalRef();

  // The variables the modal road hands over: reading puts the editor's RTF into the first,
  // writing loads the first into the editor.
  void SetDynParams(TDynVarsVd* DynParams) override;
  TDynVarsVd* GetDynParams() override;

  rtl::String GetRichText();
  void SetRichText(const rtl::String& S);
  TDropDownPassParamsVd PassParams() const { return FPassParams; }

  // --- Events of the form and its controls.
  void FormCreate(rtl::TObject* Sender);
  void FormPaint(rtl::TObject* Sender);
  void FormResize(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void CustomDropDownFormVdInitForm(TCustomDropDownFormVd* Sender, TDynVarsVd* DynParams);
  void CustomDropDownFormVdReturnParams(TCustomDropDownFormVd* Sender, TDynVarsVd* DynParams);
  void SelectionChange(rtl::TObject* Sender);
  void RichEditChange(rtl::TObject* Sender);
  void EditorKeyDown(rtl::TObject* Sender, win::WORD& Key, ui::TShiftState Shift);
  void FileOpen(rtl::TObject* Sender);
  void FileSave(rtl::TObject* Sender);
  void FileSaveAs(rtl::TObject* Sender);
  void FilePrint(rtl::TObject* Sender);
  void FileExit(rtl::TObject* Sender);
  void EditUndo(rtl::TObject* Sender);
  void EditCut(rtl::TObject* Sender);
  void EditCopy(rtl::TObject* Sender);
  void EditPaste(rtl::TObject* Sender);
  void SelectFont(rtl::TObject* Sender);
  void BoldButtonClick(rtl::TObject* Sender);
  void ItalicButtonClick(rtl::TObject* Sender);
  void UnderlineButtonClick(rtl::TObject* Sender);
  void AlignButtonClick(rtl::TObject* Sender);
  void BulletsButtonClick(rtl::TObject* Sender);
  void FontNameChange(rtl::TObject* Sender);
  // A text that is no number raises the conversion error.
  void FontSizeChange(rtl::TObject* Sender);
  void RulerResize(rtl::TObject* Sender);
  void RulerItemMouseDown(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void RulerItemMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y);
  void FirstIndMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void LeftIndMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void RightIndMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void OKButtonClick(rtl::TObject* Sender);
  void CancelButtonClick(rtl::TObject* Sender);

  // --- The form's components.
  ui::TToolBar* StandardToolBar = nullptr;
  ui::TToolButton* OpenButton = nullptr;
  ui::TToolButton* SaveButton = nullptr;
  ui::TToolButton* PrintButton = nullptr;
  ui::TToolButton* CutButton = nullptr;
  ui::TToolButton* CopyButton = nullptr;
  ui::TToolButton* PasteButton = nullptr;
  ui::TToolButton* UndoButton = nullptr;
  ui::TComboBox* FontName = nullptr;
  ui::TComboBox* FontSize = nullptr;
  ui::TToolButton* BoldButton = nullptr;
  ui::TToolButton* ItalicButton = nullptr;
  ui::TToolButton* UnderlineButton = nullptr;
  ui::TToolButton* LeftAlign = nullptr;
  ui::TToolButton* CenterAlign = nullptr;
  ui::TToolButton* RightAlign = nullptr;
  ui::TToolButton* BulletsButton = nullptr;
  ui::TEdit* FontSizeOld = nullptr;
  ui::TToolButton* tbSelectFont = nullptr;
  ui::TPanel* Ruler = nullptr;
  ui::TLabel* FirstInd = nullptr;
  ui::TLabel* LeftInd = nullptr;
  ui::TLabel* RightInd = nullptr;
  ui::TBevel* RulerLine = nullptr;
  ui::TBevel* Bevel1 = nullptr;
  ui::TRichEdit* Editor = nullptr;
  ui::TStatusBar* StatusBar = nullptr;
  ui::TPanel* Panel1 = nullptr;
  ui::TPanel* Panel2 = nullptr;
  ui::TButton* OKButton = nullptr;
  ui::TButton* CancelButton = nullptr;
  ui::TMenuItem* EditCutItem = nullptr;
  ui::TMenuItem* EditCopyItem = nullptr;
  ui::TOpenDialog* OpenDialog = nullptr;
  ui::TSaveDialog* SaveDialog = nullptr;
  ui::TPrintDialog* PrintDialog = nullptr;
  ui::TFontDialog* FontDialog1 = nullptr;
  gfx::TImageList* ToolbarImages = nullptr;
  // Built but not attached to the form: neither it nor its shortcuts take effect.
  ui::TMainMenu* MainMenu() const { return FMainMenu.get(); }

 private:
  void CreateChildren();
  void CreateToolBar();
  void CreateRuler();
  void CreateMenu();
  void CloseWith(ui::TModalResult Result);
  void LoadFile(const rtl::String& FileName, bool ReadOnly);
  void UpdateCursorPos();
  void UpdateModifiedIndicator();
  void SetEditRect();
  void FocusEditor();
  void SetTextStyle(ui::TToolButton* Button, gfx::TFontStyle Style);
  void WMDropFiles(ui::TMessage& Message);

  rtl::String FFileName;
  bool FUpdating = false;
  int FDragOfs = 0;
  bool FDragging = false;
  TDropDownPassParamsVd FPassParams = pspByFieldNamesVd;
  rtl::Owned<ui::TMainMenu> FMainMenu;
};

// Registers the editor's class, unless one of its name is there.
void InitializeRichEditFormsVd();
void FinalizeRichEditFormsVd();
inline constexpr rtl::TUnit RichEditFormsVdUnit{"RichEditFormsVd", &InitializeRichEditFormsVd,
                                                &FinalizeRichEditFormsVd};

}  // namespace vd
