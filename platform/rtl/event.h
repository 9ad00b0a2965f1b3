#pragma once
// Method pointers: a handler is a callable plus the identity of what it calls, so code can
// ask "is this the same handler?" (to notify only on a real change, or to detach and
// restore a handler around a copy). An empty Event means "no handler".
//
// Identity: an (object, method) pair equals any other Event made from the same object and
// the same method; a plain function equals an Event made from the same function; a lambda
// or other function object equals only copies of the Event it was wrapped in. Empty events
// equal each other.

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/rtl/object.h"

namespace rtl {

namespace detail {
// One counter for every Event signature, so no two wrapped functors share an identity.
inline unsigned long long NextEventFunctorId() {
  static std::atomic<unsigned long long> next_id{0};
  return ++next_id;
}
}  // namespace detail

template <class Sig>
class Event;

template <class R, class... Args>
class Event<R(Args...)> {
 public:
  Event() = default;
  Event(std::nullptr_t) {}

  template <class T, class C>
  requires std::derived_from<T, C> Event(T* Obj, R (C::*Method)(Args...)) {
    C* self = Obj;
    FFunc = [self, Method](Args... args) -> R { return (self->*Method)(std::forward<Args>(args)...); };
    SetMethodIdentity(self, Method);
  }

  template <class T, class C>
  requires std::derived_from<T, C> Event(const T* Obj, R (C::*Method)(Args...) const) {
    const C* self = Obj;
    FFunc = [self, Method](Args... args) -> R { return (self->*Method)(std::forward<Args>(args)...); };
    SetMethodIdentity(self, Method);
  }

  Event(R (*Function)(Args...)) {
    if (Function == nullptr) return;
    FFunc = Function;
    FKind = kFunction;
    static_assert(sizeof(Function) <= sizeof(FCode));
    std::memcpy(FCode, &Function, sizeof(Function));
  }

  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, Event> && !std::is_pointer_v<std::remove_cvref_t<F>> &&
           !std::is_function_v<std::remove_cvref_t<F>> && !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
           std::is_invocable_r_v<R, F&, Args...>) Event(F&& Functor)
      : FFunc(std::forward<F>(Functor)), FKind(kFunctor) {
    const unsigned long long id = detail::NextEventFunctorId();
    static_assert(sizeof(id) <= sizeof(FCode));
    std::memcpy(FCode, &id, sizeof(id));
  }

  explicit operator bool() const { return FKind != kEmpty; }

  // Calling an empty event raises std::bad_function_call; callers test it first.
  R operator()(Args... args) const { return FFunc(std::forward<Args>(args)...); }

  // The object a method handler is bound to, when it is a TObject; nullptr otherwise.
  TObject* Object() const { return FObject; }
  // The bound object's address whatever its type; nullptr for functions and functors.
  const void* Data() const { return FData; }

  void Clear() { *this = Event(); }

  friend bool operator==(const Event& a, const Event& b) {
    const bool same_class =
        a.FClass == b.FClass || (a.FClass != nullptr && b.FClass != nullptr && *a.FClass == *b.FClass);
    return a.FKind == b.FKind && a.FData == b.FData && same_class &&
           std::memcmp(a.FCode, b.FCode, sizeof(a.FCode)) == 0;
  }
  friend bool operator==(const Event& a, std::nullptr_t) { return !a; }

  // The same code whatever object it is bound to: the same method (of one class), the
  // same function, or copies of one functor. Setters that notify only when the code
  // differs ask this, so rebinding a method to another object counts as no change.
  friend bool SameCode(const Event& a, const Event& b) {
    const bool same_class =
        a.FClass == b.FClass || (a.FClass != nullptr && b.FClass != nullptr && *a.FClass == *b.FClass);
    return a.FKind == b.FKind && same_class && std::memcmp(a.FCode, b.FCode, sizeof(a.FCode)) == 0;
  }

 private:
  enum Kind { kEmpty, kMethod, kFunction, kFunctor };

  template <class C, class M>
  void SetMethodIdentity(C* self, M Method) {
    FKind = kMethod;
    FData = static_cast<const void*>(self);
    FClass = &typeid(C);
    if constexpr (std::is_base_of_v<TObject, std::remove_cv_t<C>>)
      FObject = const_cast<TObject*>(static_cast<const TObject*>(self));
    static_assert(sizeof(Method) <= sizeof(FCode));
    std::memcpy(FCode, &Method, sizeof(Method));
  }

  std::function<R(Args...)> FFunc;
  Kind FKind = kEmpty;
  const void* FData = nullptr;
  const std::type_info* FClass = nullptr;
  TObject* FObject = nullptr;
  // The method pointer, function pointer or functor id, bytewise; unused bytes stay zero.
  unsigned char FCode[2 * sizeof(void*)] = {};
};

// The common "something happened to Sender" handler.
using TNotifyEvent = Event<void(TObject* Sender)>;

}  // namespace rtl
