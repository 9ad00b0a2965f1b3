/*
 * Walks class references to test ancestry, makes instances through the factory pointers a class
 * reference carries, and turns C++ run-time type information into printable class names. A missing
 * factory ends in an EAbstractError that names the class.
 */
#include "platform/rtl/object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace rtl {

// A class counts as its own ancestor, and a null ancestor gives false.
bool TClass::InheritsFrom(const TClass* ancestor) const {
  for (const TClass* c = this; c != nullptr; c = c->FParent)
    if (c == ancestor) return true;
  return false;
}

TObject* TClass::Create() const {
  if (FFactories.NewObject == nullptr) CannotCreate();
  return FFactories.NewObject();
}

TComponent* TClass::CreateComponent(TComponent* AOwner) const {
  if (FFactories.NewComponent == nullptr) CannotCreate();
  return FFactories.NewComponent(AOwner);
}

TCollectionItem* TClass::CreateCollectionItem(TCollection* ACollection) const {
  if (FFactories.NewCollectionItem == nullptr) CannotCreate();
  return FFactories.NewCollectionItem(ACollection);
}

void TClass::CannotCreate() const { throw EAbstractError(u"Cannot create an instance of " + ClassName()); }

const TClass* TObject::StaticClass() {
  static const TClass cls(u"TObject", nullptr, detail::FactoriesOf<TObject>());
  return &cls;
}

String ClassNameOf(const std::type_info& type) {
  int status = 0;
  // The demangled text is allocated with malloc, so it is copied into name before being freed.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
  std::free(demangled);
  // Template arguments are not part of the class name the system prints.
  if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
  // "a::B<c::D>" gives "B"; with the arguments still there, the last "::" would leave "D>".
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return Utf8ToString(name);
}

}  // namespace rtl
