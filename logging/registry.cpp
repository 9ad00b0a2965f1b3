/*
 * Maps class names to classes, one list per kind, and makes configured objects from them. The
 * Register functions for interfaces go through RegisterIn, which checks the class before storing
 * it; the matching Find functions go through FindIn, which looks the name up, makes a bare
 * instance, casts it to the interface and runs Init. Rendered classes are only stored and handed
 * back. Registration creates the shared store on demand, while a lookup leaves it absent and finds
 * nothing.
 */
#include "logging/registry.h"

#include <memory>
#include <vector>

#include "logging/level.h"
#include "logging/logger.h"
#include "platform/rtl/strings.h"

namespace logging {

namespace {

// A list of class names with the class each one stands for, in order of registration.
template <class TClassRef>
struct TNameRegistry {
  // Parallel lists: the class at an index belongs to the name at that index, so both must grow
  // together.
  std::vector<String> Names;
  std::vector<TClassRef> Classes;

  TClassRef Lookup(const String& ClassName) const {
    for (size_t I = 0; I < Names.size(); ++I)
      if (rtl::SameText(Names[I], ClassName)) return Classes[I];
    return nullptr;
  }

  void Put(const String& ClassName, TClassRef AClass) {
    for (size_t I = 0; I < Names.size(); ++I)
      if (rtl::SameText(Names[I], ClassName)) {
        // The entry keeps its position and its first spelling; only the class changes.
        Classes[I] = AClass;
        return;
      }
    Names.push_back(ClassName);
    Classes.push_back(AClass);
  }
};

using TClassRegistry = TNameRegistry<const TLogClass*>;

struct TRegistries {
  TClassRegistry LoggerFactories;
  TClassRegistry ErrorHandlers;
  TClassRegistry Layouts;
  TClassRegistry Filters;
  TClassRegistry Appenders;
  TClassRegistry Renderers;
  TNameRegistry<const rtl::TClass*> RenderedClasses;
};

// Made at the framework's start; registering before it (a program adding its own classes
// early) makes it then.
std::unique_ptr<TRegistries> Registries;

TRegistries& TheRegistries() {
  if (!Registries) Registries = std::make_unique<TRegistries>();
  return *Registries;
}

void ReportClassNotFound(const String& ClassName) {
  // The internal logger exists for the framework's whole life; a lookup outside it has
  // nobody to tell.
  if (LogLog != nullptr) LogLog->Error(u"Couldn't find class " + ClassName);
}

// Registry is a pointer to member, so one body serves all six lists of TLogClass.
template <class I>
void RegisterIn(TClassRegistry TRegistries::*Registry, const TLogClass* AClass, const char16_t* InterfaceName) {
  // Checked before the store is touched, so a refused class neither adds an entry nor replaces
  // one.
  if (!AClass->Implements<I>()) throw ELogException(AClass->ClassName() + u" doesn't implement " + InterfaceName);
  (TheRegistries().*Registry).Put(AClass->ClassName(), AClass);
}

template <class I>
rtl::RefPtr<I> FindIn(TClassRegistry TRegistries::*Registry, const String& ClassName) {
  if (ClassName.empty()) return nullptr;
  const TLogClass* AClass = Registries ? ((*Registries).*Registry).Lookup(ClassName) : nullptr;
  if (AClass == nullptr) {
    ReportClassNotFound(ClassName);
    return nullptr;
  }
  rtl::TObject* Instance = AClass->NewInstance();
  // The name is registered, but Of left the class without a maker because it is abstract or has no
  // default constructor. The report reads the same as for an unknown name.
  if (Instance == nullptr) {
    ReportClassNotFound(ClassName);
    return nullptr;
  }
  I* Intf = dynamic_cast<I*>(Instance);
  if (Intf == nullptr) {
    // Registration checked the interface; only a class registered behind its back lands here.
    rtl::Free(Instance);
    return nullptr;
  }
  // The reference taken here is the only one, so an Init that raises frees the instance
  // on the way out.
  rtl::RefPtr<I> Result(Intf);
  Result->Init();
  return Result;
}

}  // namespace

void RegisterLoggerFactory(const TLogClass* AClass) {
  RegisterIn<ILogLoggerFactory>(&TRegistries::LoggerFactories, AClass, u"ILogLoggerFactory");
}

void RegisterErrorHandler(const TLogClass* AClass) {
  RegisterIn<ILogErrorHandler>(&TRegistries::ErrorHandlers, AClass, u"ILogErrorHandler");
}

void RegisterLayout(const TLogClass* AClass) { RegisterIn<ILogLayout>(&TRegistries::Layouts, AClass, u"ILogLayout"); }

void RegisterFilter(const TLogClass* AClass) { RegisterIn<ILogFilter>(&TRegistries::Filters, AClass, u"ILogFilter"); }

void RegisterAppender(const TLogClass* AClass) {
  RegisterIn<ILogAppender>(&TRegistries::Appenders, AClass, u"ILogAppender");
}

void RegisterRenderer(const TLogClass* AClass) {
  RegisterIn<ILogRenderer>(&TRegistries::Renderers, AClass, u"ILogRenderer");
}

// No interface is required here, since the class is never instantiated by this registry, only
// returned.
void RegisterRenderedClass(const rtl::TClass* AClass) {
  TheRegistries().RenderedClasses.Put(AClass->ClassName(), AClass);
}

rtl::RefPtr<ILogLoggerFactory> FindLoggerFactory(const String& ClassName) {
  return FindIn<ILogLoggerFactory>(&TRegistries::LoggerFactories, ClassName);
}

rtl::RefPtr<ILogErrorHandler> FindErrorHandler(const String& ClassName) {
  return FindIn<ILogErrorHandler>(&TRegistries::ErrorHandlers, ClassName);
}

rtl::RefPtr<ILogLayout> FindLayout(const String& ClassName) {
  return FindIn<ILogLayout>(&TRegistries::Layouts, ClassName);
}

rtl::RefPtr<ILogFilter> FindFilter(const String& ClassName) {
  return FindIn<ILogFilter>(&TRegistries::Filters, ClassName);
}

rtl::RefPtr<ILogAppender> FindAppender(const String& ClassName) {
  return FindIn<ILogAppender>(&TRegistries::Appenders, ClassName);
}

rtl::RefPtr<ILogRenderer> FindRenderer(const String& ClassName) {
  return FindIn<ILogRenderer>(&TRegistries::Renderers, ClassName);
}

const rtl::TClass* FindRenderedClass(const String& ClassName) {
  if (ClassName.empty()) return nullptr;
  const rtl::TClass* AClass = Registries ? Registries->RenderedClasses.Lookup(ClassName) : nullptr;
  if (AClass == nullptr) ReportClassNotFound(ClassName);
  return AClass;
}

// Classes a program registered earlier survive this, except where a built-in class has the same
// name: an early layout called "tlogsimplelayout" would have its entry taken over by
// TLogSimpleLayout.
void InitializeLogRegistries() {
  TheRegistries();
  RegisterBuiltInLogClasses();
}

// Frees only the lists. The TLogClass objects they point to are statics inside Of and stay valid;
// a later registration would start a new, empty store.
void FinalizeLogRegistries() { Registries.reset(); }

}  // namespace logging
