#pragma once
// A setting that has no value of its own reads a default computed at the moment of reading
// (from the grid as it is then), and clearing its Stored flag makes it follow the default
// again. The default is passed in at each call rather than kept, so the holder needs no
// pointer back into its owner.

#include <utility>

namespace vd {

template <class T>
class TStoredDefaultVd {
 public:
  TStoredDefaultVd() = default;
  explicit TStoredDefaultVd(T Initial) : FValue(std::move(Initial)) {}

  template <class DefaultFn>
  [[nodiscard]] T Get(DefaultFn&& Default) const {
    if (FStored) return FValue;
    return std::forward<DefaultFn>(Default)();
  }
  [[nodiscard]] bool Stored() const { return FStored; }
  // The value as kept, for streaming while Stored.
  [[nodiscard]] const T& StoredValue() const { return FValue; }

  // Keeps Value and makes it stick. Answers whether the change reaction must run: not when
  // the same value is written again over a stored one.
  template <class DefaultFn>
  bool Set(const T& Value, DefaultFn&&) {
    if (FStored && FValue == Value) return false;
    FStored = true;
    FValue = Value;
    return true;
  }
  // Setting the flag copies the current default in; clearing it resets the kept value to the
  // default. Answers whether anything changed.
  template <class DefaultFn>
  bool SetStored(bool Value, DefaultFn&& Default) {
    if (Value == FStored) return false;
    FValue = std::forward<DefaultFn>(Default)();
    FStored = Value;
    return true;
  }

 private:
  T FValue{};
  bool FStored = false;
};

}  // namespace vd
