#pragma once
// Paired operations (save/restore, begin/end, a flag held for the length of a call) are
// undone here on every way out of a block, so no catch has to restore and rethrow.

#include <exception>
#include <type_traits>
#include <utility>

namespace rtl {

// Runs its action when the scope ends, however it ends. The undoing often ends in
// notifications (EndUpdate, a data event) whose handlers may throw: after a normal exit
// their exception goes on to the caller as it would from a plain call, while an exception
// already on its way out wins over one from the undoing rather than ending the process.
template <typename F>
class ScopeExit {
public:
  explicit ScopeExit(F action) noexcept(std::is_nothrow_move_constructible_v<F>)
      : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() noexcept(false) {
    if (!active_) return;
    if (std::uncaught_exceptions() == unwinding_) {
      action_();
      return;
    }
    try {
      action_();
    } catch (...) {
    }
  }
  // The work succeeded and nothing needs undoing.
  void Release() noexcept { active_ = false; }

private:
  F action_;
  bool active_ = true;
  int unwinding_ = std::uncaught_exceptions();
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
