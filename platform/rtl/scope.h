#pragma once
// Paired operations (save/restore, begin/end, a flag held for the length of a call) are
// undone here on every way out of a block, so no catch has to restore and rethrow.

#include <exception>
#include <type_traits>
#include <utility>

namespace rtl {

// Runs its action when the scope ends, however it ends. The action must not throw: it
// may run while an exception is already on its way out.
template <typename F>
class ScopeExit {
public:
  explicit ScopeExit(F action) noexcept(std::is_nothrow_move_constructible_v<F>)
      : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (active_) action_();
  }
  // The work succeeded and nothing needs undoing.
  void Release() noexcept { active_ = false; }

private:
  F action_;
  bool active_ = true;
};

template <typename F>
ScopeExit(F) -> ScopeExit<F>;

// Sets a variable for the length of a scope and gives it back its old value at the end.
template <typename T>
class TemporaryChange {
public:
  TemporaryChange(T& variable, T value) : variable_(variable), old_(std::move(variable)) {
    variable_ = std::move(value);
  }
  TemporaryChange(const TemporaryChange&) = delete;
  TemporaryChange& operator=(const TemporaryChange&) = delete;
  ~TemporaryChange() { variable_ = std::move(old_); }

  const T& OldValue() const noexcept { return old_; }

private:
  T& variable_;
  T old_;
};

}  // namespace rtl
