// Feeds arbitrary bytes to the in-memory table: input that starts with the component
// stream's signature is read as a table's stream into a fresh table; any other input is
// read as the records list's "Data" value against a structure with a column of every value
// form. Besides memory and undefined-behaviour faults it stops on broken promises:
// - a read succeeds or raises one of the platform's errors;
// - however the read ended, the table is whole: every record holds one value per field;
// - the table then writes without error, and what it wrote reads into a fresh table with
//   the same structure and the same values, kind for kind.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#include "grids/memtable/mem_table_data.h"
#include "grids/memtable/mem_table_unit.h"
#include "platform/db/db_unit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant_fmt_bcd.h"
#include "platform/rtl/variant_sql_timestamp.h"

namespace {

[[noreturn]] void Fail(const char* What, const std::string& Detail = {}) {
  std::fprintf(stderr, "mem_table_stream_fuzz: %s %s\n", What, Detail.c_str());
  std::abort();
}

// The columns the "Data" input is read against.
void BuildStructure(vd::TMTDataStructVd* Struct) {
  const struct {
    const char16_t* Name;
    db::TFieldType DataType;
    rtl::Integer Size;
  } columns[] = {
      {u"Id", db::ftInteger, 0},    {u"Small", db::ftSmallint, 0},   {u"Big", db::ftLargeint, 0},
      {u"Name", db::ftString, 20},  {u"Wide", db::ftWideString, 20}, {u"Amount", db::ftFloat, 0},
      {u"Cost", db::ftCurrency, 0}, {u"Price", db::ftFMTBcd, 4},     {u"Paid", db::ftBoolean, 0},
      {u"Born", db::ftDateTime, 0}, {u"At", db::ftTimeStamp, 0},     {u"Zoned", db::ftTimeStampOffset, 0},
      {u"Photo", db::ftBlob, 0},    {u"Any", db::ftVariant, 0},      {u"Memo", db::ftMemo, 0},
  };
  for (const auto& c : columns) Struct->BuildDataFieldForDef(c.Name, c.DataType, c.Size, 0);
}

std::string BytesOf(rtl::TMemoryStream& Stream) {
  return std::string(static_cast<const char*>(Stream.Memory()), static_cast<std::size_t>(Stream.Size()));
}

bool IsStreamSignature(const std::string& Input) {
  return Input.size() >= sizeof rtl::FilerSignature &&
         std::memcmp(Input.data(), rtl::FilerSignature, sizeof rtl::FilerSignature) == 0;
}

// Reads Input into Table as the fuzzer's input says; false when the read refused it.
bool Read(vd::TMemTableDataVd* Table, const std::string& Input, bool WholeTable) {
  rtl::TMemoryStream stream;
  if (!Input.empty()) stream.WriteBuffer(Input.data(), static_cast<rtl::Integer>(Input.size()));
  stream.SetPosition(0);
  try {
    if (WholeTable) {
      rtl::ReadComponent(&stream, Table);
    } else {
      rtl::TReader reader(&stream);
      Table->RecordsList()->ReadData(&reader);
    }
    return true;
  } catch (const rtl::Exception&) {
    return false;
  }
}

std::string Write(vd::TMemTableDataVd* Table, bool WholeTable) {
  rtl::TMemoryStream stream;
  try {
    if (WholeTable) {
      rtl::WriteComponent(&stream, Table);
    } else {
      rtl::TWriter writer(&stream);
      Table->RecordsList()->WriteData(&writer);
    }
  } catch (const rtl::Exception& e) {
    Fail("what was read does not write:", rtl::StringToUtf8(e.ClassName() + u": " + e.Message()));
  }
  return BytesOf(stream);
}

void CheckWhole(vd::TMemTableDataVd* Table) {
  const rtl::Integer fields = Table->DataStruct()->Count();
  vd::TRecordsListVd* list = Table->RecordsList();
  for (rtl::Integer i = 0; i < list->Count(); ++i)
    if (static_cast<rtl::Integer>(list->Rec(i)->Data().size()) != fields || list->Rec(i)->Index() != i)
      Fail("a record does not fit its table");
}

bool SameFloat(double A, double B) {
  return (std::isnan(A) && std::isnan(B)) || std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B);
}

bool IsIntegerKind(rtl::TVarType Kind) {
  switch (Kind) {
    case rtl::varShortInt:
    case rtl::varSmallint:
    case rtl::varInteger:
    case rtl::varByte:
    case rtl::varWord:
    case rtl::varLongWord:
    case rtl::varInt64:
    case rtl::varUInt64:
      return true;
    default:
      return false;
  }
}

// Equal kind and equal value, text compared unit by unit rather than by the locale. The
// stream keeps an integer by its value, in the smallest form that holds it: a variant
// field's Int64 that an input wrote wider than it needs reads back as an Integer.
bool SameValue(const rtl::Variant& A, const rtl::Variant& B) {
  const rtl::TVarType kind = rtl::VarType(A);
  if (IsIntegerKind(kind) && IsIntegerKind(rtl::VarType(B))) return A.AsInt64() == B.AsInt64();
  if (kind != rtl::VarType(B)) return false;
  if (rtl::VarIsNull(A) || rtl::VarIsEmpty(A)) return true;
  if (rtl::VarIsArray(A)) return rtl::VarArrayToBytes(A) == rtl::VarArrayToBytes(B);
  if (kind == rtl::varString) return A.AsAnsiString() == B.AsAnsiString();
  if (kind == rtl::varOleStr || kind == rtl::varUString) return A.AsString() == B.AsString();
  if (kind == rtl::varSingle || kind == rtl::varDouble || kind == rtl::varDate)
    return SameFloat(A.AsFloat(), B.AsFloat());
  if (rtl::VarIsSQLTimeStamp(A)) return rtl::VarToSQLTimeStamp(A) == rtl::VarToSQLTimeStamp(B);
  if (rtl::VarIsSQLTimeStampOffset(A)) return rtl::VarToSQLTimeStampOffset(A) == rtl::VarToSQLTimeStampOffset(B);
  if (rtl::VarIsFMTBcd(A)) return rtl::VarToBcd(A) == rtl::VarToBcd(B);
  return A == B;
}

void CheckSame(vd::TMemTableDataVd* Read, vd::TMemTableDataVd* Again) {
  vd::TMTDataStructVd* structure = Read->DataStruct();
  if (Again->DataStruct()->Count() != structure->Count()) Fail("the structure read back has other fields");
  for (rtl::Integer f = 0; f < structure->Count(); ++f) {
    vd::TMTDataFieldVd* field = structure->DataFields(f);
    vd::TMTDataFieldVd* copy = Again->DataStruct()->DataFields(f);
    if (typeid(*field) != typeid(*copy) || field->FieldName() != copy->FieldName() ||
        field->DataType() != copy->DataType() || field->VarDataType() != copy->VarDataType())
      Fail("a field read back differs:", rtl::StringToUtf8(field->FieldName()));
  }
  vd::TRecordsListVd* list = Read->RecordsList();
  if (Again->RecordsList()->Count() != list->Count()) Fail("the records read back are not as many");
  for (rtl::Integer r = 0; r < list->Count(); ++r)
    for (rtl::Integer f = 0; f < structure->Count(); ++f)
      if (!SameValue(list->Rec(r)->Data()[static_cast<std::size_t>(f)],
                     Again->RecordsList()->Rec(r)->Data()[static_cast<std::size_t>(f)]))
        Fail("a value read back differs in field", rtl::StringToUtf8(structure->DataFields(f)->FieldName()));
  if (Again->AutoIncrement()->CurValue() != Read->AutoIncrement()->CurValue() ||
      Again->AutoIncrement()->InitValue() != Read->AutoIncrement()->InitValue() ||
      Again->AutoIncrement()->Step() != Read->AutoIncrement()->Step())
    Fail("the counter read back differs");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtl::Units::Initialize({rtl::RtlUnit, db::DbUnit, vd::MemTableDataVdUnit});
  std::atexit([] { rtl::Units::Finalize(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const bool wholeTable = IsStreamSignature(input);
  rtl::Owned<vd::TMemTableDataVd> table(rtl::Create<vd::TMemTableDataVd>(nullptr));
  if (!wholeTable) BuildStructure(table->DataStruct());
  Read(table.get(), input, wholeTable);
  CheckWhole(table.get());

  // The stream of the whole table carries what it holds only when asked to.
  if (wholeTable) {
    table->SetStoreStructInStream(true);
    table->SetStoreRecordsInStream(true);
  }
  const std::string written = Write(table.get(), wholeTable);
  rtl::Owned<vd::TMemTableDataVd> again(rtl::Create<vd::TMemTableDataVd>(nullptr));
  if (!wholeTable) BuildStructure(again->DataStruct());
  if (!Read(again.get(), written, wholeTable)) Fail("what the table wrote does not read back");
  CheckSame(table.get(), again.get());
  if (Write(again.get(), wholeTable) != written) Fail("a table read back writes other bytes");
  return 0;
}
