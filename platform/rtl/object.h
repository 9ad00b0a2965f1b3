#pragma once
// The root of the object model. Construction and destruction are two-step so that
// "constructors" and "destructors" reach overrides: rtl::Create<T>(...) runs the C++
// constructor and then the virtual Construct(); rtl::Free(p) runs the virtual Destroy()
// and then deletes. C++ constructors and destructors never see the most derived class.

#include <memory>
#include <typeinfo>
#include <utility>

#include "platform/rtl/types.h"

namespace rtl {

class TObject;

// What a class reference carries: its name and its parent, so ancestry can be walked.
class TClass {
 public:
  constexpr TClass(const char16_t* name, const TClass* parent) : FName(name), FParent(parent) {}
  String ClassName() const { return FName; }
  const TClass* ClassParent() const { return FParent; }
  bool InheritsFrom(const TClass* ancestor) const;

 private:
  const char16_t* FName;
  const TClass* FParent;
};

// The demangled name of a C++ type without its namespaces ("rtl::TList" gives "TList").
String ClassNameOf(const std::type_info& type);

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TClass* StaticClass();
  // The class reference of the most derived class that declares one with RTL_CLASS.
  virtual const TClass* ClassType() const { return StaticClass(); }
  // The name of the most derived class, declared or not.
  String ClassName() const { return ClassNameOf(typeid(*this)); }
  bool InheritsFrom(const TClass* ancestor) const { return ClassType()->InheritsFrom(ancestor); }

  // The overridable half of construction, run right after the C++ constructor.
  virtual void Construct() {}
  // Runs once the object is fully constructed.
  virtual void AfterConstruction() {}
  // Runs before Destroy; may refuse destruction by raising.
  virtual void BeforeDestruction() {}
  // The overridable half of destruction, run right before the C++ destructor.
  virtual void Destroy() {}
};

// Declares the class reference of a TObject descendant: put it first in the class body.
#define RTL_CLASS(Self, Base)                                                   \
 public:                                                                        \
  static const ::rtl::TClass* StaticClass() {                                   \
    static const ::rtl::TClass cls(u"" #Self, Base::StaticClass());             \
    return &cls;                                                                \
  }                                                                             \
  const ::rtl::TClass* ClassType() const override { return StaticClass(); }     \
                                                                                \
 private:

template <class T, class... Args>
T* Create(Args&&... args) {
  T* obj = new T(std::forward<Args>(args)...);
  try {
    obj->Construct();
  } catch (...) {
    // A failed constructor destroys the partly built object, as the original's does.
    obj->Destroy();
    delete obj;
    throw;
  }
  obj->AfterConstruction();
  return obj;
}

inline void Free(TObject* obj) {
  if (obj == nullptr) return;
  obj->BeforeDestruction();
  obj->Destroy();
  delete obj;
}

template <class T>
void FreeAndNil(T*& obj) {
  T* p = obj;
  obj = nullptr;
  Free(p);
}

struct FreeDeleter {
  void operator()(TObject* obj) const { Free(obj); }
};

// The single owner of an object that must be freed through Free().
template <class T>
using Owned = std::unique_ptr<T, FreeDeleter>;

template <class T, class... Args>
Owned<T> MakeOwned(Args&&... args) {
  return Owned<T>(Create<T>(std::forward<Args>(args)...));
}

}  // namespace rtl
