#pragma once
// The base of the library's drop-down editor windows: a borderless stay-on-top form that
// opens under an anchor (or above it when the work area leaves more room there), paints
// its own border, carries size grips, a close button and a sizing bar, takes its values in
// a variable collection and gives them back when accepted.

#include "components/base/dyn_vars.h"
#include "components/tools/dropdown/drop_down_form_intf.h"
#include "components/tools/buttons/edit_button_control.h"
#include "components/tools/dropdown/size_grip.h"
#include "platform/rtl/class_ops.h"
#include "platform/rtl/units.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"

namespace vd {

class TCustomDropDownFormVd;

enum TDropDownFormElementVd { ddfeLeftGripVd, ddfeRightGripVd, ddfeCloseButtonVd, ddfeSizingBarVd };
RTL_ENUM_INFO(TDropDownFormElementVd, ddfeLeftGripVd, ddfeRightGripVd, ddfeCloseButtonVd, ddfeSizingBarVd)
using TDropDownFormElementsVd = rtl::Set<TDropDownFormElementVd>;

enum TDropLayoutVd { dlAboveControlVd, dlUnderControlVd };

using TInitDropDownFormEventVd = rtl::Event<void(TCustomDropDownFormVd* Sender, TDynVarsVd* DynParams)>;
using TPutBackFormParamsEventVd = rtl::Event<void(TCustomDropDownFormVd* Sender, TDynVarsVd* DynParams)>;

// {6ECDE882-A30A-4D34-9C4F-6618FB50CB76}
constexpr rtl::TGUID IID_IDynParamsInteractableVd{
    0x6ECDE882, 0xA30A, 0x4D34, {0x9C, 0x4F, 0x66, 0x18, 0xFB, 0x50, 0xCB, 0x76}};

// A window that can be handed its variables before it is shown modally.
class IDynParamsInteractableVd : public virtual rtl::IInterface {
 public:
  virtual void SetDynParams(TDynVarsVd* DynParams) = 0;
  virtual TDynVarsVd* GetDynParams() = 0;

 protected:
  ~IDynParamsInteractableVd() = default;
};

// The small close button in a drop-down form's corner.
class TDDFCloseButtonVd : public ui::TWinControl {
  RTL_CLASS(TDDFCloseButtonVd, ui::TWinControl)
 public:
  explicit TDDFCloseButtonVd(rtl::TComponent* AOwner) : ui::TWinControl(AOwner) {}
  void Construct() override;
  TSpeedButtonVd* ButtonControl() const { return FButtonControl; }

 private:
  void ButtonClick(rtl::TObject* Sender);
  void ButtonPaint(rtl::TObject* Sender);

  TSpeedButtonVd* FButtonControl = nullptr;
};

// A bar along the bottom or top edge with which the user makes the host taller or shorter.
class TDDFSizingBarVd : public ui::TCustomPanel {
  RTL_CLASS(TDDFSizingBarVd, ui::TCustomPanel)
 public:
  explicit TDDFSizingBarVd(rtl::TComponent* AOwner) : ui::TCustomPanel(AOwner) {}
  void Construct() override;
  void Dispatch(ui::TMessage& Message) override;

  ui::TWinControl* HostControl() const { return FHostControl; }
  void SetHostControl(ui::TWinControl* Value) { FHostControl = Value; }
  // The depth of the band along the outer edge that starts a drag.
  int SizingArea() const { return FSizingArea; }
  bool InSizingArea(const gfx::TPoint& P) const;

 protected:
  void Resize() override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;

 private:
  ui::TWinControl* FHostControl = nullptr;
  gfx::TPoint FMouseDownPos{-1, -1};
  int FSizingArea = 0;
};

class TCustomDropDownFormVd : public ui::TForm, public IDynParamsInteractableVd, public IDropDownFormVd {
 public:
  // Operations asked of the class rather than of an instance.
  struct TClassOps : rtl::TClassOps {
    // The one instance a class shares among all its openings, made on first use; none
    // when every opening gets a form of its own.
    virtual TCustomDropDownFormVd* GetGlobalRef() const { return nullptr; }
  };
  RTL_CLASS_WITH_OPS(TCustomDropDownFormVd, ui::TForm, TClassOps)
  RTL_PUBLISHED(TCustomDropDownFormVd, ui::TForm, RTL_PROP(DropDownMode).Default(true),
                RTL_PROP(FormElements).Default(kAllElements), RTL_PROP_READONLY(Constraints))

 public:
  static constexpr TDropDownFormElementsVd kAllElements{ddfeLeftGripVd, ddfeRightGripVd, ddfeCloseButtonVd,
                                                        ddfeSizingBarVd};

  // Built from the form resource named after the class, when one is registered.
  explicit TCustomDropDownFormVd(rtl::TComponent* AOwner) : ui::TForm(AOwner), FFromResource(true) {}
  // Built without a resource.
  TCustomDropDownFormVd(rtl::TComponent* AOwner, int Dummy) : ui::TForm(AOwner) { (void)Dummy; }
  void Construct() override;
  void Destroy() override;
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override;

  // The shared instance of FormClass; none for a class outside the drop-down forms.
  static TCustomDropDownFormVd* GlobalRefOf(const rtl::TClass* FormClass);

  // --- Showing.
  bool Execute(ui::TControl* RelativePosControl, ui::TControl* DownStateControl, TDropDownAlign Align,
               TDynVarsVd* DynParams) override;
  void ExecuteNomodal(const gfx::TRect& RelativePosRect, ui::TControl* DownStateControl, TDropDownAlign Align,
                      TDynVarsVd* DynParams, TDropDownFormSysParams* SysParams,
                      TDropDownFormCallbackProcVd CallbackProc) override;
  ui::TModalResult ShowModal() override;
  void Show();
  // Closes through the standard close and gives the focus back to the control that had it.
  void Close() override;

  virtual void InitForm(rtl::TComponent* Host, TDynVarsVd* DynParams);
  virtual void ReturnParams(rtl::TComponent* Host, TDynVarsVd* DynParams);
  virtual void UpdateSize() {}
  virtual void InitElements();
  virtual void DrawBorder(const gfx::TRect& Rect);
  void SetDynParams(TDynVarsVd* DynParams) override { FDynParams = DynParams; }
  TDynVarsVd* GetDynParams() override { return FDynParams; }

  // --- Properties.
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  const TDropDownFormCallbackProcVd& CallbackProc() const { return FCallbackProc; }
  bool DropDownMode() const { return FDropDownMode; }
  void SetDropDownMode(bool Value);
  TDropDownFormElementsVd FormElements() const { return FFormElements; }
  void SetFormElements(TDropDownFormElementsVd Value) { FFormElements = Value; }
  bool KeepFormVisible() const { return FKeepFormVisible; }
  void SetKeepFormVisible(bool Value) { FKeepFormVisible = Value; }
  bool ReadOnly() override { return FReadOnly; }
  void SetReadOnly(bool Value) override { FReadOnly = Value; }
  const TInitDropDownFormEventVd& OnInitForm() const { return FOnInitForm; }
  void SetOnInitForm(TInitDropDownFormEventVd Value) { FOnInitForm = std::move(Value); }
  const TPutBackFormParamsEventVd& OnReturnParams() const { return FOnReturnParams; }
  void SetOnReturnParams(TPutBackFormParamsEventVd Value) { FOnReturnParams = std::move(Value); }
  // The client rectangle inside the painted border.
  gfx::TRect ControlClientRect();
  TDropLayoutVd DropLayout() const { return FDropLayout; }
  TSizeGripVd* SizeGrip() const { return FSizeGrip.get(); }
  TSizeGripVd* SizeGrip2() const { return FSizeGrip2.get(); }
  TDDFCloseButtonVd* CloseButton() const { return FCloseButton.get(); }
  TDDFSizingBarVd* SizingBar() const { return FSizingBar.get(); }
  TDropDownFormSysParams* SysParams() const { return FSysParams; }

  void AdjustClientRect(gfx::TRect& Rect) override;
  void WndProc(ui::TMessage& Message) override;

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;
  void Paint() override;
  void WindowResized() override;
  void DoClose(ui::TCloseAction& Action) override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  void SetUpElements();
  void ReadFormResource();
  // Each grip to its corner and in front of the form's controls: all of them, made and
  // shown as FormElements says, or only those on screen now.
  void UpdateGrips(bool ShowByElements);
  // The bottom corners under the anchor, the top ones above it.
  void SetGripCorners(bool Under);
  void WatchMaster(rtl::TComponent* Component);
  bool Designing() const { return ComponentState().Contains(rtl::csDesigning); }

  int FBorderWidth = 3;
  TDropDownFormCallbackProcVd FCallbackProc;
  bool FDropDownMode = true;
  TDropDownFormElementsVd FFormElements = kAllElements;
  bool FKeepFormVisible = false;
  TInitDropDownFormEventVd FOnInitForm;
  TPutBackFormParamsEventVd FOnReturnParams;
  bool FReadOnly = false;
  rtl::Owned<TSizeGripVd> FSizeGrip;
  rtl::Owned<TSizeGripVd> FSizeGrip2;
  bool FActivateClosing = false;
  bool FActivateShowing = false;
  rtl::Owned<TDDFCloseButtonVd> FCloseButton;
  TDropLayoutVd FDropLayout = dlUnderControlVd;
  TDynVarsVd* FDynParams = nullptr;
  TDropDownFormSysParams* FSysParams = nullptr;
  ui::TWinControl* FMasterFocusControl = nullptr;
  ui::TCustomForm* FMasterForm = nullptr;
  bool FModalMode = false;
  rtl::Owned<TDDFSizingBarVd> FSizingBar;
  bool FClosing = false;
  bool FFromResource = false;
};

// The unit that makes drop-down form classes findable by name.
void InitializeDropDownFormVd();
void FinalizeDropDownFormVd();
inline constexpr rtl::TUnit DropDownFormVdUnit{"DropDownFormVd", &InitializeDropDownFormVd, &FinalizeDropDownFormVd};

}  // namespace vd
