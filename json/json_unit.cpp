#include "json/json_unit.h"

namespace json {

void InitializeJson() {}

void FinalizeJson() {}

}  // namespace json
