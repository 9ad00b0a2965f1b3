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
      : FAction(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() noexcept(false) {
    if (!FActive) return;
    if constexpr (kNothrow) {
      FAction();
    } else if (std::uncaught_exceptions() == FUnwinding) {
      FAction();
    } else {
      try {
        FAction();
      } catch (...) {
      }
    }
  }
  // The work succeeded and nothing needs undoing.
  void Release() noexcept { FActive = false; }

private:
  // An action that cannot throw needs no count of the exceptions on their way out, which
  // costs two runtime calls per scope on paths taken for every log line.
  static constexpr bool kNothrow = std::is_nothrow_invocable_v<F&>;
  F FAction;
  bool FActive = true;
  int FUnwinding = kNothrow ? 0 : std::uncaught_exceptions();
};

template <typename F>
ScopeExit(F) -> ScopeExit<F>;

// Sets a variable for the length of a scope and gives it back its old value at the end.
template <typename T>
class TemporaryChange {
public:
  TemporaryChange(T& variable, T value) : FVariable(variable), FOld(std::move(variable)) {
    FVariable = std::move(value);
  }
  TemporaryChange(const TemporaryChange&) = delete;
  TemporaryChange& operator=(const TemporaryChange&) = delete;
  ~TemporaryChange() { FVariable = std::move(FOld); }

  const T& OldValue() const noexcept { return FOld; }

private:
  T& FVariable;
  T FOld;
};

}  // namespace rtl
