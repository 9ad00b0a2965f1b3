// Locale comparison through ICU collators. Two collators share one locale: tertiary
// strength for case-sensitive order, secondary for case-insensitive order (case ignored,
// accents and the diaeresis of "ё" kept, as a reader's dictionary does).

#include <unicode/ucol.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/rtl/strings.h"

namespace rtl {

namespace {

struct TCollators {
  UCollator* CaseSensitive = nullptr;
  UCollator* CaseInsensitive = nullptr;

  explicit TCollators(const std::string& locale) {
    CaseSensitive = Open(locale, UCOL_TERTIARY);
    CaseInsensitive = Open(locale, UCOL_SECONDARY);
  }
  ~TCollators() {
    if (CaseSensitive != nullptr) ucol_close(CaseSensitive);
    if (CaseInsensitive != nullptr) ucol_close(CaseInsensitive);
  }
  TCollators(const TCollators&) = delete;
  TCollators& operator=(const TCollators&) = delete;

  // An unknown locale falls back to the root collation inside ICU; only a failure of the
  // ICU data itself leaves the collator null, and comparison then falls back to ordinal.
  static UCollator* Open(const std::string& locale, UCollationStrength strength) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status)) {
      if (collator != nullptr) ucol_close(collator);
      status = U_ZERO_ERROR;
      collator = ucol_open("", &status);
      if (U_FAILURE(status)) {
        if (collator != nullptr) ucol_close(collator);
        return nullptr;
      }
    }
    ucol_setStrength(collator, strength);
    return collator;
  }
};

// "ru_RU.UTF-8@euro" -> "ru_RU"; "C", "POSIX", "C.UTF-8" and '' -> '' (ICU root).
std::string IcuLocaleFromPosix(const char* name) {
  std::string s = name != nullptr ? name : "";
  const auto cut = s.find_first_of(".@");
  if (cut != std::string::npos) s.erase(cut);
  if (s == "C" || s == "POSIX") s.clear();
  return s;
}

std::string ProcessCollationLocale() {
  for (const char* var : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != 0) return IcuLocaleFromPosix(value);
  }
  return std::string();
}

// Heap-held and never destroyed, so nothing runs at exit; collators handed out stay alive
// for the compare in progress even when SetCollationLocale replaces them meanwhile.
struct TCollationState {
  std::mutex Lock;
  std::optional<std::string> PinnedLocale;
  std::shared_ptr<const TCollators> Current;
  // Moves on whenever Current is let go, so a thread's own copy knows it is stale.
  std::atomic<std::uint64_t> Generation{1};
};

TCollationState& State() {
  static TCollationState* state = new TCollationState;
  return *state;
}

// Sorting compares a string with many others: each thread keeps its own reference to the
// collators, checked against the generation, so a comparison takes no lock. The thread's
// reference keeps them alive for the compare in progress.
const TCollators* Collators() {
  TCollationState& state = State();
  thread_local std::shared_ptr<const TCollators> own;
  thread_local std::uint64_t ownGeneration = 0;
  if (own && ownGeneration == state.Generation.load(std::memory_order_acquire)) return own.get();
  std::lock_guard<std::mutex> guard(state.Lock);
  if (!state.Current)
    state.Current =
        std::make_shared<const TCollators>(state.PinnedLocale ? *state.PinnedLocale : ProcessCollationLocale());
  own = state.Current;
  ownGeneration = state.Generation.load(std::memory_order_relaxed);
  return own.get();
}

Integer Sign(Integer v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

Integer Collate(bool caseSensitive, const String& S1, const String& S2) {
  const TCollators* collators = Collators();
  const UCollator* collator = caseSensitive ? collators->CaseSensitive : collators->CaseInsensitive;
  if (collator == nullptr) return Sign(caseSensitive ? CompareStr(S1, S2) : CompareText(S1, S2));
  switch (
      ucol_strcoll(collator, S1.data(), static_cast<int32_t>(S1.size()), S2.data(), static_cast<int32_t>(S2.size()))) {
    case UCOL_LESS:
      return -1;
    case UCOL_GREATER:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void SetCollationLocale(const char* icuLocaleName) {
  TCollationState& state = State();
  std::lock_guard<std::mutex> guard(state.Lock);
  if (icuLocaleName != nullptr)
    state.PinnedLocale = std::string(icuLocaleName);
  else
    state.PinnedLocale.reset();
  state.Current.reset();
  state.Generation.fetch_add(1, std::memory_order_release);
}

Integer AnsiCompareStr(const String& S1, const String& S2) { return Collate(true, S1, S2); }

Integer AnsiCompareText(const String& S1, const String& S2) { return Collate(false, S1, S2); }

std::vector<Byte> AnsiCollationKeyStr(const String& S) {
  const TCollators* collators = Collators();
  const UCollator* collator = collators->CaseSensitive;
  if (collator == nullptr) {
    // The ordinal fallback: the code units themselves, high byte first.
    std::vector<Byte> key;
    key.reserve(S.size() * 2);
    for (const Char c : S) {
      key.push_back(static_cast<Byte>(c >> 8));
      key.push_back(static_cast<Byte>(c & 0xFF));
    }
    return key;
  }
  std::vector<Byte> key(S.size() * 4 + 16);
  const auto length = static_cast<int32_t>(S.size());
  int32_t size = ucol_getSortKey(collator, S.data(), length, key.data(), static_cast<int32_t>(key.size()));
  if (size > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(size));
    size = ucol_getSortKey(collator, S.data(), length, key.data(), size);
  }
  key.resize(static_cast<std::size_t>(size));
  return key;
}

std::size_t CollationKey(bool CaseSensitive, const Char* S, std::size_t Length, Byte* Out, std::size_t Room) {
  const TCollators* collators = Collators();
  const UCollator* collator = CaseSensitive ? collators->CaseSensitive : collators->CaseInsensitive;
  if (collator == nullptr) {
    // The ordinal fallback, as CompareStr and CompareText order: the code units, ASCII
    // letters folded to upper case where case is ignored, high byte first, each after a 1
    // and the whole ended by a 0, so that no key is the start of another.
    const std::size_t size = Length * 3 + 1;
    if (size > Room) return size;
    for (std::size_t i = 0; i < Length; ++i) {
      Char c = S[i];
      if (!CaseSensitive && c >= u'a' && c <= u'z') c = static_cast<Char>(c - 32);
      *Out++ = 1;
      *Out++ = static_cast<Byte>(c >> 8);
      *Out++ = static_cast<Byte>(c & 0xFF);
    }
    *Out = 0;
    return size;
  }
  return static_cast<std::size_t>(
      ucol_getSortKey(collator, S, static_cast<int32_t>(Length), Out, static_cast<int32_t>(Room)));
}

bool AnsiSameStr(const String& S1, const String& S2) { return AnsiCompareStr(S1, S2) == 0; }

bool AnsiSameText(const String& S1, const String& S2) { return AnsiCompareText(S1, S2) == 0; }

Integer WideCompareStr(const String& S1, const String& S2) { return AnsiCompareStr(S1, S2); }

Integer WideCompareText(const String& S1, const String& S2) { return AnsiCompareText(S1, S2); }

}  // namespace rtl
