/*
 * Keeps a process-wide list of type descriptors, searchable by name or by class, and builds the
 * descriptors for bool, TDateTime and TGUID. Each of these is built once in a function-local
 * static and goes through Remember to RegisterType, which adds it under the lock. Field lookup
 * uses AllFields, which climbs the parent classes and asks the same list for each one's
 * descriptor, so only registered ancestors add fields.
 */
#include "platform/rtl/type_info.h"

#include <mutex>

#include "platform/rtl/strings.h"

namespace rtl {

namespace {

struct TTypeRegistry {
  std::mutex Lock;
  std::vector<const TTypeInfo*> Types;
};

// Made on first use and never destroyed: descriptors live as long as the process.
TTypeRegistry& TypeRegistry() {
  static TTypeRegistry* registry = new TTypeRegistry;
  return *registry;
}

// Takes no lock itself: callers already hold Lock, and std::mutex cannot be locked twice by one
// thread.
const TTypeInfo* LookupName(const std::vector<const TTypeInfo*>& types, const String& name) {
  for (const TTypeInfo* t : types)
    if (SameText(t->Name, name)) return t;
  return nullptr;
}

}  // namespace

void* TFieldInfo::CheckedAddress(void* Instance, const std::type_info& Requested) const {
  // Get and Set cast the untyped address to the requested type, so the match must be exact: asking
  // for Integer on a Word field throws rather than converting.
  if (StorageType == nullptr || *StorageType != Requested) throw EInvalidCast(u"Invalid type for field " + Name);
  return Address(Instance);
}

const TFieldInfo* TTypeInfo::FindField(const String& FieldName) const {
  for (const TFieldInfo* f : AllFields())
    if (f->Name == FieldName) return f;
  return nullptr;
}

std::vector<const TFieldInfo*> TTypeInfo::AllFields() const {
  std::vector<const TFieldInfo*> result;
  // The pointers refer into the descriptor's own Fields vector, which must not change while they
  // are in use.
  for (const TFieldInfo& f : Fields) result.push_back(&f);
  if (Kind != tkClass || ClassType == nullptr) return result;
  // FindClassType takes the registry lock at each step, so this must not run with that lock held.
  for (const TClass* c = ClassType->ClassParent(); c != nullptr; c = c->ClassParent())
    if (const TTypeInfo* parent = FindClassType(c); parent != nullptr)
      for (const TFieldInfo& f : parent->Fields) result.push_back(&f);
  return result;
}

void RegisterType(const TTypeInfo* Info) {
  if (Info == nullptr) return;
  TTypeRegistry& r = TypeRegistry();
  std::lock_guard lock(r.Lock);
  // Lookup and insertion share one lock, so two threads cannot both add a name. Names differing
  // only in ASCII case count as the same.
  if (LookupName(r.Types, Info->Name) == nullptr) r.Types.push_back(Info);
}

const TTypeInfo* FindType(const String& QualifiedName) {
  TTypeRegistry& r = TypeRegistry();
  std::lock_guard lock(r.Lock);
  return LookupName(r.Types, QualifiedName);
}

const TTypeInfo* FindClassType(const TClass* AClass) {
  if (AClass == nullptr) return nullptr;
  TTypeRegistry& r = TypeRegistry();
  std::lock_guard lock(r.Lock);
  for (const TTypeInfo* t : r.Types)
    if (t->Kind == tkClass && t->ClassType == AClass) return t;
  return nullptr;
}

const TTypeInfo* BooleanTypeInfo() {
  static const TTypeInfo* info = [] {
    auto* t = new TTypeInfo;
    t->Name = u"Boolean";
    t->Kind = tkEnumeration;
    t->Size = sizeof(bool);
    t->OrdType = otUByte;
    t->IsUnsigned = true;
    t->MinValue = 0;
    t->MaxValue = 1;
    t->Clear = &detail::ClearValue<bool>;
    return detail::Remember(t);
  }();
  return info;
}

const TTypeInfo* DateTimeTypeInfo() {
  static const TTypeInfo* info = [] {
    auto* t = new TTypeInfo;
    t->Name = u"TDateTime";
    t->Kind = tkFloat;
    t->Size = sizeof(TDateTime);
    t->FloatType = ftDouble;
    t->Clear = &detail::ClearValue<TDateTime>;
    return detail::Remember(t);
  }();
  return info;
}

const TTypeInfo* GUIDTypeInfo() {
  static const TTypeInfo* info = [] {
    auto* t = new TTypeInfo;
    t->Name = u"TGUID";
    t->Kind = tkRecord;
    t->Size = sizeof(TGUID);
    t->Clear = &detail::ClearValue<TGUID>;
    // The TypeInfoOf calls register the field types first, each taking and releasing the lock,
    // before TGUID itself is registered.
    t->Fields = {detail::MakeFieldOf<&TGUID::D1>(u"D1", TypeInfoOf<Cardinal>(), std::nullopt),
                 detail::MakeFieldOf<&TGUID::D2>(u"D2", TypeInfoOf<Word>(), std::nullopt),
                 detail::MakeFieldOf<&TGUID::D3>(u"D3", TypeInfoOf<Word>(), std::nullopt),
                 detail::MakeFieldOf<&TGUID::D4>(u"D4", TypeInfoOf<Byte[8]>(), std::nullopt)};
    return detail::Remember(t);
  }();
  return info;
}

namespace detail {

// Info is returned even if its name was taken, in which case FindType still gives the earlier
// descriptor.
const TTypeInfo* Remember(TTypeInfo* Info) {
  RegisterType(Info);
  return Info;
}

}  // namespace detail

}  // namespace rtl
