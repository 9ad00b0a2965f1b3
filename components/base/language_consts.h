#pragma once
// The library's table of user-visible texts: one published text property per text, set
// from the English table at creation and replaceable by a language resource. Every part
// of the library reads a text from the one instance at the moment it shows it.

#include <array>

#include "components/base/language_texts.h"
#include "platform/rtl/component.h"
#include "platform/rtl/published.h"

namespace vd {

namespace language_detail {

#define VD_TEXT_INDEX(Name, Text) k##Name,
enum TTextIndex : int { VD_LANGUAGE_TEXTS(VD_TEXT_INDEX) kTextCount };
#undef VD_TEXT_INDEX

}  // namespace language_detail

#define VD_TEXT_PROP(Name, Text) RTL_PROP(Name),
#define VD_TEXT_ACCESSORS(Name, Text)                                                     \
  const rtl::String& Name() const { return FTexts[language_detail::k##Name]; }            \
  void Set##Name(const rtl::String& Value) { FTexts[language_detail::k##Name] = Value; }

class TVoDidLanguageConsts : public rtl::TComponent {
  RTL_CLASS(TVoDidLanguageConsts, rtl::TComponent)
  RTL_PUBLISHED(TVoDidLanguageConsts, rtl::TComponent, VD_LANGUAGE_TEXTS(VD_TEXT_PROP))

 public:
  explicit TVoDidLanguageConsts(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  // Reads the table's own resource: every text takes its English default.
  void Construct() override;

  VD_LANGUAGE_TEXTS(VD_TEXT_ACCESSORS)

 private:
  std::array<rtl::String, language_detail::kTextCount> FTexts;
};

#undef VD_TEXT_PROP
#undef VD_TEXT_ACCESSORS

// The one instance, made on first use.
TVoDidLanguageConsts* VoDidLanguageConsts();
// Frees the instance (the texts unit's finalization); the next use makes a fresh one.
void FreeVoDidLanguageConsts();

}  // namespace vd
