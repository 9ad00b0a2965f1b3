#pragma once
// The root of the object model. Construction and destruction are two-step so that
// "constructors" and "destructors" reach overrides: rtl::Create<T>(...) runs the C++
// constructor and then the virtual Construct(); rtl::Free(p) runs the virtual Destroy()
// and then deletes. C++ constructors and destructors never see the most derived class.

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/rtl/types.h"

namespace rtl {

class TObject;
class TComponent;
class TCollection;
class TCollectionItem;
class TClassOps;

// How a class reference makes instances; a null entry means the class cannot be made
// that way (abstract, or no public constructor of that shape). RTL_CLASS fills them.
struct TClassFactories {
  TObject* (*NewObject)() = nullptr;
  TComponent* (*NewComponent)(TComponent* AOwner) = nullptr;
  TCollectionItem* (*NewCollectionItem)(TCollection* ACollection) = nullptr;
};

// What a class reference carries: its name, its parent, so ancestry can be walked, and
// the factories that stand in for a virtual constructor called through the reference.
class TClass {
 public:
  constexpr TClass(const char16_t* name, const TClass* parent, TClassFactories factories = {},
                   const TClassOps* ops = nullptr)
      : FName(name), FParent(parent), FFactories(factories), FOps(ops) {}
  String ClassName() const { return FName; }
  const TClass* ClassParent() const { return FParent; }
  bool InheritsFrom(const TClass* ancestor) const;

  // Whether Create() can make an instance (a default constructor or a component one).
  bool CanCreate() const { return FFactories.NewObject != nullptr; }
  // A new instance made with the default constructor, or as a component without owner;
  // raises EAbstractError when the class has neither.
  TObject* Create() const;
  // A new component of this class owned by AOwner; raises EAbstractError when the class
  // is not a component class with a public (TComponent*) constructor.
  TComponent* CreateComponent(TComponent* AOwner) const;
  // A new collection item of this class inserted into ACollection; raises EAbstractError
  // when the class has no public (TCollection*) constructor.
  TCollectionItem* CreateCollectionItem(TCollection* ACollection) const;
  const TClassFactories& Factories() const { return FFactories; }
  // The class-level operations this class declares itself (platform/rtl/class_ops.h);
  // nullptr when it inherits them.
  const TClassOps* OwnClassOps() const { return FOps; }

 private:
  [[noreturn]] void CannotCreate() const;

  const char16_t* FName;
  const TClass* FParent;
  TClassFactories FFactories;
  const TClassOps* FOps;
};

// The demangled name of a C++ type without its namespaces ("rtl::TList" gives "TList").
String ClassNameOf(const std::type_info& type);

// The root of the library's classes: made by rtl::Create, freed by rtl::Free, with its class's name
// and type at run time.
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
// The reference gets a factory for each public constructor shape the class has: default,
// (TComponent* AOwner) for components, (TCollection*) for collection items.
#define RTL_CLASS(Self, Base)                                                                           \
 public:                                                                                                \
  static const ::rtl::TClass* StaticClass() {                                                           \
    static const ::rtl::TClass cls(u"" #Self, Base::StaticClass(), ::rtl::detail::FactoriesOf<Self>()); \
    return &cls;                                                                                        \
  }                                                                                                     \
  const ::rtl::TClass* ClassType() const override { return StaticClass(); }                             \
                                                                                                        \
 private:

template <class T, class... Args>
T* Create(Args&&... args) {
  T* obj = new T(std::forward<Args>(args)...);
  // Called through the root, so classes may keep their overrides protected.
  TObject* base = obj;
  try {
    base->Construct();
  } catch (...) {
    // A failed constructor destroys the partly built object, so nothing half-made survives.
    base->Destroy();
    delete base;
    throw;
  }
  base->AfterConstruction();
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

namespace detail {

template <class T>
constexpr TClassFactories FactoriesOf() {
  TClassFactories f;
  if constexpr (!std::is_abstract_v<T>) {
    constexpr bool is_component = std::is_constructible_v<T, TComponent*> && std::is_convertible_v<T*, TComponent*>;
    if constexpr (std::is_default_constructible_v<T>)
      f.NewObject = []() -> TObject* { return Create<T>(); };
    else if constexpr (is_component)
      f.NewObject = []() -> TObject* { return Create<T>(static_cast<TComponent*>(nullptr)); };
    if constexpr (is_component) f.NewComponent = [](TComponent* AOwner) -> TComponent* { return Create<T>(AOwner); };
    if constexpr (std::is_constructible_v<T, TCollection*> && std::is_convertible_v<T*, TCollectionItem*>)
      f.NewCollectionItem = [](TCollection* ACollection) -> TCollectionItem* { return Create<T>(ACollection); };
  }
  return f;
}

}  // namespace detail

// The deleter of rtl::Owned: frees the object with rtl::Free.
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
