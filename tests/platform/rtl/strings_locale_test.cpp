// Unicode case mapping and ICU collation: the routines for text a person reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/rtl/strings.h"

namespace rtl {
namespace {

int SignOf(Integer v) { return (v > 0) - (v < 0); }

TEST(StringsLocaleTest, AnsiCaseMapsEveryScriptWhereAsciiCaseMapsOnlyLatin) {
  EXPECT_EQ(UpperCase(u"ёлка"), u"ёлка");
  EXPECT_EQ(AnsiUpperCase(u"ёлка"), u"ЁЛКА");
  EXPECT_EQ(AnsiLowerCase(u"ЁЛКА Straße ÉTÉ"), u"ёлка straße été");
  EXPECT_EQ(AnsiUpperCase(u"σς αβγ"), u"ΣΣ ΑΒΓ");
  // A supplementary letter is mapped as one code point (Deseret small/capital long I).
  EXPECT_EQ(AnsiUpperCase(u"\U00010428x"), u"\U00010400X");
  EXPECT_EQ(AnsiLowerCase(u"\U00010400X"), u"\U00010428x");
}

// Callers find positions in the mapped text and use them in the original (StringReplace,
// whole-word search), so the length never changes, even where full mapping would grow.
TEST(StringsLocaleTest, AnsiCaseKeepsTheLengthOfTheText) {
  const String texts[] = {u"straße", u"ﬁne", u"İstanbul", u"ŉ", String(u"\xD800x\xDC00", 3), String(u"a\0b", 3)};
  for (const String& t : texts) {
    EXPECT_EQ(AnsiUpperCase(t).size(), t.size()) << testing::PrintToString(t);
    EXPECT_EQ(AnsiLowerCase(t).size(), t.size()) << testing::PrintToString(t);
  }
  EXPECT_EQ(AnsiUpperCase(u"straße"), u"STRAßE");
  EXPECT_EQ(AnsiUpperCase(String(u"\xD800x\xDC00", 3)), String(u"\xD800X\xDC00", 3));
}

class CollationTest : public testing::Test {
 protected:
  void TearDown() override { SetCollationLocale(nullptr); }
};

struct OrderCase {
  String A, B;
  int CaseSensitive, CaseInsensitive;
};

void ExpectOrder(const OrderCase& c, const char* locale) {
  const std::string where =
      std::string("locale '") + locale + "': " + testing::PrintToString(c.A) + " vs " + testing::PrintToString(c.B);
  EXPECT_EQ(SignOf(AnsiCompareStr(c.A, c.B)), c.CaseSensitive) << where;
  EXPECT_EQ(SignOf(WideCompareStr(c.A, c.B)), c.CaseSensitive) << where;
  EXPECT_EQ(AnsiSameStr(c.A, c.B), c.CaseSensitive == 0) << where;
  EXPECT_EQ(SignOf(AnsiCompareText(c.A, c.B)), c.CaseInsensitive) << where;
  EXPECT_EQ(SignOf(WideCompareText(c.A, c.B)), c.CaseInsensitive) << where;
  EXPECT_EQ(AnsiSameText(c.A, c.B), c.CaseInsensitive == 0) << where;
}

// Ordinal order would put "Ё" (U+0401) before "А" and "ё" (U+0451) after "я"; a Russian
// reader puts Ё between Е and Ж. The root collation (the "C" locale) already does.
TEST_F(CollationTest, CyrillicYoSortsBetweenYeAndZheUnderRootAndRussian) {
  const OrderCase cases[] = {
      {u"Е", u"Ё", -1, -1},
      {u"Ё", u"Ж", -1, -1},
      {u"ё", u"ж", -1, -1},
      {u"я", u"Ё", 1, 1},
      {u"ё", u"Ё", -1, 0},
      {u"ёлка", u"ЁЛКА", -1, 0},
      {u"Елкин", u"Ёлкин", -1, -1},
      {u"Ежов", u"Ёлкин", -1, -1},
      {u"Ёлкин", u"Жуков", -1, -1},
      {u"ёж", u"Ёж", -1, 0},
      // ICU keeps the hyphen significant and sorts it before letters.
      {u"Иванов-Петров", u"Иванова", -1, -1},
      {u"Иванов", u"Иванов-Петров", -1, -1},
      {u"иванов-петров", u"ИВАНОВ-ПЕТРОВ", -1, 0},
      {u"apple", u"Banana", -1, -1},
      {u"", u"a", -1, -1},
      {u"same", u"same", 0, 0},
  };
  for (const char* locale : {"", "ru", "ru_RU"}) {
    SetCollationLocale(locale);
    for (const OrderCase& c : cases) ExpectOrder(c, locale);
  }
}

// The collation key orders bytewise as AnsiCompareStr does, and texts the collation calls
// equal without being the same code units (a composed and a decomposed accent, an
// ignorable control character) get the same key: a hash of the key agrees with equality.
TEST_F(CollationTest, CollationKeysOrderAndEqualAsTheCaseSensitiveComparison) {
  const std::pair<String, String> pairs[] = {
      {u"\u00e9t\u00e9", u"e\u0301te\u0301"},
      {String(u"a\u0001b", 3), u"ab"},
      {u"ёлка", u"ЁЛКА"},
      {u"Иванов-Петров", u"Иванова"},
      {u"apple", u"Banana"},
      {u"", u"a"},
      {u"same", u"same"},
      {u"Zebra", u"Апельсин"},
      {u"a", u"A"},
  };
  for (const char* locale : {"", "ru", "sv"}) {
    SetCollationLocale(locale);
    for (const auto& [a, b] : pairs) {
      const std::vector<Byte> keyA = AnsiCollationKeyStr(a);
      const std::vector<Byte> keyB = AnsiCollationKeyStr(b);
      const int keyOrder = keyA < keyB ? -1 : keyB < keyA ? 1 : 0;
      EXPECT_EQ(keyOrder, SignOf(AnsiCompareStr(a, b)))
          << locale << ": " << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
    }
  }
  SetCollationLocale("");
  EXPECT_EQ(AnsiCollationKeyStr(u"\u00e9"), AnsiCollationKeyStr(u"e\u0301"));
  EXPECT_NE(AnsiCollationKeyStr(u"e"), AnsiCollationKeyStr(u"E"));
}

// Keys of ASCII texts made from the characters' ranks order every pair of a table of
// texts as the collator does, case-sensitive and not, under locales with and without
// tailorings of ASCII (Czech "ch", Danish "aa", Turkish "i"); where a locale's collation
// cannot give such keys they are refused, never wrong. The table holds every ASCII
// character alone (controls the collator ignores among them) and texts that differ in
// case, punctuation, spaces, digits, length and an ignored character only.
TEST_F(CollationTest, AsciiKeysOrderAndEqualAsTheCollator) {
  std::vector<std::string> texts;
  for (int c = 0; c < 0x80; ++c) texts.emplace_back(1, static_cast<char>(c));
  for (const char* text : {"",
                           "a",
                           "A",
                           "ab",
                           "aB",
                           "Ab",
                           "AB",
                           "a b",
                           "a-b",
                           "a_b",
                           "ab-",
                           "-ab",
                           "a\x01"
                           "b",
                           "\x01"
                           "a",
                           "a\tb",
                           "a1",
                           "a10",
                           "a2",
                           "A10",
                           "1a",
                           "10",
                           "9",
                           "Zebra",
                           "zebra",
                           "apple",
                           "Apple",
                           "APPLE",
                           "co-op",
                           "coop",
                           "co op",
                           "Co-op",
                           "O'Brien",
                           "OBrien",
                           "o'brien",
                           "x.y",
                           "x,y",
                           "ch",
                           "Ch",
                           "cz",
                           "ci",
                           "h",
                           "hz",
                           "aa",
                           "Aa",
                           "AA",
                           "az",
                           "ss",
                           "i",
                           "I",
                           "ii",
                           "Ii",
                           "Iz",
                           "y",
                           "w",
                           "v",
                           "vw",
                           "$5",
                           "5$",
                           "@home",
                           "#1",
                           "a~",
                           "a ",
                           " a",
                           "ab\x7f"})
    texts.emplace_back(text);
  std::vector<String> wide;
  for (const std::string& text : texts) wide.emplace_back(text.begin(), text.end());
  bool anyUsable = false;
  for (const char* locale : {"", "en", "de", "ru", "sv", "da", "cs", "tr"}) {
    SetCollationLocale(locale);
    for (const bool caseSensitive : {true, false}) {
      const TAsciiCollationKeys ascii = TAsciiCollationKeys::Current(caseSensitive);
      if (!ascii.Usable()) continue;
      anyUsable = true;
      std::vector<std::vector<Byte>> keys;
      for (const std::string& text : texts) {
        std::vector<Byte> key(TAsciiCollationKeys::Room(text.size()));
        key.resize(ascii.Key(text, key.data()));
        ASSERT_FALSE(key.empty());
        // No key is the start of another: it ends in the one byte no key holds before.
        EXPECT_EQ(std::count(key.begin(), key.end(), Byte{0}), 1);
        EXPECT_EQ(key.back(), 0);
        keys.push_back(std::move(key));
      }
      for (std::size_t a = 0; a < texts.size(); ++a)
        for (std::size_t b = 0; b < texts.size(); ++b) {
          const int keyOrder = keys[a] < keys[b] ? -1 : keys[b] < keys[a] ? 1 : 0;
          const Integer collated = caseSensitive ? AnsiCompareStr(wide[a], wide[b]) : AnsiCompareText(wide[a], wide[b]);
          ASSERT_EQ(keyOrder, SignOf(collated))
              << "locale '" << locale << "', " << (caseSensitive ? "case-sensitive: " : "ignoring case: ")
              << testing::PrintToString(texts[a]) << " vs " << testing::PrintToString(texts[b]);
        }
      std::vector<Byte> room(TAsciiCollationKeys::Room(3));
      EXPECT_EQ(ascii.Key("a\xc3\xa9", room.data()), 0u);
    }
  }
  EXPECT_TRUE(anyUsable);
  SetCollationLocale("");
  EXPECT_TRUE(TAsciiCollationKeys::Current(true).Usable()) << "the root collation tailors no ASCII character";
}

// The Russian tailoring moves Cyrillic ahead of Latin; the root order keeps Latin first.
TEST_F(CollationTest, RussianCollationPutsCyrillicBeforeLatin) {
  SetCollationLocale("");
  EXPECT_LT(AnsiCompareText(u"Zebra", u"Апельсин"), 0);
  SetCollationLocale("ru");
  EXPECT_GT(AnsiCompareText(u"Zebra", u"Апельсин"), 0);
}

// A thread that compared before keeps no stale collation when another thread changes it.
TEST_F(CollationTest, AChangeMadeOnOneThreadReachesAThreadThatComparedBefore) {
  SetCollationLocale("");
  std::promise<int> before;
  std::promise<void> changed;
  int after = 0;
  std::thread other([&] {
    before.set_value(AnsiCompareText(u"Zebra", u"Апельсин"));
    changed.get_future().wait();
    after = AnsiCompareText(u"Zebra", u"Апельсин");
  });
  EXPECT_LT(before.get_future().get(), 0);
  SetCollationLocale("ru");
  changed.set_value();
  other.join();
  EXPECT_GT(after, 0);
}

// The locale comes from LC_ALL, then LC_COLLATE, then LANG; "C" and "POSIX" with any code
// set mean the root collation. Swedish sorts "ö" after "z", the root collation with "o".
TEST_F(CollationTest, ProcessLocaleComesFromTheEnvironment) {
  struct Env {
    const char* Name;
    std::optional<std::string> Saved;
  };
  Env env[] = {{"LC_ALL", {}}, {"LC_COLLATE", {}}, {"LANG", {}}};
  for (Env& e : env)
    if (const char* v = std::getenv(e.Name)) e.Saved = v;
  auto set = [](const char* all, const char* collate, const char* lang) {
    const char* values[] = {all, collate, lang};
    const char* names[] = {"LC_ALL", "LC_COLLATE", "LANG"};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr)
        setenv(names[i], values[i], 1);
      else
        unsetenv(names[i]);
    }
    SetCollationLocale(nullptr);
  };

  set("sv_SE.UTF-8", nullptr, "C");
  EXPECT_GT(AnsiCompareText(u"öl", u"zebra"), 0);
  set("", "sv_SE", "C");
  EXPECT_GT(AnsiCompareText(u"öl", u"zebra"), 0);
  set(nullptr, nullptr, "sv_SE.UTF-8@euro");
  EXPECT_GT(AnsiCompareText(u"öl", u"zebra"), 0);
  set("C.UTF-8", "sv_SE", "sv_SE");
  EXPECT_LT(AnsiCompareText(u"öl", u"zebra"), 0);
  EXPECT_LT(AnsiCompareText(u"Е", u"Ё"), 0);
  EXPECT_LT(AnsiCompareText(u"Ё", u"Ж"), 0);
  set("POSIX", nullptr, nullptr);
  EXPECT_LT(AnsiCompareText(u"öl", u"zebra"), 0);
  set(nullptr, nullptr, nullptr);
  EXPECT_LT(AnsiCompareText(u"öl", u"zebra"), 0);

  for (Env& e : env) {
    if (e.Saved)
      setenv(e.Name, e.Saved->c_str(), 1);
    else
      unsetenv(e.Name);
  }
}

// Comparisons running while the locale is switched must keep using live collators.
TEST_F(CollationTest, SwitchingTheLocaleWhileOtherThreadsCompareIsSafe) {
  std::vector<std::thread> workers;
  std::vector<int> failures(3, 0);
  for (int w = 0; w < 3; ++w) {
    workers.emplace_back([&failures, w] {
      for (int i = 0; i < 300; ++i)
        if (AnsiCompareText(u"Ёж", u"Жук") >= 0 || AnsiCompareText(u"ё", u"Ё") != 0) ++failures[w];
    });
  }
  for (int i = 0; i < 50; ++i) SetCollationLocale(i % 2 == 0 ? "ru" : "");
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(failures, std::vector<int>(3, 0));
}

}  // namespace
}  // namespace rtl
