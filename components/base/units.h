#pragma once
// The component library's units, in the order they start. A start-up list puts them after
// the platform's units and the data layer's, and before the JSON library's.

#include "platform/rtl/units.h"

namespace vd {

// The platform helpers: new-style controls on; at the end the shared screen canvas goes.
void InitializeVoDidVCL();
void FinalizeVoDidVCL();
inline constexpr rtl::TUnit VoDidVCLUnit{"VoDidVCL", &InitializeVoDidVCL, &FinalizeVoDidVCL};

// The language resource manager: made on first use, freed at the end.
void InitializeLanguageResManVd();
void FinalizeLanguageResManVd();
inline constexpr rtl::TUnit LanguageResManVdUnit{"LanguageResManVd", &InitializeLanguageResManVd,
                                                 &FinalizeLanguageResManVd};

// The texts table, registered with the manager as a localizable object.
void InitializeVoDidLangConsts();
void FinalizeVoDidLangConsts();
inline constexpr rtl::TUnit VoDidLangConstsUnit{"VoDidLangConsts", &InitializeVoDidLangConsts,
                                                &FinalizeVoDidLangConsts};

// The settings keeper: at the end the pair comparer goes.
void InitializeSettingsKeepersVd();
void FinalizeSettingsKeepersVd();
inline constexpr rtl::TUnit SettingsKeepersVdUnit{"SettingsKeepersVd", &InitializeSettingsKeepersVd,
                                                  &FinalizeSettingsKeepersVd};

// The property interceptors: registers the form-placement interceptor for forms; at the
// end the registry goes.
void InitializePropFilerVd();
void FinalizePropFilerVd();
inline constexpr rtl::TUnit PropFilerVdUnit{"PropFilerVd", &InitializePropFilerVd, &FinalizePropFilerVd};

}  // namespace vd
