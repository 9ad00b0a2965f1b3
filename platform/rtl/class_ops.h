#pragma once
// Class-level virtual operations, called through a class reference rather than an
// instance. A class family declares an operations type derived from TClassOps whose
// virtual members are the family's defaults; a class that overrides some of them
// declares a type derived from its parent's and names it with RTL_CLASS_WITH_OPS. A class
// that names none answers its nearest ancestor's, as a virtual method would.

#include "platform/rtl/object.h"

namespace rtl {

class TClassOps {
 public:
  virtual ~TClassOps() = default;
};

// The operations of family Ops that the class answers: its own when it declares a type of
// that family, else its nearest ancestor's; nullptr for a class outside the family.
template <class Ops>
const Ops* ClassOps(const TClass* Cls) {
  for (; Cls != nullptr; Cls = Cls->ClassParent())
    if (const auto* ops = dynamic_cast<const Ops*>(Cls->OwnClassOps())) return ops;
  return nullptr;
}

}  // namespace rtl

// RTL_CLASS for a class that declares class-level operations of type OpsType.
#define RTL_CLASS_WITH_OPS(Self, Base, OpsType)                                                              \
 public:                                                                                                     \
  static const ::rtl::TClass* StaticClass() {                                                                \
    static const OpsType ops;                                                                                \
    static const ::rtl::TClass cls(u"" #Self, Base::StaticClass(), ::rtl::detail::FactoriesOf<Self>(), &ops); \
    return &cls;                                                                                             \
  }                                                                                                          \
  const ::rtl::TClass* ClassType() const override { return StaticClass(); }                                  \
                                                                                                             \
 private:
