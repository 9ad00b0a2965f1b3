/*
 * Assignment is a double dispatch: the target passes itself to the source's AssignTo, and if no
 * override takes it, the call comes back to the target's AssignError, which raises.
 */
#include "platform/rtl/persistent.h"

#include "platform/rtl/exceptions.h"

namespace rtl {

void TPersistent::Assign(TPersistent* Source) {
  if (Source != nullptr)
    Source->AssignTo(this);
  else
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* Source) const {
  String source_name = Source != nullptr ? Source->ClassName() : String(u"nil");
  throw EConvertError(u"Cannot assign a " + source_name + u" to a " + ClassName());
}

String TPersistent::GetNamePath() const {
  String result = ClassName();
  if (TPersistent* owner = GetOwner(); owner != nullptr) {
    String owner_path = owner->GetNamePath();
    // An owner with an empty path adds no leading dot.
    if (!owner_path.empty()) result = owner_path + u"." + result;
  }
  return result;
}

}  // namespace rtl
