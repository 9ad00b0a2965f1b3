// Locale comparison through ICU collators. Two collators share one locale: tertiary
// strength for case-sensitive order, secondary for case-insensitive order (case ignored,
// accents and the diaeresis of "ё" kept, as a reader's dictionary does).

#include <unicode/ucol.h>
#include <unicode/uset.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>

#include "platform/rtl/strings.h"

namespace rtl {

namespace {

// The ranks of the ASCII characters under one collation, or Usable false.
struct TAsciiRanks {
  bool Usable = false;
  std::array<Byte, 128> Primary{};
  std::array<Byte, 128> Tertiary{};
};

// Whether some contraction or expansion of Collator has ASCII characters alone (a
// contraction such as "ch", a prefix rule, an ASCII character expanding to several weights),
// or a setting orders ASCII texts otherwise than character by character.
bool TailorsAscii(const UCollator* Collator) {
  UErrorCode status = U_ZERO_ERROR;
  if (ucol_getAttribute(Collator, UCOL_NUMERIC_COLLATION, &status) != UCOL_OFF ||
      ucol_getAttribute(Collator, UCOL_ALTERNATE_HANDLING, &status) != UCOL_NON_IGNORABLE ||
      ucol_getAttribute(Collator, UCOL_CASE_LEVEL, &status) != UCOL_OFF || U_FAILURE(status))
    return true;
  USet* contractions = uset_openEmpty();
  USet* expansions = uset_openEmpty();
  USet* ascii = uset_open(0, 0x7F);
  ucol_getContractionsAndExpansions(Collator, contractions, expansions, true, &status);
  bool tailors = U_FAILURE(status) || uset_containsSome(expansions, ascii) || uset_containsSome(contractions, ascii);
  uset_close(ascii);
  std::array<UChar, 64> item{};
  for (int32_t i = 0, n = uset_getItemCount(contractions); i < n && !tailors; ++i) {
    UChar32 start = 0;
    UChar32 end = 0;
    status = U_ZERO_ERROR;
    const int32_t length =
        uset_getItem(contractions, i, &start, &end, item.data(), static_cast<int32_t>(item.size()), &status);
    // A contraction too long for the buffer is taken as one of ASCII.
    if (status == U_BUFFER_OVERFLOW_ERROR) tailors = true;
    if (length > 0 && U_SUCCESS(status))
      tailors = std::all_of(item.begin(), item.begin() + length, [](UChar c) { return c < 0x80; });
  }
  uset_close(contractions);
  uset_close(expansions);
  return tailors;
}

// The ranks under Base's collation, asked of clones of it at each strength: with no
// tailoring of ASCII, every character not ignored has one weight of each level, so texts
// compare as their characters' first-level ranks, then their third-level ones (the second
// level must then be alike for characters of one first-level rank, and is checked).
TAsciiRanks AsciiRanks(const UCollator* Base) {
  TAsciiRanks ranks;
  if (Base == nullptr || TailorsAscii(Base)) return ranks;
  using TOwned = std::unique_ptr<UCollator, decltype(&ucol_close)>;
  const auto clone = [Base](UCollationStrength Strength) {
    UErrorCode status = U_ZERO_ERROR;
    TOwned collator(ucol_clone(Base, &status), &ucol_close);
    if (U_FAILURE(status)) collator.reset();
    if (collator) ucol_setStrength(collator.get(), Strength);
    return collator;
  };
  const TOwned primaryOwned = clone(UCOL_PRIMARY);
  const TOwned secondaryOwned = clone(UCOL_SECONDARY);
  const TOwned tertiaryOwned = clone(UCOL_TERTIARY);
  if (!primaryOwned || !secondaryOwned || !tertiaryOwned) return ranks;
  const UCollator* primary = primaryOwned.get();
  const UCollator* secondary = secondaryOwned.get();
  const UCollator* tertiary = tertiaryOwned.get();
  const auto compare = [](const UCollator* Collator, UChar A, UChar B) { return ucol_strcoll(Collator, &A, 1, &B, 1); };
  const auto ignored = [](const UCollator* Collator, UChar C) {
    return ucol_strcoll(Collator, &C, 1, nullptr, 0) == UCOL_EQUAL;
  };
  std::vector<UChar> weighed;
  for (UChar c = 0; c < 0x80; ++c) {
    if (ignored(tertiary, c)) continue;
    // Weighed at a lower level only: its text would not compare as its first-level ranks.
    if (ignored(primary, c)) return ranks;
    weighed.push_back(c);
  }
  std::stable_sort(weighed.begin(), weighed.end(),
                   [&](UChar A, UChar B) { return compare(primary, A, B) == UCOL_LESS; });
  std::size_t group = 0;
  int rank = TAsciiCollationKeys::kFirstRank;
  for (std::size_t i = 0; i <= weighed.size(); ++i) {
    if (i < weighed.size() && i != group && compare(primary, weighed[group], weighed[i]) == UCOL_EQUAL) {
      if (compare(secondary, weighed[group], weighed[i]) != UCOL_EQUAL) return ranks;
      continue;
    }
    // Characters group..i share a first-level rank; their third-level ranks order them.
    std::stable_sort(weighed.begin() + static_cast<std::ptrdiff_t>(group),
                     weighed.begin() + static_cast<std::ptrdiff_t>(i),
                     [&](UChar A, UChar B) { return compare(tertiary, A, B) == UCOL_LESS; });
    int third = TAsciiCollationKeys::kFirstRank;
    for (std::size_t j = group; j < i; ++j) {
      if (j != group && compare(tertiary, weighed[j - 1], weighed[j]) != UCOL_EQUAL) ++third;
      ranks.Primary[weighed[j]] = static_cast<Byte>(rank);
      ranks.Tertiary[weighed[j]] = static_cast<Byte>(third);
    }
    if (i != group) ++rank;
    group = i;
  }
  ranks.Usable = true;
  return ranks;
}

struct TCollators {
  UCollator* CaseSensitive = nullptr;
  UCollator* CaseInsensitive = nullptr;
  // Found the first time a sort asks, from the case-sensitive collator: both orders share
  // the first level, and the case-insensitive one stops there.
  mutable std::once_flag AsciiOnce;
  mutable TAsciiRanks Ascii;

  const TAsciiRanks& AsciiRanksOnce() const {
    std::call_once(AsciiOnce, [this] { Ascii = AsciiRanks(CaseSensitive); });
    return Ascii;
  }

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

TAsciiCollationKeys TAsciiCollationKeys::Current(bool CaseSensitive) {
  TAsciiCollationKeys keys;
  const TAsciiRanks& ranks = Collators()->AsciiRanksOnce();
  if (!ranks.Usable) return keys;
  std::copy(ranks.Primary.begin(), ranks.Primary.end(), keys.FPrimary);
  std::copy(ranks.Tertiary.begin(), ranks.Tertiary.end(), keys.FTertiary);
  keys.FCaseSensitive = CaseSensitive;
  keys.FUsable = true;
  return keys;
}

bool AnsiSameStr(const String& S1, const String& S2) { return AnsiCompareStr(S1, S2) == 0; }

bool AnsiSameText(const String& S1, const String& S2) { return AnsiCompareText(S1, S2) == 0; }

Integer WideCompareStr(const String& S1, const String& S2) { return AnsiCompareStr(S1, S2); }

Integer WideCompareText(const String& S1, const String& S2) { return AnsiCompareText(S1, S2); }

}  // namespace rtl
