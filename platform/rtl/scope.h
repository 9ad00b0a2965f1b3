#pragma once
// Paired operations (save/restore, begin/end, a flag held for the length of a call) are
// undone here on every way out of a block, so no catch has to restore and rethrow.

#include <exception>
#include <functional>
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

// Calls Begin on an object now and End when the scope ends, however it ends: a count
// taken for a block (BeginUpdate/EndUpdate, DisableControls/EnableControls, a paint lock)
// is given back on every way out. A failing End follows the rule of ScopeExit; a failing
// Begin took nothing, so nothing is given back.
template <class T, auto Begin, auto End>
class [[nodiscard]] PairedScope {
public:
  explicit PairedScope(T& Object) : FObject(Object) { std::invoke(Begin, FObject); }
  PairedScope(const PairedScope&) = delete;
  PairedScope& operator=(const PairedScope&) = delete;
  ~PairedScope() noexcept(false) {
    if constexpr (kNothrow) {
      std::invoke(End, FObject);
    } else if (std::uncaught_exceptions() == FUnwinding) {
      std::invoke(End, FObject);
    } else {
      try {
        std::invoke(End, FObject);
      } catch (...) {
      }
    }
  }

private:
  static constexpr bool kNothrow = std::is_nothrow_invocable_v<decltype(End), T&>;
  T& FObject;
  int FUnwinding = kNothrow ? 0 : std::uncaught_exceptions();
};

template <class T>
using UpdateScope = PairedScope<T, &T::BeginUpdate, &T::EndUpdate>;
template <class T>
using DisabledControlsScope = PairedScope<T, &T::DisableControls, &T::EnableControls>;
template <class T>
using PaintLockScope = PairedScope<T, &T::LockPaint, &T::UnlockPaint>;

// The one-line forms, which name the object's type for the caller:
//   auto update = rtl::ScopedUpdate(*Tree);
template <class T>
[[nodiscard]] UpdateScope<T> ScopedUpdate(T& Object) {
  return UpdateScope<T>(Object);
}
template <class T>
[[nodiscard]] DisabledControlsScope<T> ScopedDisableControls(T& Object) {
  return DisabledControlsScope<T>(Object);
}
template <class T>
[[nodiscard]] PaintLockScope<T> ScopedPaintLock(T& Object) {
  return PaintLockScope<T>(Object);
}

}  // namespace rtl
