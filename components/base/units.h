#pragma once
// The component library's units, in the order they start. A start-up list puts them after
// the platform's units and the data layer's, and before the JSON library's.

#include "platform/rtl/units.h"

namespace vd {

// The platform helpers: new-style controls on; at the end the shared screen canvas goes.
void InitializeVoDidVCL();
void FinalizeVoDidVCL();
inline constexpr rtl::TUnit VoDidVCLUnit{"VoDidVCL", &InitializeVoDidVCL, &FinalizeVoDidVCL};

}  // namespace vd
