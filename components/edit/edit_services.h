#pragma once
// What the edit controls share: the safe text of a variant, opening and closing the
// drop-down form an edit button describes, the buttons' default action, and the unit's
// globals, set once at start-up.

#include "components/base/dyn_vars.h"
#include "components/edit/field_data_link.h"
#include "components/tools/dropdown/drop_down_form_intf.h"
#include "components/tools/buttons/edit_button_control.h"
#include "components/tools/buttons/edit_buttons.h"
#include "platform/rtl/units.h"
#include "platform/ui/forms.h"

namespace vd {

class TCustomDBEditVd;

using TDefaultEditButtonActionProcVd = void (*)(ui::TControl* Edit, TEditButtonVd* Button,
                                                TEditButtonControlVd* ButtonControl, bool& Handled, bool IsDown);
using TEditAssignValueProcVd = rtl::Event<void(const rtl::Variant& Value)>;
using TOpenDropDownFormEventVd = rtl::Event<void(ui::TControl* EditControl, TEditButtonVd* Button,
                                                 ui::TCustomForm*& DropDownForm, TDynVarsVd* DynParams)>;
using TCloseDropDownFormEventVd = rtl::Event<void(ui::TControl* EditControl, TEditButtonVd* Button, bool Accept,
                                                  ui::TCustomForm* DropDownForm, TDynVarsVd* DynParams)>;

// Width of flat edit buttons that have none of their own.
extern int DefaultEditButtonWidth;
extern TDefaultEditButtonActionProcVd DefaultEditButtonActionProcVd;
// The memo editor's form class; its shared instance edits the text of plain edits.
extern const rtl::TClass* MemoEditFormClassVd;
// The rich-text editor's form class and the rich edit's default button action.
extern const rtl::TClass* RichEditFormClassVd;
extern TDefaultEditButtonActionProcVd RichEditButtonActionProcVd;

// A new instance of Class owned by Owner when it is a T, else nothing (what was made of
// another kind is freed): the drop-downs an edit makes from a class reference.
template <class T>
T* CreateOwnedOfClassVd(const rtl::TClass* Class, rtl::TComponent* Owner) {
  if (Class == nullptr) return nullptr;
  rtl::TComponent* made = Class->CreateComponent(Owner);
  if (auto* result = dynamic_cast<T*>(made)) return result;
  rtl::Free(made);
  return nullptr;
}

// Whether the notice a closing drop-down form posts to EditControl, for Button (nullptr:
// for the edit itself), still waits in the queue.
bool DropDownFormCloseQueuedVd(ui::TWinControl* EditControl, TEditButtonVd* Button);
// Whether Wnd is the window of a drop-down an edit opened, or a window inside it.
bool IsDropDownWindowVd(ui::TWinControl* DropDown, win::HWND Wnd);
// Whether Control is the drop-down itself or one of its controls.
bool IsDropDownControlVd(ui::TWinControl* DropDown, ui::TControl* Control);

// '' for an array; otherwise the variant's text, '' when it has none.
rtl::String VarToStrSafeVd(const rtl::Variant& V);

// Opens the form the button's drop-down parameters describe (Button nullptr: the edit's
// own); Handled when one is open or one was just shown.
void OpenEditDropDownFormVd(ui::TWinControl* EditControl, TFieldDataLinkVd* DataLink, db::TField* Field,
                            const rtl::Variant& Value, TEditButtonVd* EditButton,
                            TEditButtonControlVd* EditButtonControl, const TOpenDropDownFormEventVd& OnOpenDropDownForm,
                            TDropDownFormCallbackProcVd CloseProc, bool& Handled);
// Takes an accepted form's values back and tidies up after it; nothing escapes.
void CloseEditDropDownFormVd(ui::TWinControl* EditControl, TFieldDataLinkVd* DataLink, ui::TCustomForm* Form,
                             const TCloseDropDownFormEventVd& OnCloseDropDownForm,
                             const TEditAssignValueProcVd& AssignProc, TDropDownFormSysParams* SysParams,
                             TDynVarsVd* DynParams, bool Accept);
// A button's drop-down menu popped up under its control for Edit (false: it has none); the
// click that brought it is spent and the control comes up.
bool PopupEditButtonMenuVd(rtl::TComponent* Edit, TEditButtonVd* Button, TEditButtonControlVd* Control);
// Any menu popped up the same way, on behalf of Component.
void PopupMenuUnderButtonControlVd(ui::TPopupMenu* Menu, rtl::TComponent* Component, TEditButtonControlVd* Control);
// Where an edit's buttons box goes in its client area: along the right edge (the left in
// right-to-left reading), full height, inset by a pixel inside a flat single border.
ui::TRect EditButtonsRectVd(ui::TWinControl* Edit, int ButtonsWidth, bool FlatSingleBorder, bool RightToLeft);
// A button control as the edits make them for their buttons box.
TEditButtonControlVd* CreateEditButtonControlVd(rtl::TComponent* Owner);
// The default action of a button whose DefaultAction is on. Edit must be a TCustomDBEditVd.
void DefaultEditButtonActionVd(ui::TControl* Edit, TEditButtonVd* Button, TEditButtonControlVd* ButtonControl,
                               bool& Handled, bool IsDown);

// The unit: the globals above, after the tool unit whose button width it reads.
void InitializeDBEditsVd();
void FinalizeDBEditsVd();
inline constexpr rtl::TUnit DBEditsVdUnit{"DBEditsVd", &InitializeDBEditsVd, &FinalizeDBEditsVd};

}  // namespace vd
