#pragma once
// The class registries: the framework's configurable classes found, and made, by name.
// A configuration file names appenders, layouts, filters, error handlers, logger
// factories and renderers by class name; each kind has its own process-wide registry,
// filled with the built-in classes at start-up and freed at finalization. Names compare
// without regard to case.
//
// An object made by name starts from its Init alone: the C++ constructor runs with no
// arguments, so only the defaults written in the class body hold, then Init runs once.
// None of the class's own constructors (Construct and the constructors that take
// arguments) runs, which is what a configuration must build on: an appender without a
// layout, a filter with nothing to match, until options say otherwise.

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "logging/interfaces.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/types.h"

namespace logging {

// A class refused by a registry.
class ELogException : public rtl::Exception {
 public:
  using Exception::Exception;
};

// What a registry keeps of a class: its name, the framework interfaces it implements and
// a maker of bare instances. One per class, made by TLogClass::Of<T>().
class TLogClass {
 public:
  template <class T>
  static const TLogClass* Of();

  const String& ClassName() const { return FName; }
  // Whether the class implements the interface I.
  template <class I>
  bool Implements() const {
    return FImplements(typeid(I));
  }
  // A new instance from the class's default C++ constructor alone (its reference count
  // already released, as after any construction); neither Construct nor Init has run.
  // Null for a class that cannot be made that way.
  rtl::TObject* NewInstance() const { return FNewInstance != nullptr ? FNewInstance() : nullptr; }

 private:
  TLogClass(String Name, bool (*Implements)(const std::type_info&), rtl::TObject* (*NewInstance)())
      : FName(std::move(Name)), FImplements(Implements), FNewInstance(NewInstance) {}

  String FName;
  bool (*FImplements)(const std::type_info&);
  rtl::TObject* (*FNewInstance)();
};

// Registration. A class that does not implement the registry's interface is refused with
// ELogException "<class> doesn't implement <interface>"; a class registered under a
// name already present takes the place of the one there.
void RegisterLoggerFactory(const TLogClass* AClass);
void RegisterErrorHandler(const TLogClass* AClass);
void RegisterLayout(const TLogClass* AClass);
void RegisterFilter(const TLogClass* AClass);
void RegisterAppender(const TLogClass* AClass);
// No renderer is built in; a program with its own renderers registers them here, and the
// classes they render, so that "logging.renderer." keys can name both.
void RegisterRenderer(const TLogClass* AClass);
void RegisterRenderedClass(const rtl::TClass* AClass);

// Creation by name: a new instance with Init run once, or null. An empty name gives null
// quietly; a name not registered is reported through the internal logger at level error.
rtl::RefPtr<ILogLoggerFactory> FindLoggerFactory(const String& ClassName);
rtl::RefPtr<ILogErrorHandler> FindErrorHandler(const String& ClassName);
rtl::RefPtr<ILogLayout> FindLayout(const String& ClassName);
rtl::RefPtr<ILogFilter> FindFilter(const String& ClassName);
rtl::RefPtr<ILogAppender> FindAppender(const String& ClassName);
rtl::RefPtr<ILogRenderer> FindRenderer(const String& ClassName);
// The registered class of that name, or null (reported as above).
const rtl::TClass* FindRenderedClass(const String& ClassName);

// Creates the registries and registers every built-in class; frees them. Run by the
// framework's initialization and finalization.
void InitializeLogRegistries();
void FinalizeLogRegistries();
// The built-in classes, in the order a listing of each registry shows them: the logger
// factory; error handlers, layouts, filters and appenders, each kind by name.
void RegisterBuiltInLogClasses();

namespace detail {

template <class T>
bool ImplementsOf(const std::type_info& I) {
  if (I == typeid(ILogDynamicCreate)) return std::is_base_of_v<ILogDynamicCreate, T>;
  if (I == typeid(ILogOptionHandler)) return std::is_base_of_v<ILogOptionHandler, T>;
  if (I == typeid(ILogLoggerFactory)) return std::is_base_of_v<ILogLoggerFactory, T>;
  if (I == typeid(ILogErrorHandler)) return std::is_base_of_v<ILogErrorHandler, T>;
  if (I == typeid(ILogLayout)) return std::is_base_of_v<ILogLayout, T>;
  if (I == typeid(ILogFilter)) return std::is_base_of_v<ILogFilter, T>;
  if (I == typeid(ILogAppender)) return std::is_base_of_v<ILogAppender, T>;
  if (I == typeid(ILogRenderer)) return std::is_base_of_v<ILogRenderer, T>;
  return false;
}

template <class T>
rtl::TObject* NewBareInstance() {
  T* Instance = new T();
  // Construction ends as for any object (a counted one drops its construction reference
  // here), but without Construct: the class's own constructor is not what made it.
  static_cast<rtl::TObject*>(Instance)->AfterConstruction();
  return Instance;
}

}  // namespace detail

template <class T>
const TLogClass* TLogClass::Of() {
  static_assert(std::is_base_of_v<rtl::TObject, T>, "registered classes are objects");
  rtl::TObject* (*Maker)() = nullptr;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) Maker = &detail::NewBareInstance<T>;
  static const TLogClass Class(rtl::ClassNameOf(typeid(T)), &detail::ImplementsOf<T>, Maker);
  return &Class;
}

}  // namespace logging
