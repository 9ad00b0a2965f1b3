#pragma once
// Objects that can copy themselves from one another and name their place in an owner tree.

#include "platform/rtl/object.h"

namespace rtl {

class TPersistent : public TObject {
  RTL_CLASS(TPersistent, TObject)
 public:
  // Copies Source: the class's own rules first, then Source->AssignTo(this); a pair that
  // neither side knows raises EConvertError "Cannot assign a <source> to a <this>".
  virtual void Assign(TPersistent* Source);
  // "Owner.Name" style path used in messages and by streaming.
  virtual String GetNamePath() const;

 protected:
  virtual void AssignTo(TPersistent* Dest);
  virtual TPersistent* GetOwner() const { return nullptr; }
  [[noreturn]] void AssignError(const TPersistent* Source) const;
};

}  // namespace rtl
