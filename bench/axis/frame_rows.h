#pragma once
// The table both sides of the frame benchmark show: ten columns whose values are computed
// from the row number, so that our in-memory dataset and Qt's computed model hold the
// same values and draw texts of the same lengths at the top and at the end of a million
// rows. The table comes in three kinds: texts that repeat (a few dozen patients, cities and
// notes, as the first benchmarks had them), texts that are all distinct (each record's
// own, a repeated text with the record number appended), and varied texts (words drawn
// from a hash of the record number, bench/varied_data.h, so that neither the words, their
// letters nor their lengths repeat), so that a page never met before brings texts never
// shaped before. Standard C++ and the benchmarks' own headers only: the Qt side includes
// it without the project's headers and ours without Qt's.

#include <cstdint>
#include <string>

#include "bench/varied_data.h"

namespace bench::frame {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kRowHeight = 24;
constexpr int kColumns = 10;

enum class TTexts { Repeating, Distinct, Varied };

enum TColumn { colId, colCode, colCity, colDate, colWeight, colPaid, colPatient, colDoctor, colNote, colAmount };

// 1 190 pixels of columns in a frame of 1 280: the vertical scroll bar and the frame fit
// beside them, so no side scrolls sideways.
constexpr int kColumnWidths[kColumns] = {70, 80, 100, 90, 70, 40, 230, 230, 190, 90};
constexpr const char* kTitles[kColumns] = {"Id",   "Code",    "City",   "Visit", "Weight",
                                           "Paid", "Patient", "Doctor", "Note",  "Amount"};

inline std::int64_t Id(int Row) { return 1000000 + Row; }

inline std::string Code(int Row, TTexts Texts = TTexts::Repeating) {
  static const char* const kLetters[] = {"AB", "CK", "DM", "EP", "FT", "GX", "HR", "JS"};
  return std::string(kLetters[Row % 8]) + "-" +
         std::to_string(Texts != TTexts::Repeating ? 1000000 + Row : 1000 + Row % 9000);
}

inline std::string City(int Row, TTexts Texts = TTexts::Repeating) {
  static const char* const kCities[] = {"Kazan", "Samara", "Tver",    "Omsk",   "Perm",
                                        "Tula",  "Kursk",  "Vologda", "Ryazan", "Penza"};
  if (Texts == TTexts::Varied) return varied::Word(static_cast<std::uint64_t>(Row), 1).substr(0, 16);
  if (Texts == TTexts::Distinct) return std::string(kCities[Row % 10]) + " " + std::to_string(Row / 10);
  return kCities[(Row / 3) % 10];
}

// A day of 2000 to 2024 (the Gregorian calendar from days since 1970-01-01); with distinct
// texts a day of its own from 2000 on, starting over after 2,900,000 records, before the
// calendar's year 9999 ends.
struct TCivilDate {
  int Year, Month, Day;
};
inline TCivilDate Date(int Row, TTexts Texts = TTexts::Repeating) {
  const std::int64_t days = 10957 + (Texts != TTexts::Repeating ? Row % 2900000 : (Row * 37LL) % 9131);
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

// Kilograms shown with two decimals.
inline double Weight(int Row, TTexts Texts = TTexts::Repeating) {
  return 40 + (Texts != TTexts::Repeating ? Row : Row * 13 % 9000) / 100.0;
}

inline bool Paid(int Row) { return Row % 3 != 1; }

inline std::string Patient(int Row, TTexts Texts = TTexts::Repeating) {
  static const char* const kSurnames[] = {"Ivanova", "Petrov",  "Sidorova", "Kuznetsov", "Smirnova", "Popov",
                                          "Volkova", "Morozov", "Lebedeva", "Kozlov",    "Novikova", "Sokolov"};
  static const char* const kNames[] = {"Anna Petrovna",  "Igor Sergeevich",   "Olga Ivanovna", "Pavel Andreevich",
                                       "Maria Olegovna", "Denis Viktorovich", "Elena Pavlovna"};
  if (Texts == TTexts::Varied) return varied::Text(static_cast<std::uint64_t>(Row), 3, 2).substr(0, 48);
  std::string name = std::string(kSurnames[Row % 12]) + " " + kNames[(Row / 12) % 7];
  if (Texts == TTexts::Distinct) name += ", card " + std::to_string(Row);
  return name;
}

inline std::string Doctor(int Row, TTexts Texts = TTexts::Repeating) {
  static const char* const kFields[] = {"therapist", "surgeon", "dentist", "cardiologist", "neurologist"};
  if (Texts == TTexts::Varied)
    return ("Dr " + varied::Text(static_cast<std::uint64_t>(Row), 2, 3) + ", room " + std::to_string(100 + Row)).substr(0, 48);
  return std::string("Dr ") + (Row % 2 ? "Orlova" : "Belov") + ", " + kFields[(Row / 2) % 5] + ", room " +
         std::to_string(Texts != TTexts::Repeating ? 100 + Row : 100 + Row % 400);
}

inline std::string Note(int Row, TTexts Texts = TTexts::Repeating) {
  static const char* const kNotes[] = {"by appointment", "first visit", "follow-up", "on call", "referral"};
  if (Texts == TTexts::Varied) return varied::Text(static_cast<std::uint64_t>(Row), 2, 4).substr(0, 48);
  return std::string(kNotes[Row % 5]) + ", window " +
         std::to_string(Texts != TTexts::Repeating ? 1 + Row : 1 + Row % 12);
}

// Amounts in cents.
inline std::int64_t AmountCents(int Row) { return 150000 + (Row * 7919LL) % 9850000; }

}  // namespace bench::frame
