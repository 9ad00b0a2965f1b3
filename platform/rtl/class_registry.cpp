/*
 * Keeps a process-wide list of classes that can be found by name, and measures how far a class is
 * from an ancestor. Registration, removal and look-up each take the registry's lock, while the
 * distance functions walk the parent chain and never touch the registry. The list holds plain
 * pointers, so a class must outlive its registration.
 */
#include "platform/rtl/class_registry.h"

#include <mutex>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace rtl {

namespace {

struct TClassRegistry {
  std::mutex Lock;
  std::vector<const TClass*> Classes;
};

// Made on first use and never destroyed, so registrations and look-ups need no unit
// ordering and nothing runs at exit.
TClassRegistry& Registry() {
  static TClassRegistry* registry = new TClassRegistry;
  return *registry;
}

// Takes no lock itself: the caller must hold Registry().Lock, which is not recursive.
const TClass* Lookup(const std::vector<const TClass*>& classes, const String& name) {
  for (const TClass* c : classes)
    if (SameText(c->ClassName(), name)) return c;
  return nullptr;
}

}  // namespace

void RegisterClass(const TClass* AClass) {
  if (AClass == nullptr) return;
  TClassRegistry& r = Registry();
  std::lock_guard lock(r.Lock);
  // Check and insertion share one lock, so two threads cannot both add the same name. Registering
  // the same class again is harmless; a different class with a matching name throws.
  if (const TClass* existing = Lookup(r.Classes, AClass->ClassName()); existing != nullptr) {
    if (existing == AClass) return;
    throw EFilerError(u"A class named " + AClass->ClassName() + u" already exists");
  }
  r.Classes.push_back(AClass);
}

void RegisterClasses(std::initializer_list<const TClass*> AClasses) {
  // The lock is taken per class, so when one throws, those before it stay registered.
  for (const TClass* c : AClasses) RegisterClass(c);
}

void UnRegisterClass(const TClass* AClass) {
  TClassRegistry& r = Registry();
  std::lock_guard lock(r.Lock);
  std::erase(r.Classes, AClass);
}

void UnRegisterClasses(std::initializer_list<const TClass*> AClasses) {
  for (const TClass* c : AClasses) UnRegisterClass(c);
}

const TClass* GetClass(const String& AClassName) {
  TClassRegistry& r = Registry();
  std::lock_guard lock(r.Lock);
  return Lookup(r.Classes, AClassName);
}

const TClass* FindClass(const String& ClassName) {
  const TClass* c = GetClass(ClassName);
  if (c == nullptr) throw EClassNotFound(u"Class '" + ClassName + u"' is not registered");
  return c;
}

Integer ClassDistance(const TClass* AClass, const String& AClassName) {
  Integer distance = 0;
  // The class itself is at distance 0 and its parent at 1; MaxInt means no match, also for a null
  // AClass.
  for (const TClass* c = AClass; c != nullptr; c = c->ClassParent(), ++distance)
    if (SameText(c->ClassName(), AClassName)) return distance;
  return MaxInt;
}

Integer ClassDistance(const TClass* AClass, const TClass* AAncestor) {
  Integer distance = 0;
  for (const TClass* c = AClass; c != nullptr; c = c->ClassParent(), ++distance)
    if (c == AAncestor) return distance;
  return MaxInt;
}

}  // namespace rtl
