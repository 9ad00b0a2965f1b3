#pragma once
// Process-wide state is set up by explicit unit initialisers, run in one written order
// (the system's start-up order) from main and from each test executable, and finalised
// in reverse at exit. Nothing is done in static constructors or destructors.

#include <initializer_list>
#include <string>
#include <vector>

namespace rtl {

struct TUnit {
  const char* Name;
  void (*Initialize)();
  void (*Finalize)();
};

namespace Units {

// Runs each unit's initialiser in the order given; a unit already initialised is skipped.
void Initialize(std::initializer_list<TUnit> units);
// Runs the finalisers of every initialised unit, newest first. Exceptions are swallowed:
// nothing throws at exit.
void Finalize();
bool IsInitialized(const char* name);
// The names of the initialised units in the order their initialisers ran.
std::vector<std::string> InitializedNames();

}  // namespace Units

// The run-time library's own unit: format settings from the environment, the real clock,
// the data layer's custom variant kinds (time stamps and BCD).
void InitializeRtl();
void FinalizeRtl();
inline constexpr TUnit RtlUnit{"rtl", &InitializeRtl, &FinalizeRtl};

}  // namespace rtl
