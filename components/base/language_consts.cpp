/*
 * Keeps a single text table whose English defaults expand from the same macro as the index enum,
 * so both share one order.
 */
#include "components/base/language_consts.h"

namespace vd {

namespace {

#define VD_TEXT_DEFAULT(Name, Text) Text,
constexpr const char16_t* kDefaultTexts[] = {VD_LANGUAGE_TEXTS(VD_TEXT_DEFAULT)};
#undef VD_TEXT_DEFAULT
static_assert(std::size(kDefaultTexts) == language_detail::kTextCount);

TVoDidLanguageConsts* g_consts = nullptr;

}  // namespace

void TVoDidLanguageConsts::Construct() {
  rtl::TComponent::Construct();
  for (size_t i = 0; i < FTexts.size(); ++i) FTexts[i] = kDefaultTexts[i];
}

TVoDidLanguageConsts* VoDidLanguageConsts() {
  if (g_consts == nullptr) g_consts = rtl::Create<TVoDidLanguageConsts>(nullptr);
  return g_consts;
}

// Text references handed out earlier dangle after this call.
void FreeVoDidLanguageConsts() { rtl::FreeAndNil(g_consts); }

}  // namespace vd
