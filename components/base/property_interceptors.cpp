/*
 * Keeps the pairing of target and interceptor classes, makes interceptors from a class reference,
 * and carries a form's placement through storing and restoring. While storing, bounds are read
 * live from the form, but resolution, window state and active control come from the fields filled
 * by Construct. While restoring, the setters fill fields only, and Readed then rescales the bounds
 * and applies everything to the form, so it must follow the last setter. The registry functions
 * share one object and take no lock, so callers must keep them from running at once.
 */
#include "components/base/property_interceptors.h"

#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/screen.h"
#include "platform/win/position.h"

namespace vd {

namespace {

std::unique_ptr<TPropertyInterceptorRegistryVd>& Registry() {
  // Being local to the function, the pointer is initialized on first use, so registrations made
  // during static initialization do not depend on the order of source files.
  static std::unique_ptr<TPropertyInterceptorRegistryVd> registry;
  return registry;
}

// From the last position backwards; with AnyInterceptor every pair of the target goes.
void RemovePairs(TPropertyInterceptorRegistryVd& R, const rtl::TClass* TargetClass, bool AnyInterceptor,
                 const rtl::TClass* InterceptorClass) {
  // Going backwards, an erase shifts only entries already visited: removing A from A, B, A drops
  // position 2, then 0, and leaves B. Both vectors lose the same position, which keeps the pairs
  // aligned.
  for (size_t i = R.TargetClasses.size(); i-- > 0;) {
    if (R.TargetClasses[i] != TargetClass) continue;
    if (!AnyInterceptor && R.InterceptorClasses[i] != InterceptorClass) continue;
    R.TargetClasses.erase(R.TargetClasses.begin() + static_cast<std::ptrdiff_t>(i));
    R.InterceptorClasses.erase(R.InterceptorClasses.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace

rtl::Owned<TStoragePropertyInterceptor> TStoragePropertyInterceptor::CreateInstance(
    const rtl::TClass* InterceptorClass, rtl::TPersistent* ATarget) {
  if (InterceptorClass == nullptr || !InterceptorClass->InheritsFrom(StaticClass())) return nullptr;
  // The cast gives nullptr both for a class without operations of its own and for operations of
  // another kind; either way the call throws.
  const auto* ops = dynamic_cast<const TStoragePropertyInterceptorOpsVd*>(InterceptorClass->OwnClassOps());
  if (ops == nullptr)
    throw rtl::EAbstractError(u"Cannot create an instance of " + InterceptorClass->ClassName());
  return ops->CreateInstance(ATarget);
}

gfx::TRect GetFormNormalPlacementVd(ui::TCustomForm* Form) {
  // Outside the normal state the form's own bounds describe, for example, the maximized window, so
  // the normal rectangle is taken from the window placement.
  if (Form->WindowState() != ui::wsNormal && Form->HandleAllocated()) {
    win::WINDOWPLACEMENT placement;
    win::GetWindowPlacement(Form->Handle(), placement);
    return placement.rcNormalPosition;
  }
  return gfx::TRect{Form->Left(), Form->Top(), Form->Left() + Form->Width(), Form->Top() + Form->Height()};
}

void TFormStoragePropertyInterceptor::Construct() {
  TStoragePropertyInterceptor::Construct();
  ui::TCustomForm* form = TargetForm();
  if (form == nullptr) return;
  const gfx::TRect placement = GetFormNormalPlacementVd(form);
  // The fields are set directly, not through SetLeft and SetTop, so FPosPresent stays false until
  // a stored position arrives. Values missing from storage keep what is taken here.
  FTop = placement.Top;
  FLeft = placement.Left;
  FHeight = placement.Height();
  FWidth = placement.Width();
  FPixelsPerInch = ui::Screen()->PixelsPerInch();
  FWindowState = form->WindowState();
  FActiveControl = form->ActiveControl();
}

// A height given to SetHeight does not show here until Readed has applied it to the form.
int TFormStoragePropertyInterceptor::Height() const {
  ui::TCustomForm* form = TargetForm();
  return form != nullptr ? GetFormNormalPlacementVd(form).Height() : 0;
}

int TFormStoragePropertyInterceptor::Left() const {
  ui::TCustomForm* form = TargetForm();
  return form != nullptr ? GetFormNormalPlacementVd(form).Left : 0;
}

int TFormStoragePropertyInterceptor::Top() const {
  ui::TCustomForm* form = TargetForm();
  return form != nullptr ? GetFormNormalPlacementVd(form).Top : 0;
}

int TFormStoragePropertyInterceptor::Width() const {
  ui::TCustomForm* form = TargetForm();
  return form != nullptr ? GetFormNormalPlacementVd(form).Width() : 0;
}

void TFormStoragePropertyInterceptor::SetLeft(int Value) {
  FLeft = Value;
  // Either coordinate alone marks the position as restored; the size setters do not.
  FPosPresent = true;
}

void TFormStoragePropertyInterceptor::SetTop(int Value) {
  FTop = Value;
  FPosPresent = true;
}

void TFormStoragePropertyInterceptor::Readed() {
  // A stored resolution of 0 would divide by zero: it means the bounds are taken as they
  // were stored.
  if (FPixelsPerInch != 0) {
    const int screenPixelsPerInch = ui::Screen()->PixelsPerInch();
    // Bounds stored at 96 and restored at 144 grow by half: a height of 400 becomes 600.
    // FPixelsPerInch keeps the stored value, so a second call would scale again.
    FHeight = rtl::MulDiv(FHeight, screenPixelsPerInch, FPixelsPerInch);
    FLeft = rtl::MulDiv(FLeft, screenPixelsPerInch, FPixelsPerInch);
    FTop = rtl::MulDiv(FTop, screenPixelsPerInch, FPixelsPerInch);
    FWidth = rtl::MulDiv(FWidth, screenPixelsPerInch, FPixelsPerInch);
  }
  ui::TCustomForm* form = TargetForm();
  if (form == nullptr) return;
  // The state goes first because the branch below asks the form which state it is in.
  form->SetWindowState(FWindowState);
  form->SetActiveControl(FActiveControl);
  if (form->WindowState() != ui::wsNormal) {
    win::WINDOWPLACEMENT placement;
    // The current placement is read first so that only the normal rectangle changes and its other
    // members go back as they were.
    win::GetWindowPlacement(form->Handle(), placement);
    placement.rcNormalPosition = gfx::TRect{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
    win::SetWindowPlacement(form->Handle(), placement);
  } else {
    form->SetBounds(FLeft, FTop, FWidth, FHeight);
  }
  // A form set to centre itself would discard the restored position when shown, so it is switched
  // to poDesigned, though not at design time.
  const ui::TPosition position = form->Position();
  if ((position == ui::poScreenCenter || position == ui::poDesktopCenter) &&
      !form->ComponentState().Contains(rtl::csDesigning) && FPosPresent)
    form->SetPosition(ui::poDesigned);
}

// The registry keeps ownership, and the pointer is no longer valid once the registry is freed.
const TPropertyInterceptorRegistryVd* PropertyInterceptorRegistryVd() { return Registry().get(); }

void AddPropertyInterceptorClassVd(const rtl::TClass* TargetClass, const rtl::TClass* InterceptorClass) {
  auto& registry = Registry();
  if (!registry) registry = std::make_unique<TPropertyInterceptorRegistryVd>();
  RemovePairs(*registry, TargetClass, true, nullptr);
  registry->TargetClasses.push_back(TargetClass);
  registry->InterceptorClasses.push_back(InterceptorClass);
}

void RemovePropertyInterceptorClassVd(const rtl::TClass* TargetClass, const rtl::TClass* InterceptorClass) {
  // Removing the last pair leaves an empty registry in place, not a null one.
  if (Registry()) RemovePairs(*Registry(), TargetClass, false, InterceptorClass);
}

// A later registration makes a new, empty registry.
void FreePropertyInterceptorRegistryVd() { Registry().reset(); }

}  // namespace vd
