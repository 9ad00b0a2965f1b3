#pragma once
// Property interceptors: while the library stores or restores an object's published
// properties, an interceptor stands in for it, publishing what is to be kept under its own
// names, reading it live from the target while storing and applying it in one step when
// restoring ends. A process-wide registry pairs target classes with interceptor classes.

#include <vector>

#include "platform/rtl/class_ops.h"
#include "platform/rtl/published.h"
#include "platform/ui/forms.h"

namespace vd {

class TStoragePropertyInterceptor;

// How a class reference of the interceptors makes one: the registry hands out classes, and
// an interceptor is made for the target it stands in for. Every interceptor class declares
// its own with VD_STORAGE_INTERCEPTOR_CLASS, so that the class asked for is the class made.
struct TStoragePropertyInterceptorOpsVd : rtl::TClassOps {
  virtual rtl::Owned<TStoragePropertyInterceptor> CreateInstance(rtl::TPersistent* ATarget) const = 0;
};

template <class T>
struct TStoragePropertyInterceptorClassOpsVd : TStoragePropertyInterceptorOpsVd {
  // Made as every object is, so the interceptor's Construct sees its target.
  rtl::Owned<TStoragePropertyInterceptor> CreateInstance(rtl::TPersistent* ATarget) const override {
    return rtl::Owned<TStoragePropertyInterceptor>(rtl::Create<T>(ATarget));
  }
};

// RTL_CLASS for an interceptor class: its class reference makes interceptors of it.
#define VD_STORAGE_INTERCEPTOR_CLASS(Self, Base) \
  RTL_CLASS_WITH_OPS(Self, Base, ::vd::TStoragePropertyInterceptorClassOpsVd<Self>)

class TStoragePropertyInterceptor : public rtl::TPersistent {
  VD_STORAGE_INTERCEPTOR_CLASS(TStoragePropertyInterceptor, rtl::TPersistent)
 public:
  explicit TStoragePropertyInterceptor(rtl::TPersistent* ATarget) : FTarget(ATarget) {}
  // A new interceptor of the class InterceptorClass standing in for ATarget; nullptr for
  // nullptr and for a class that is no interceptor. A descendant declared without its own
  // class operations raises EAbstractError rather than being made as its ancestor.
  static rtl::Owned<TStoragePropertyInterceptor> CreateInstance(const rtl::TClass* InterceptorClass,
                                                               rtl::TPersistent* ATarget);
  rtl::TPersistent* Target() const { return FTarget; }
  void SetTarget(rtl::TPersistent* Value) { FTarget = Value; }
  virtual bool NeedIntercept() { return true; }
  // Restoring has finished: the stored values are in; apply them.
  virtual void Readed() {}

 private:
  rtl::TPersistent* FTarget;
};

// A form's placement: its normal bounds, the resolution they were stored at, its window
// state and active control. Restored bounds are rescaled to the screen's resolution.
class TFormStoragePropertyInterceptor : public TStoragePropertyInterceptor {
  VD_STORAGE_INTERCEPTOR_CLASS(TFormStoragePropertyInterceptor, TStoragePropertyInterceptor)
  RTL_PUBLISHED(TFormStoragePropertyInterceptor, TStoragePropertyInterceptor, RTL_PROP(ActiveControl), RTL_PROP(Height),
                RTL_PROP(Left), RTL_PROP(PixelsPerInch), RTL_PROP(Top), RTL_PROP(Width), RTL_PROP(WindowState))

 public:
  explicit TFormStoragePropertyInterceptor(rtl::TPersistent* ATarget) : TStoragePropertyInterceptor(ATarget) {}
  // Takes the target form's normal placement, the screen's resolution, its window state
  // and its active control.
  void Construct() override;
  void Readed() override;

  ui::TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(ui::TWinControl* Value) { FActiveControl = Value; }
  // The target form's normal placement, read live; 0 without a form.
  int Height() const;
  void SetHeight(int Value) { FHeight = Value; }
  int Left() const;
  void SetLeft(int Value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  int Top() const;
  void SetTop(int Value);
  int Width() const;
  void SetWidth(int Value) { FWidth = Value; }
  ui::TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(ui::TWindowState Value) { FWindowState = Value; }

  gfx::TRect GetNotmalFormPlacement() const { return gfx::TRect{0, 0, 0, 0}; }

 private:
  ui::TCustomForm* TargetForm() const { return dynamic_cast<ui::TCustomForm*>(Target()); }

  ui::TWinControl* FActiveControl = nullptr;
  int FHeight = 0;
  int FLeft = 0;
  int FPixelsPerInch = 0;
  bool FPosPresent = false;
  int FTop = 0;
  int FWidth = 0;
  ui::TWindowState FWindowState = ui::wsNormal;
};

// The form's normal rectangle: its window placement's when it is not in the normal state
// and has a window, else its bounds.
gfx::TRect GetFormNormalPlacementVd(ui::TCustomForm* Form);

// The registry: target classes and interceptor classes, one pair per position, in order
// of registration. Made by the first registration, freed at the end.
struct TPropertyInterceptorRegistryVd {
  std::vector<const rtl::TClass*> TargetClasses;
  std::vector<const rtl::TClass*> InterceptorClasses;
};
// nullptr before the first registration and after the registry was freed.
const TPropertyInterceptorRegistryVd* PropertyInterceptorRegistryVd();
// Removes every pair of the target class, then appends the new one: the latest wins.
void AddPropertyInterceptorClassVd(const rtl::TClass* TargetClass, const rtl::TClass* InterceptorClass);
// Removes every pair that matches both.
void RemovePropertyInterceptorClassVd(const rtl::TClass* TargetClass, const rtl::TClass* InterceptorClass);
void FreePropertyInterceptorRegistryVd();

}  // namespace vd
