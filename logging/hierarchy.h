#pragma once
// The logger repository: owns its loggers and its root, its renderers and listeners, and
// holds the threshold below which nothing is logged.

#include <unordered_map>
#include <utility>
#include <vector>

#include "logging/interfaces.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/string_list.h"
#include "platform/sys/sync.h"

namespace logging {

class TLogHierarchy : public rtl::TObject {
  RTL_CLASS(TLogHierarchy, rtl::TObject)
 public:
  // Takes the root (the hierarchy holds it from now on) and sets its hierarchy.
  explicit TLogHierarchy(const rtl::RefPtr<TLogRoot>& Root);
  // Shuts the appenders down, frees the loggers, then the root.
  void Destroy() override;

  // The logger of that name, made by Factory (the default one when null) with its missing
  // ancestors on first use. Names compare without regard to case.
  TLogLogger* GetLogger(const String& Name, ILogLoggerFactory* Factory = nullptr);
  // The logger of that name, or null.
  TLogLogger* Exists(const String& Name);
  // Appends every listed logger's name (the root is not listed), in order of creation.
  void GetCurrentLoggers(rtl::TStrings* List);
  TLogLogger* Root() const { return FRoot.get(); }

  void AddHierarchyEventListener(const rtl::RefPtr<ILogHierarchyEventListener>& Listener);
  void RemoveHierarchyEventListener(const rtl::RefPtr<ILogHierarchyEventListener>& Listener);
  void FireAppenderEvent(bool Adding, TLogLogger* Logger, const rtl::RefPtr<ILogAppender>& Appender);

  // Replaces the renderer of a class already present.
  void AddRenderer(const rtl::TClass* RenderedClass, const rtl::RefPtr<ILogRenderer>& Renderer);
  // The renderer of the class or of its nearest ancestor below TObject, else null.
  rtl::RefPtr<ILogRenderer> GetRenderer(const rtl::TClass* RenderedClass);

  // True when LevelValue is below the threshold.
  bool IsDisabled(Integer LevelValue) const { return LevelValue < FThreshold->Level(); }
  TLogLevel* Threshold() const { return FThreshold; }
  // Null is ignored.
  void SetThreshold(TLogLevel* Value);
  // Lower-cased and looked up; an unknown name is reported and leaves the threshold.
  void SetThreshold(const String& Name);

  // Root at debug, threshold "all", appenders shut down, loggers inherit and are additive,
  // renderers forgotten. Loggers stay, with their names and parents.
  void ResetConfiguration();
  // Closes and removes every appender of the root and of each logger.
  void Shutdown();
  // Frees every listed logger.
  void Clear();
  // Once per hierarchy: warns through the internal logger that Logger has no appenders.
  void EmitNoAppenderWarning(TLogLogger* Logger);

 private:
  TLogLogger* FindLogger(const String& Name) const;

  bool FEmittedNoAppenderWarning = false;
  std::vector<rtl::RefPtr<ILogHierarchyEventListener>> FListeners;
  // In order of creation; the index finds a logger by its lower-cased name.
  std::vector<rtl::RefPtr<TLogLogger>> FLoggers;
  std::unordered_map<String, TLogLogger*> FLoggerIndex;
  std::vector<std::pair<const rtl::TClass*, rtl::RefPtr<ILogRenderer>>> FRenderers;
  rtl::RefPtr<TLogRoot> FRoot;
  TLogLevel* FThreshold;
  sys::TCriticalSection FCriticalHierarchy;
};

// Process-wide, from the framework's initialization to its finalization; its root starts
// at level error.
extern TLogHierarchy* DefaultHierarchy;

// The default factory, the default hierarchy and the internal logger; and their end, in
// the order the framework's finalization needs (hierarchy first, internal logger last).
void InitializeLoggers();
void FinalizeLoggers();

}  // namespace logging
