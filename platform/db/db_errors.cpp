/*
 * Builds the message, prefixed when the component has a name, and throws it; the formatting
 * variant fills in its arguments first, then takes the same path.
 */
#include "platform/db/db_errors.h"

#include "platform/rtl/component.h"

namespace db {

void DatabaseError(const rtl::String& Msg, const rtl::TComponent* Component) {
  if (Component != nullptr && !Component->Name().empty()) throw EDatabaseError(Component->Name() + u": " + Msg);
  throw EDatabaseError(Msg);
}

void DatabaseErrorFmt(const rtl::String& Fmt, std::initializer_list<rtl::TVarRec> Args,
                      const rtl::TComponent* Component) {
  DatabaseError(rtl::Format(Fmt, Args), Component);
}

}  // namespace db
