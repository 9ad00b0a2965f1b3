// TCustomDropDownFormVd: its elements, window, border, placement, the three ways it is
// shown and its closing.

#include "components/tools/dropdown/drop_down_form.h"

#include <exception>
#include <utility>

#include "components/base/platform_helpers.h"
#include "components/tools/dropdown/drop_down_placement.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/style.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/scope.h"
#include "platform/sys/process.h"
#include "platform/ui/screen.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"

namespace vd {

namespace {

// Carries a popup form through its openings: the caller's variables go in, the form is placed
// against an anchor and shown, and an accepted form gives its values back. ExecuteNomodal returns
// while the form is still open and DoClose later reports through the stored callback, whereas
// Execute and ShowModal wait and return the result themselves. The form only borrows the variables
// and parameters, and DoClose lets go of them before it runs the callback. Flags for showing,
// closing and modal use tell the message handler and Close when a lost activation should close the
// form and when the focus should go back.
bool g_dropDownFormUnitStarted = false;

}  // namespace

// --- Making and freeing.

void TCustomDropDownFormVd::Construct() {
  ui::TForm::Construct();
  SetUpElements();
  // The constructor with the Dummy argument leaves FFromResource false, so such a form keeps the
  // defaults of SetUpElements.
  if (!FFromResource) return;
  ReadFormResource();
  // The resource can carry its own DropDownMode, border and position, so these are put back to
  // what a drop-down needs after it is read.
  SetDropDownMode(true);
  SetBorderStyle(ui::bsNone);
  // The resource's own minimum sizes stand; only those it left open get the default.
  if (Constraints()->MinWidth() == 0) Constraints()->SetMinWidth(2 * gfx::GetSystemMetrics(gfx::SM_CXVSCROLL));
  if (Constraints()->MinHeight() == 0) Constraints()->SetMinHeight(2 * gfx::GetSystemMetrics(gfx::SM_CYVSCROLL));
  SetPosition(ui::poDesigned);
}

// The elements get no owner component because the Owned members free them. All four start hidden;
// InitElements and UpdateGrips show the ones FFormElements asks for.
void TCustomDropDownFormVd::SetUpElements() {
  FCloseButton.reset(rtl::Create<TDDFCloseButtonVd>(nullptr));
  FCloseButton->SetParent(this);
  FCloseButton->SetVisible(false);
  FCloseButton->SetAnchors(ui::TAnchors{ui::akTop, ui::akRight});

  FSizingBar.reset(rtl::Create<TDDFSizingBarVd>(nullptr));
  FSizingBar->SetParent(this);
  FSizingBar->SetVisible(false);
  // The bar resizes the form through this pointer and ignores drags while it is null.
  FSizingBar->SetHostControl(this);

  FSizeGrip.reset(rtl::Create<TSizeGripVd>(nullptr));
  FSizeGrip->SetHostControl(this);
  FSizeGrip->SetTriangleWindow(true);
  FSizeGrip->SetVisible(false);
  FSizeGrip2.reset(rtl::Create<TSizeGripVd>(nullptr));
  FSizeGrip2->SetHostControl(this);
  FSizeGrip2->SetTriangleWindow(true);
  FSizeGrip2->SetVisible(false);
  // The starting corner; SetGripCorners moves both grips to the top corners when the form opens
  // above its anchor.
  FSizeGrip2->SetPosition(sgpBottomLeft);

  FFormElements = kAllElements;
  SetBorderIcons({});
  SetBorderStyle(ui::bsNone);
  // Mode and border width are written to the fields directly, which skips the window recreation,
  // realign and repaint of their setters.
  FDropDownMode = true;
  FBorderWidth = sys::CheckWin32Version(6, 0) ? 3 : 2;
  // With 17-pixel scroll bars the form cannot become smaller than 34 by 34.
  Constraints()->SetMinWidth(2 * gfx::GetSystemMetrics(gfx::SM_CXVSCROLL));
  Constraints()->SetMinHeight(2 * gfx::GetSystemMetrics(gfx::SM_CYVSCROLL));
  SetPosition(ui::poDesigned);
  SetFormStyle(ui::fsStayOnTop);
}

// Looks the resource up under the name of the object's actual class, so a derived form gets its
// own layout. Without such a resource it returns quietly and the defaults stand.
void TCustomDropDownFormVd::ReadFormResource() {
  const rtl::String name = ClassType()->ClassName();
  if (rtl::FindResource(rtl::RT_RCDATA, name) == nullptr) return;
  rtl::TResourceStream stream(name, rtl::RT_RCDATA);
  rtl::ReadComponentFromStream(this, &stream, nullptr);
}

// The elements go first, while the form they are parented to is still whole.
void TCustomDropDownFormVd::Destroy() {
  FCloseButton.reset();
  FSizingBar.reset();
  FSizeGrip.reset();
  FSizeGrip2.reset();
  ui::TForm::Destroy();
}

// Each interface is a separate base subobject with its own address, so the pointer is cast to the
// one asked for before it is stored as void*. No reference is added, as these forms count none.
rtl::HRESULT TCustomDropDownFormVd::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == IID_IDropDownFormVd) {
    *Obj = static_cast<IDropDownFormVd*>(this);
    return rtl::S_OK;
  }
  if (IID == IID_IDynParamsInteractableVd) {
    *Obj = static_cast<IDynParamsInteractableVd*>(this);
    return rtl::S_OK;
  }
  return ui::TForm::QueryInterface(IID, Obj);
}

TCustomDropDownFormVd* TCustomDropDownFormVd::GlobalRefOf(const rtl::TClass* FormClass) {
  const TClassOps* ops = rtl::ClassOps<TClassOps>(FormClass);
  return ops != nullptr ? ops->GetGlobalRef() : nullptr;
}

// WatchMaster asks for these notices. Clearing the pointer when the component goes keeps Close
// from focusing a freed control.
void TCustomDropDownFormVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  ui::TForm::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  if (AComponent == FMasterFocusControl) FMasterFocusControl = nullptr;
  if (AComponent == FMasterForm) FMasterForm = nullptr;
}

void TCustomDropDownFormVd::WatchMaster(rtl::TComponent* Component) {
  // The screen can report this very form as the active one when it is opened again, and it needs
  // no notice about itself.
  if (Component != nullptr && Component != this) Component->FreeNotification(this);
}

// --- Window.

void TCustomDropDownFormVd::SetDropDownMode(bool Value) {
  if (FDropDownMode == Value) return;
  FDropDownMode = Value;
  // The shadow style is applied in CreateParams, so a change of mode reaches an existing window
  // only by making it anew.
  if (HandleAllocated()) RecreateWnd();
}

void TCustomDropDownFormVd::SetBorderWidth(int Value) {
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  // AdjustClientRect insets by the border width, so aligned controls have to move as well as the
  // border being redrawn.
  Realign();
  Invalidate();
}

void TCustomDropDownFormVd::CreateParams(ui::TCreateParams& Params) {
  ui::TForm::CreateParams(Params);
  if (FDropDownMode) SetDropShadowStyleVd(this, Params, true);
}

void TCustomDropDownFormVd::CreateWnd() {
  ui::TForm::CreateWnd();
  // Also runs when SetDropDownMode recreates the window, giving the grips their handles, corners
  // and visibility again.
  if (!Designing()) UpdateGrips(true);
}

void TCustomDropDownFormVd::Loaded() {
  ui::TForm::Loaded();
  // If the window existed before loading finished, the grips still show the earlier FormElements
  // and are matched to the loaded set here.
  if (!Designing() && HandleAllocated()) UpdateGrips(true);
}

void TCustomDropDownFormVd::UpdateGrips(bool ShowByElements) {
  const std::pair<TSizeGripVd*, TDropDownFormElementVd> grips[] = {{FSizeGrip.get(), ddfeRightGripVd},
                                                                   {FSizeGrip2.get(), ddfeLeftGripVd}};
  for (const auto& [grip, element] : grips) {
    // The grips are empty before SetUpElements and after Destroy has reset them.
    if (grip == nullptr) continue;
    if (ShowByElements) {
      grip->HandleNeeded();
    } else if (!grip->HandleAllocated() || !grip->Visible()) {
      // A mere move or resize must not create or reveal a grip.
      continue;
    }
    grip->UpdatePosition();
    if (ShowByElements) grip->SetVisible(FFormElements.Contains(element));
    // Above the form's own controls, which share the grip's parent window.
    win::SetWindowPos(grip->Handle(), win::HWND_TOP, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  }
}

void TCustomDropDownFormVd::SetGripCorners(bool Under) {
  const std::pair<TSizeGripVd*, TSizeGripPosition> corners[] = {
      {FSizeGrip.get(), Under ? sgpBottomRight : sgpTopRight}, {FSizeGrip2.get(), Under ? sgpBottomLeft : sgpTopLeft}};
  for (const auto& [grip, corner] : corners) {
    if (grip->Position() == corner) continue;
    // Read before SetPosition, which takes the grip's window away and the answer with it.
    const bool shown = grip->HandleAllocated() && grip->Visible();
    grip->SetPosition(corner);
    // The new corner took the grip's window away; it gets one in its new shape as it was.
    if (!HandleAllocated()) continue;
    grip->HandleNeeded();
    grip->SetVisible(shown);
  }
  // A grip already set to the right corner was skipped above but still has to follow the form's
  // present size.
  if (HandleAllocated()) UpdateGrips(false);
}

// With a border width of 3, a client area of 200 by 100 leaves 3 to 197 across and 6 to 97 down:
// the top inset is twice the border.
void TCustomDropDownFormVd::AdjustClientRect(gfx::TRect& Rect) {
  ui::TForm::AdjustClientRect(Rect);
  Rect.Left += FBorderWidth;
  Rect.Top += 2 * FBorderWidth;
  Rect.Right -= FBorderWidth;
  Rect.Bottom -= FBorderWidth;
}

gfx::TRect TCustomDropDownFormVd::ControlClientRect() {
  gfx::TRect r = ClientRect();
  AdjustClientRect(r);
  return r;
}

void TCustomDropDownFormVd::WndProc(ui::TMessage& Message) {
  ui::TForm::WndProc(Message);
  switch (Message.Msg) {
    case win::WM_WINDOWPOSCHANGED:
      // The base class has already handled the new bounds, so the grips are placed by the final
      // size.
      if (!ComponentState().Contains(rtl::csDestroying)) UpdateGrips(false);
      break;
    case win::WM_ACTIVATE:
      // A drop-down closes once another window takes the activation. Modal use is left out because
      // the loop in Execute ends by itself when the form is no longer active, and a form still
      // being shown must not be closed by activation messages of its own opening.
      if (Message.WParamLo() == win::WA_INACTIVE && FDropDownMode && !Designing() && !FModalMode &&
          !FKeepFormVisible && !FActivateClosing && !FActivateShowing) {
        // Besides blocking a second close from here, this flag tells Close to leave the focus
        // alone, as the activation has already gone elsewhere.
        rtl::TemporaryChange closing(FActivateClosing, true);
        Close();
      }
      break;
    default:
      break;
  }
}

// In drop-down mode the border is drawn along the client area: a new size repaints it all.
void TCustomDropDownFormVd::WindowResized() {
  ui::TForm::WindowResized();
  if (FDropDownMode) Invalidate();
}

// --- Painting.

void TCustomDropDownFormVd::Paint() {
  ui::TForm::Paint();
  DrawBorder(ClientRect());
}

void TCustomDropDownFormVd::DrawBorder(const gfx::TRect& Rect) {
  gfx::TCanvas* canvas = Canvas();
  // Cuts the interior out of the clip region, so the drawing below, which covers whole rectangles,
  // reaches only the border band.
  gfx::ExcludeClipRect(canvas->Handle(), Rect.Left + FBorderWidth, Rect.Top + FBorderWidth,
                       Rect.Right - FBorderWidth, Rect.Bottom - FBorderWidth);
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  if (style->Enabled() && style->IsSystemStyle()) {
    gfx::TRect band = Rect;
    band.Bottom = band.Top + FBorderWidth;
    style->DrawElement(canvas->Handle(), gfx::TCustomStyleServices::GetElementDetails(gfx::twSmallCaptionActive),
                       band);
    gfx::TRect rest = Rect;
    rest.Top += FBorderWidth;
    style->DrawElement(canvas->Handle(),
                       gfx::TCustomStyleServices::GetElementDetails(gfx::twSmallFrameBottomActive), rest);
    return;
  }
  // Without the system style, three nested one-pixel frames make the border, dark outside and
  // light inside. With a border width of 2 the third frame falls in the excluded interior and does
  // not show.
  gfx::TRect r = Rect;
  const gfx::TColor colors[] = {style->GetSystemColor(gfx::cl3DDkShadow), style->GetSystemColor(gfx::cl3DLight),
                                style->GetSystemColor(gfx::cl3DLight)};
  for (gfx::TColor color : colors) {
    canvas->Brush()->SetColor(color);
    canvas->FrameRect(r);
    gfx::InflateRect(r, -1, -1);
  }
}

// --- Showing.

void TCustomDropDownFormVd::InitForm(rtl::TComponent* Host, TDynVarsVd* DynParams) {
  (void)Host;
  // Execute, ExecuteNomodal and ShowModal call this before the form is shown, so a derived form
  // can fill its controls here. Show does not call it.
  if (FOnInitForm) FOnInitForm(this, DynParams);
}

void TCustomDropDownFormVd::ReturnParams(rtl::TComponent* Host, TDynVarsVd* DynParams) {
  (void)Host;
  // Called by Execute, ShowModal and DoClose when the modal result is mrOk.
  if (FOnReturnParams) FOnReturnParams(this, DynParams);
}

// Returns with the form open. DynParams and SysParams must outlive the call: the form keeps the
// bare pointers until it passes them to CallbackProc.
void TCustomDropDownFormVd::ExecuteNomodal(const gfx::TRect& RelativePosRect, ui::TControl* DownStateControl,
                                           TDropDownAlign Align, TDynVarsVd* DynParams,
                                           TDropDownFormSysParams* SysParams,
                                           TDropDownFormCallbackProcVd CallbackProc) {
  (void)DownStateControl;
  // A shared form still open for another opening ends that one as cancelled first: its
  // caller frees what it made for it and releases its button instead of losing both.
  if (FCallbackProc) {
    // The fields are emptied before the call, so a callback that reaches back into the form finds
    // no pending opening and cannot be run twice.
    TDropDownFormCallbackProcVd pending = std::exchange(FCallbackProc, nullptr);
    TDynVarsVd* pendingDynParams = std::exchange(FDynParams, nullptr);
    TDropDownFormSysParams* pendingSysParams = std::exchange(FSysParams, nullptr);
    pending(this, false, pendingDynParams, pendingSysParams);
  }
  // A shared form may last have been used through ShowModal, which leaves a dialog border and
  // drop-down mode off.
  SetBorderStyle(ui::bsNone);
  SetDropDownMode(true);
  FModalMode = false;
  FDynParams = DynParams;
  FSysParams = SysParams;
  // A failed opening keeps nothing of the caller's: the caller frees the objects.
  rtl::ScopeExit forget([this] {
    FDynParams = nullptr;
    FSysParams = nullptr;
    FCallbackProc = nullptr;
    if (Visible()) Hide();
  });
  // Taken before the form is shown, while the screen still names the control the user came from.
  FMasterForm = ui::Screen()->ActiveCustomForm();
  FMasterFocusControl = ui::Screen()->ActiveControl();
  WatchMaster(FMasterForm);
  WatchMaster(FMasterFocusControl);
  if (Visible()) Hide();
  // The order counts: a derived form settles its size first, placement then decides the side, and
  // the grips and elements are laid out for that side.
  UpdateSize();
  FDropLayout = PlaceDropDownFormVd(RelativePosRect, this, Align) ? dlUnderControlVd : dlAboveControlVd;
  SetGripCorners(FDropLayout == dlUnderControlVd);
  InitElements();
  InitForm(nullptr, DynParams);
  // A reused form still holds its last result, and an old mrOk would make DoClose take a cancelled
  // opening as accepted.
  SetModalResult(ui::mrNone);
  {
    rtl::TemporaryChange showing(FActivateShowing, true);
    ui::TForm::Show();
  }
  // Stored once showing has succeeded, so a failed opening never calls back and the exception
  // alone informs the caller. Release then disarms the cleanup above.
  FCallbackProc = std::move(CallbackProc);
  forget.Release();
}

bool TCustomDropDownFormVd::Execute(ui::TControl* RelativePosControl, ui::TControl* DownStateControl,
                                    TDropDownAlign Align, TDynVarsVd* DynParams) {
  (void)DownStateControl;
  // For the whole call this keeps WM_ACTIVATE from closing the form and DoClose from calling a
  // callback.
  FModalMode = true;
  rtl::ScopeExit modal([this] { FModalMode = false; });
  FDynParams = DynParams;
  if (Visible()) Hide();
  const gfx::TRect anchor = ControlScreenRectVd(RelativePosControl);
  FDropLayout = PlaceDropDownFormVd(anchor, this, Align) ? dlUnderControlVd : dlAboveControlVd;
  SetGripCorners(ClientOrigin().Y >= RelativePosControl->ClientOrigin().Y);
  InitForm(nullptr, DynParams);
  SetModalResult(ui::mrNone);
  ui::TForm::Show();
  {
    // The loop ends when a modal result is set or the form loses activation; the latter leaves
    // mrNone, so Execute returns false. The form is hidden even if a message handler throws.
    rtl::ScopeExit hiding([this] { Hide(); });
    while (Active() && ModalResult() == ui::mrNone) ui::Application()->HandleMessage();
  }
  if (ModalResult() != ui::mrOk) return false;
  ReturnParams(nullptr, DynParams);
  return true;
}

// The variables have to be handed over through SetDynParams beforehand, as this call takes none.
ui::TModalResult TCustomDropDownFormVd::ShowModal() {
  SetDropDownMode(false);
  SetBorderStyle(ui::bsDialog);
  SetPosition(ui::poScreenCenter);
  SetBorderIcons({ui::biSystemMenu, ui::biMinimize, ui::biMaximize});
  InitForm(nullptr, FDynParams);
  const ui::TModalResult result = ui::TForm::ShowModal();
  if (result == ui::mrOk) ReturnParams(nullptr, FDynParams);
  return result;
}

void TCustomDropDownFormVd::Show() {
  // Leaving drop-down mode keeps the window open when it loses activation.
  SetDropDownMode(false);
  ui::TForm::Show();
}

void TCustomDropDownFormVd::InitElements() {
  const bool under = FDropLayout == dlUnderControlVd;
  const bool withBar = FFormElements.Contains(ddfeSizingBarVd);
  if (withBar) {
    FSizingBar->SetVisible(false);
    FSizingBar->BringToFront();
    if (under) {
      // Controls aligned to the same edge are ordered by position, so starting just past the
      // form's bottom makes the bar the outermost one. The -1 below does the same at the top.
      FSizingBar->SetTop(Height() + 1);
      FSizingBar->SetAlign(ui::alBottom);
      FSizingBar->SetBevelEdges(ui::TBevelEdges{ui::beTop});
    } else {
      FSizingBar->SetTop(-1);
      FSizingBar->SetAlign(ui::alTop);
      FSizingBar->SetBevelEdges(ui::TBevelEdges{ui::beBottom});
    }
    FSizingBar->SetHeight(gfx::GetSystemMetrics(gfx::SM_CYVSCROLL) + 3);
    FSizingBar->SetVisible(true);
  } else {
    FSizingBar->SetVisible(false);
  }

  if (FFormElements.Contains(ddfeCloseButtonVd)) {
    TDDFCloseButtonVd* button = FCloseButton.get();
    button->BringToFront();
    button->SetTop(2);
    button->SetLeft(ClientWidth() - button->Width() - 3);
    button->SetVisible(true);
    // With a client area of 200 by 150 and a button of 17 by 16, the button goes to the bar at top
    // 133 when under the anchor, to left 180 without a bar, and to left 166 when above. The
    // anchors match the chosen corner, so it stays there while the form is resized.
    if (under && withBar) {
      // On the sizing bar, clear of the left grip.
      button->SetLeft(FFormElements.Contains(ddfeLeftGripVd) ? 17 : 2);
      button->SetTop(ClientHeight() - button->Height() - 1);
      button->SetAnchors(ui::TAnchors{ui::akLeft, ui::akBottom});
    } else if (under) {
      button->SetLeft(ClientWidth() - button->Width() - 3);
      button->SetAnchors(ui::TAnchors{ui::akTop, ui::akRight});
    } else {
      // Clear of the top-right grip.
      button->SetLeft(ClientWidth() - button->Width() - 17);
      button->SetTop(1);
      button->SetAnchors(ui::TAnchors{ui::akTop, ui::akRight});
    }
  } else {
    FCloseButton->SetVisible(false);
  }

  // Comes last, so the grips end up above the bar and button just brought to the front.
  UpdateGrips(true);
}

// --- Closing.

void TCustomDropDownFormVd::Close() {
  // Closing can deactivate the form, and the WM_ACTIVATE that follows may call Close again.
  if (FClosing) return;
  rtl::TemporaryChange closing(FClosing, true);
  // Runs after the base close, when the form no longer needs the focus, and also if that close
  // throws.
  rtl::ScopeExit giveFocusBack([this] {
    if (FMasterFocusControl != nullptr && !FActivateClosing && FMasterFocusControl->CanFocus())
      win::SetFocus(FMasterFocusControl->Handle());
  });
  ui::TForm::Close();
}

void TCustomDropDownFormVd::DoClose(ui::TCloseAction& Action) {
  if (!Designing()) {
    // Has to be read before FSysParams is let go below.
    if (FSysParams != nullptr && FSysParams->FreeFormOnClose()) Action = ui::caFree;
    if (!FModalMode && FCallbackProc) {
      bool accept = ModalResult() == ui::mrOk;
      std::exception_ptr returnError;
      if (accept) {
        // A form that cannot give its values back ends the opening as a cancelled one,
        // so the caller still frees what it made and releases its button.
        try {
          ReturnParams(nullptr, FDynParams);
        } catch (const std::exception&) {
          returnError = std::current_exception();
          accept = false;
        }
      }
      // The callback frees the opening's parameters, and what it does next (giving the
      // focus back, closing the form again) may reach this form once more: the form lets
      // go of them before the callback runs, so nothing of the opening is read after it.
      TDropDownFormCallbackProcVd callback = std::exchange(FCallbackProc, nullptr);
      TDynVarsVd* dynParams = std::exchange(FDynParams, nullptr);
      TDropDownFormSysParams* sysParams = std::exchange(FSysParams, nullptr);
      callback(this, accept, dynParams, sysParams);
      // Reported only after the callback has released the caller's objects. The form is hidden
      // first so that it does not stay on top of the error message.
      if (returnError) {
        Hide();
        try {
          // HandleException is not passed the exception, so it is thrown again to be the current
          // one during the report. Catching it here lets the base DoClose still run.
          std::rethrow_exception(returnError);
        } catch (const std::exception&) {
          if (ui::Application() != nullptr) ui::Application()->HandleException(this);
        }
      }
    }
  }
  ui::TForm::DoClose(Action);
}

// --- The unit.

void InitializeDropDownFormVd() {
  // The exchange returns the old value, so a repeated call finds true and the class is registered
  // once until it is finalized.
  if (std::exchange(g_dropDownFormUnitStarted, true)) return;
  rtl::RegisterClass(TCustomDropDownFormVd::StaticClass());
}

void FinalizeDropDownFormVd() {
  // Without a matching start there is nothing to unregister.
  if (!std::exchange(g_dropDownFormUnitStarted, false)) return;
  rtl::UnRegisterClass(TCustomDropDownFormVd::StaticClass());
}

}  // namespace vd
