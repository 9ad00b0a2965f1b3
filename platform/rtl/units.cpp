/*
 * Runs unit initialisers in the order given and records each unit in one list, which Finalize
 * empties from the back.
 */
#include "platform/rtl/units.h"

#include <cstring>
#include <vector>

namespace rtl {
namespace {

std::vector<TUnit>& Initialized() {
  static std::vector<TUnit> units;
  return units;
}

}  // namespace

namespace Units {

void Initialize(std::initializer_list<TUnit> units) {
  for (const TUnit& unit : units) {
    if (IsInitialized(unit.Name)) continue;
    if (unit.Initialize != nullptr) unit.Initialize();
    // Recorded only after its initialiser returns, so a unit whose initialiser throws is not
    // finalised.
    Initialized().push_back(unit);
  }
}

void Finalize() {
  auto& units = Initialized();
  while (!units.empty()) {
    // Copied and removed before its finaliser runs, so a throwing finaliser is not called again.
    TUnit unit = units.back();
    units.pop_back();
    try {
      if (unit.Finalize != nullptr) unit.Finalize();
    } catch (...) {
    }
  }
}

bool IsInitialized(const char* name) {
  for (const TUnit& unit : Initialized())
    if (std::strcmp(unit.Name, name) == 0) return true;
  return false;
}

std::vector<std::string> InitializedNames() {
  std::vector<std::string> names;
  for (const TUnit& unit : Initialized()) names.emplace_back(unit.Name);
  return names;
}

}  // namespace Units
}  // namespace rtl
