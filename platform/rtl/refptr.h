#pragma once
// Intrusive reference counting. RefPtr<T> works for any T with _AddRef/_Release: counted
// objects (TInterfacedObject and descendants) and interfaces (abstract classes deriving
// from IInterface). An object the count frees is freed with rtl::Free, so Destroy runs.

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/object.h"

namespace rtl {

// Counted objects. Construction holds the count at 1 so that handing `this` to a RefPtr
// inside Construct() cannot free the object half-built; AfterConstruction drops it to 0
// and the first RefPtr takes it to 1. Freeing an object that is still referenced is
// refused with EInvalidPointer.
class TInterfacedObject : public TObject, public virtual IInterface {
  RTL_CLASS(TInterfacedObject, TObject)
 public:
  TInterfacedObject() = default;

  HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
  Integer _AddRef() override;
  Integer _Release() override;
  Integer RefCount() const { return FRefCount.load(); }

  void AfterConstruction() override;
  void BeforeDestruction() override;

 protected:
  std::atomic<Integer> FRefCount{1};
};

// Implementations that answer interfaces but are not reference counted: their lifetime
// belongs to an owner, and _AddRef/_Release answer -1.
class TNoRefCountObject : public TObject, public virtual IInterface {
  RTL_CLASS(TNoRefCountObject, TObject)
 public:
  HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }
};

template <class T>
class RefPtr {
 public:
  using element_type = T;

  RefPtr() noexcept = default;
  RefPtr(std::nullptr_t) noexcept {}
  // Taking a raw pointer adds a reference, as assigning an object to an interface does.
  RefPtr(T* p) : FPtr(p) {
    if (FPtr != nullptr) FPtr->_AddRef();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.FPtr) {}
  RefPtr(RefPtr&& other) noexcept : FPtr(std::exchange(other.FPtr, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> RefPtr(const RefPtr<U>& other) : RefPtr(static_cast<T*>(other.get())) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> RefPtr(RefPtr<U>&& other)
  noexcept : FPtr(other.Detach()) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(const RefPtr& other) {
    RefPtr(other).swap(*this);
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    RefPtr(std::move(other)).swap(*this);
    return *this;
  }
  RefPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // Wraps a pointer whose reference the caller already holds, without adding another.
  static RefPtr Adopt(T* p) noexcept {
    RefPtr result;
    result.FPtr = p;
    return result;
  }
  // Gives up the reference without releasing it; the caller now holds it.
  T* Detach() noexcept { return std::exchange(FPtr, nullptr); }

  void reset() {
    if (T* p = std::exchange(FPtr, nullptr); p != nullptr) p->_Release();
  }
  void reset(T* p) { RefPtr(p).swap(*this); }
  void swap(RefPtr& other) noexcept { std::swap(FPtr, other.FPtr); }

  T* get() const noexcept { return FPtr; }
  T* operator->() const noexcept { return FPtr; }
  T& operator*() const noexcept { return *FPtr; }
  explicit operator bool() const noexcept { return FPtr != nullptr; }

  template <class U>
  friend bool operator==(const RefPtr& a, const RefPtr<U>& b) noexcept {
    return a.get() == b.get();
  }
  friend bool operator==(const RefPtr& a, std::nullptr_t) noexcept { return a.FPtr == nullptr; }
  friend bool operator==(const RefPtr& a, const T* b) noexcept { return a.FPtr == b; }

 private:
  T* FPtr = nullptr;
};

}  // namespace rtl
