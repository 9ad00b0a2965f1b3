#pragma once
// The process-wide registry of classes that can be found, and made, by name: streaming
// and settings name a class in text and get its class reference back. Names compare
// case-insensitively (ASCII letters only).

#include <initializer_list>

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace rtl {

// Registering the same class again does nothing; a different class under a name already
// registered raises EFilerError "A class named X already exists".
void RegisterClass(const TClass* AClass);
void RegisterClasses(std::initializer_list<const TClass*> AClasses);
// Removes the class, if registered.
void UnRegisterClass(const TClass* AClass);
void UnRegisterClasses(std::initializer_list<const TClass*> AClasses);

// The registered class of that name, or nullptr.
const TClass* GetClass(const String& AClassName);
// The registered class of that name; raises EClassNotFound "Class 'X' is not registered".
const TClass* FindClass(const String& ClassName);

// Steps from AClass up its parents to the class named AClassName: 0 for the class itself,
// 1 for its parent and so on; MaxInt when no class in the chain has that name.
Integer ClassDistance(const TClass* AClass, const String& AClassName);
// The same, up to a class reference.
Integer ClassDistance(const TClass* AClass, const TClass* AAncestor);

}  // namespace rtl
