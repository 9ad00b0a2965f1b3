#pragma once
// A parameter only class T can make: an operation that takes Passkey<T> is public, yet
// only T can call it, without T seeing anything else of the class that declares it.
//   void IncludeAssignedValue(TAxisBarVdValue Value, rtl::Passkey<TAxisBarTitleVd>);
//   bar->IncludeAssignedValue(cvTitleColor, {});  // within TAxisBarTitleVd only

namespace rtl {

template <class T>
class Passkey {
 private:
  friend T;
  Passkey() = default;
};

}  // namespace rtl
