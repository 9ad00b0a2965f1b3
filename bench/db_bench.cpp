// The in-memory dataset at a million rows: opening, scrolling through, paging a grid-sized
// window (at the top and near the end, which must cost the same) and locating. Then a
// ten-field table of a million patients filled into the dataset and into SQLite's
// in-memory database: the time to fill each and the heap each takes per record, beside
// the raw size of the data, with the balance given as a double and as a Currency; and the
// same table filtered by a text field's value and by a like-pattern, beside SQLite's WHERE
// counting the same matches.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kPage = 30;

// A grid's view of the dataset: a window of one page.
class TPageLink : public db::TDataLink {};

struct TTable {
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<TPageLink> Link{rtl::Create<TPageLink>()};

  TTable() {
    DataSet->FieldDefs()->Add(u"ID", db::ftInteger);
    DataSet->FieldDefs()->Add(u"Name", db::ftString, 30);
    DataSet->FieldDefs()->Add(u"Amount", db::ftFloat);
    DataSet->ReserveRecords(kRows);
    for (int i = 1; i <= kRows; ++i)
      DataSet->AddRecordData({i, u"Пациент " + rtl::Utf8ToString(std::to_string(i)), i * 0.5});
    Source->SetDataSet(DataSet.get());
    Link->SetBufferCount(kPage);
    Link->SetDataSource(Source.get());
  }
};

// Made on first use and freed by main before the units finish, so no static destructor
// does any work.
std::unique_ptr<TTable> gTable;

TTable& Table() {
  if (!gTable) gTable = std::make_unique<TTable>();
  return *gTable;
}

void BM_Open(benchmark::State& state) {
  TTable& t = Table();
  for (auto _ : state) {
    t.DataSet->Open();
    t.DataSet->Close();
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

void BM_ScrollThrough(benchmark::State& state) {
  TTable& t = Table();
  t.DataSet->Open();
  for (auto _ : state) {
    for (t.DataSet->First(); !t.DataSet->Eof(); t.DataSet->Next()) {
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  t.DataSet->Close();
}
BENCHMARK(BM_ScrollThrough)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kPagesPerRun = 100;

// Paging down a grid-sized window from the row given: every page brings 30 new rows.
void BM_PageScroll(benchmark::State& state) {
  TTable& t = Table();
  t.DataSet->Open();
  long long moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t.DataSet->SetRecNo(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    for (int page = 0; page < kPagesPerRun; ++page) moved += t.DataSet->MoveBy(kPage);
  }
  state.SetItemsProcessed(state.iterations() * kPagesPerRun);
  // A check that each step really moved a whole page.
  state.counters["rows_per_page"] = static_cast<double>(moved) / static_cast<double>(state.iterations() * kPagesPerRun);
  t.DataSet->Close();
}
BENCHMARK(BM_PageScroll)->Arg(10)->Arg(900000)->Unit(benchmark::kMicrosecond);

// What a grid does on each page: read every visible row through ActiveRecord.
void BM_PageScrollAndRead(benchmark::State& state) {
  TTable& t = Table();
  t.DataSet->Open();
  db::TField* name = t.DataSet->FieldByName(u"Name");
  for (auto _ : state) {
    state.PauseTiming();
    t.DataSet->SetRecNo(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    for (int page = 0; page < kPagesPerRun; ++page) {
      t.DataSet->MoveBy(kPage);
      const int saved = t.Link->ActiveRecord();
      for (int row = 0; row < t.Link->RecordCount(); ++row) {
        t.Link->SetActiveRecord(row);
        benchmark::DoNotOptimize(name->AsString());
      }
      t.Link->SetActiveRecord(saved);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPagesPerRun);
  t.DataSet->Close();
}
BENCHMARK(BM_PageScrollAndRead)->Arg(10)->Arg(900000)->Unit(benchmark::kMicrosecond);

void BM_LocateInteger(benchmark::State& state) {
  TTable& t = Table();
  t.DataSet->Open();
  for (auto _ : state) benchmark::DoNotOptimize(t.DataSet->Locate(u"ID", 999999, {}));
  t.DataSet->Close();
}
BENCHMARK(BM_LocateInteger)->Unit(benchmark::kMillisecond);

void BM_LocateTextCaseInsensitive(benchmark::State& state) {
  TTable& t = Table();
  t.DataSet->Open();
  for (auto _ : state) benchmark::DoNotOptimize(t.DataSet->Locate(u"Name", u"ПАЦИЕНТ 999999", {db::loCaseInsensitive}));
  t.DataSet->Close();
}
BENCHMARK(BM_LocateTextCaseInsensitive)->Unit(benchmark::kMillisecond);

// ---- A ten-field table: ours beside SQLite ---------------------------------------------

// Bytes the heap hands out now, the large blocks it maps on its own included.
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// The rows of a clinic's patient list, made from the row number: Cyrillic names, address
// and remark, a Latin note, a date, a weight, a flag and a balance.
struct TPatientText {
  std::string First, Last, Address, Note, Remark;
};

TPatientText PatientText(int Row) {
  static const std::array<const char*, 8> firsts = {"Александр", "Мария",  "Екатерина", "Дмитрий",
                                                    "Анна",      "Сергей", "Ольга",     "Никита"};
  static const std::array<const char*, 8> lasts = {"Иванов",   "Смирнова", "Кузнецов", "Попова",
                                                   "Васильев", "Петрова",  "Соколов",  "Михайлова"};
  static const std::array<const char*, 4> remarks = {
      "Направлен на консультацию к терапевту", "Повторный приём через две недели, натощак",
      "Аллергия на пенициллин, уточнить у пациента", "Справка для бассейна выдана"};
  const std::string n = std::to_string(Row);
  return {firsts[static_cast<std::size_t>(Row) % firsts.size()],
          lasts[static_cast<std::size_t>(Row / 8) % lasts.size()],
          "г. Москва, ул. Профсоюзная, д. " + std::to_string(Row % 200) + ", кв. " + std::to_string(Row % 350),
          "Follow-up visit, bring the previous results, card #" + n,
          remarks[static_cast<std::size_t>(Row) % remarks.size()]};
}

double BirthDate(int Row) { return 15000 + Row % 25000; }
double Weight(int Row) { return 40 + (Row % 600) * 0.1; }
bool Active(int Row) { return Row % 3 != 0; }
double Balance(int Row) { return (Row % 100000) * 0.25; }

void DefinePatients(db::TMemoryDataSet& Data) {
  db::TFieldDefs* defs = Data.FieldDefs();
  defs->Add(u"ID", db::ftInteger);
  defs->Add(u"FirstName", db::ftString, 20);
  defs->Add(u"LastName", db::ftString, 30);
  defs->Add(u"BirthDate", db::ftDate);
  defs->Add(u"Weight", db::ftFloat);
  defs->Add(u"Active", db::ftBoolean);
  defs->Add(u"Address", db::ftString, 100);
  defs->Add(u"Note", db::ftString, 100);
  defs->Add(u"Remark", db::ftWideString, 100);
  defs->Add(u"Balance", db::ftCurrency);
}

// What the figures of the last fill were, for the closing table.
double gOursBytesPerRecord = 0;
double gOursCurrencyBytesPerRecord = 0;
double gRawBytesPerRecord = 0;
double gSqliteBytesPerRecord = 0;

// The balance as the grids hand it (a Currency) or as a double.
rtl::Variant BalanceValue(int Row, bool AsCurrency) {
  if (AsCurrency) return rtl::Currency::FromDouble(Balance(Row));
  return Balance(Row);
}

void FillPatients(db::TMemoryDataSet& Data, bool CurrencyBalance, double* Raw) {
  Data.ReserveRecords(kRows);
  for (int i = 1; i <= kRows; ++i) {
    const TPatientText text = PatientText(i);
    std::array<rtl::String, 5> texts = {rtl::Utf8ToString(text.First), rtl::Utf8ToString(text.Last),
                                        rtl::Utf8ToString(text.Address), rtl::Utf8ToString(text.Note),
                                        rtl::Utf8ToString(text.Remark)};
    // The raw data: the integer's 4 bytes, 8 for the date, float and currency, 1 for the
    // boolean, and each text at 2 bytes per UTF-16 code unit.
    if (Raw != nullptr) {
      *Raw += 4 + 8 + 8 + 1 + 8;
      for (const rtl::String& t : texts) *Raw += 2.0 * static_cast<double>(t.size());
    }
    std::vector<rtl::Variant> values{i,
                                     std::move(texts[0]),
                                     std::move(texts[1]),
                                     rtl::Variant::FromDate(BirthDate(i)),
                                     Weight(i),
                                     Active(i),
                                     std::move(texts[2]),
                                     std::move(texts[3]),
                                     std::move(texts[4]),
                                     BalanceValue(i, CurrencyBalance)};
    Data.AddRecordData(std::move(values));
  }
}

void FillTenFields(benchmark::State& state, bool CurrencyBalance, double& BytesPerRecord) {
  double raw = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rtl::Owned<db::TMemoryDataSet> data{rtl::Create<db::TMemoryDataSet>(nullptr)};
    DefinePatients(*data);
    raw = 0;
    const double before = HeapInUse();
    state.ResumeTiming();
    FillPatients(*data, CurrencyBalance, &raw);
    state.PauseTiming();
    BytesPerRecord = (HeapInUse() - before) / kRows;
    gRawBytesPerRecord = raw / kRows;
    data.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["bytes_per_record"] = BytesPerRecord;
  state.counters["raw_bytes_per_record"] = gRawBytesPerRecord;
}

void BM_FillTenFields(benchmark::State& state) { FillTenFields(state, false, gOursBytesPerRecord); }
BENCHMARK(BM_FillTenFields)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same with the balance given as a Currency, as the grids fill a fee.
void BM_FillTenFieldsCurrency(benchmark::State& state) { FillTenFields(state, true, gOursCurrencyBytesPerRecord); }
BENCHMARK(BM_FillTenFieldsCurrency)->Unit(benchmark::kMillisecond)->Iterations(2);

void SqliteCheck(int Result, sqlite3* Db) {
  if (Result != SQLITE_OK && Result != SQLITE_DONE) {
    std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(Db));
    std::abort();
  }
}

sqlite3* OpenPatientsSqlite() {
  sqlite3* db = nullptr;
  SqliteCheck(sqlite3_open(":memory:", &db), db);
  SqliteCheck(sqlite3_exec(db,
                           "CREATE TABLE patients(id INTEGER, first_name TEXT, last_name TEXT, birth_date REAL, "
                           "weight REAL, active INTEGER, address TEXT, note TEXT, remark TEXT, balance REAL)",
                           nullptr, nullptr, nullptr),
              db);
  return db;
}

// The rows inserted in one transaction through one prepared statement, as a program filling
// a table would.
void FillPatientsSqlite(sqlite3* db) {
  sqlite3_stmt* insert = nullptr;
  SqliteCheck(sqlite3_prepare_v2(db, "INSERT INTO patients VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)", -1,
                                 &insert, nullptr),
              db);
  SqliteCheck(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
  for (int i = 1; i <= kRows; ++i) {
    const TPatientText text = PatientText(i);
    sqlite3_bind_int(insert, 1, i);
    sqlite3_bind_text(insert, 2, text.First.data(), static_cast<int>(text.First.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, text.Last.data(), static_cast<int>(text.Last.size()), SQLITE_STATIC);
    sqlite3_bind_double(insert, 4, BirthDate(i));
    sqlite3_bind_double(insert, 5, Weight(i));
    sqlite3_bind_int(insert, 6, Active(i) ? 1 : 0);
    sqlite3_bind_text(insert, 7, text.Address.data(), static_cast<int>(text.Address.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 8, text.Note.data(), static_cast<int>(text.Note.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 9, text.Remark.data(), static_cast<int>(text.Remark.size()), SQLITE_STATIC);
    sqlite3_bind_double(insert, 10, Balance(i));
    SqliteCheck(sqlite3_step(insert), db);
    sqlite3_reset(insert);
  }
  SqliteCheck(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  sqlite3_finalize(insert);
}

// The same rows inserted into an in-memory SQLite database.
void BM_FillTenFieldsSqlite(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const double before = static_cast<double>(sqlite3_memory_used());
    sqlite3* db = OpenPatientsSqlite();
    state.ResumeTiming();
    FillPatientsSqlite(db);
    state.PauseTiming();
    gSqliteBytesPerRecord = (static_cast<double>(sqlite3_memory_used()) - before) / kRows;
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["bytes_per_record"] = gSqliteBytesPerRecord;
}
BENCHMARK(BM_FillTenFieldsSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- Filters: ours beside SQLite's WHERE on the same rows -----------------------------

// The two filters: a text field equal to a value (one patient in eight) and a
// like-pattern inside a longer text (the cards numbered from 7: one in nine).
constexpr const char16_t* kFilterLastName = u"LastName = 'Попова'";
constexpr const char16_t* kFilterNoteLike = u"Note like '*card #7*'";
constexpr const char* kSqliteLastName = "SELECT count(*) FROM patients WHERE last_name = 'Попова'";
constexpr const char* kSqliteNoteLike = "SELECT count(*) FROM patients WHERE note LIKE '%card #7%'";

struct TFilterTables {
  rtl::Owned<db::TMemoryDataSet> Ours{rtl::Create<db::TMemoryDataSet>(nullptr)};
  sqlite3* Sqlite = OpenPatientsSqlite();

  TFilterTables() {
    DefinePatients(*Ours);
    FillPatients(*Ours, true, nullptr);
    FillPatientsSqlite(Sqlite);
  }
  ~TFilterTables() { sqlite3_close(Sqlite); }
  TFilterTables(const TFilterTables&) = delete;
  TFilterTables& operator=(const TFilterTables&) = delete;
};

std::unique_ptr<TFilterTables> gFilterTables;

TFilterTables& FilterTables() {
  if (!gFilterTables) gFilterTables = std::make_unique<TFilterTables>();
  return *gFilterTables;
}

// The filter set, then its matches counted; the time includes reading the filter's text.
void OursFilter(benchmark::State& state, const char16_t* Text) {
  db::TMemoryDataSet& data = *FilterTables().Ours;
  data.Open();
  int matches = 0;
  for (auto _ : state) {
    data.SetFilter(Text);
    data.SetFiltered(true);
    matches = data.RecordCount();
    state.PauseTiming();
    data.SetFiltered(false);
    state.ResumeTiming();
  }
  data.Close();
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["matches"] = matches;
}

void SqliteFilter(benchmark::State& state, const char* Sql) {
  sqlite3* db = FilterTables().Sqlite;
  sqlite3_stmt* count = nullptr;
  SqliteCheck(sqlite3_prepare_v2(db, Sql, -1, &count, nullptr), db);
  int matches = 0;
  for (auto _ : state) {
    if (sqlite3_step(count) != SQLITE_ROW) SqliteCheck(SQLITE_ERROR, db);
    matches = sqlite3_column_int(count, 0);
    sqlite3_reset(count);
  }
  sqlite3_finalize(count);
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["matches"] = matches;
}

void BM_FilterLastName(benchmark::State& state) { OursFilter(state, kFilterLastName); }
BENCHMARK(BM_FilterLastName)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_FilterLastNameSqlite(benchmark::State& state) { SqliteFilter(state, kSqliteLastName); }
BENCHMARK(BM_FilterLastNameSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_FilterNoteLike(benchmark::State& state) { OursFilter(state, kFilterNoteLike); }
BENCHMARK(BM_FilterNoteLike)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_FilterNoteLikeSqlite(benchmark::State& state) { SqliteFilter(state, kSqliteNoteLike); }
BENCHMARK(BM_FilterNoteLikeSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  rtl::Units::Initialize({rtl::RtlUnit});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    bench::TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::TSummaryReporter::Heading("million rows filled per second");
    reporter.Row("ten-field table, 1 000 000 rows filled vs SQLite :memory:", "BM_FillTenFields",
                 "BM_FillTenFieldsSqlite", 1e6);
    bench::TSummaryReporter::Heading("heap bytes per record");
    bench::TSummaryReporter::PrintRow("ten-field table, bytes per record vs SQLite :memory:", gOursBytesPerRecord,
                                      gSqliteBytesPerRecord, true);
    bench::TSummaryReporter::PrintRow("ten-field table, bytes per record vs the raw data", gOursBytesPerRecord,
                                      gRawBytesPerRecord, true);
    bench::TSummaryReporter::PrintRow("ten-field table, balance as Currency vs as a double",
                                      gOursCurrencyBytesPerRecord, gOursBytesPerRecord, true);
    bench::TSummaryReporter::Heading("million rows filtered per second");
    reporter.Row("filter LastName = value, count vs SQLite WHERE", "BM_FilterLastName", "BM_FilterLastNameSqlite", 1e6);
    reporter.Row("filter Note like pattern, count vs SQLite WHERE", "BM_FilterNoteLike", "BM_FilterNoteLikeSqlite",
                 1e6);
  }
  benchmark::Shutdown();
  gFilterTables.reset();
  gTable.reset();
  rtl::Units::Finalize();
  return 0;
}
