#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_vcldbif.h"

#include <cstring>
#include <limits>
#include <string>

#include "components/base/language_consts.h"
#include "components/tools/data/field_list_values.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"

namespace vd {

// Named apart: the grid's formats are compiled together in batches.
namespace {
namespace bif {

constexpr char kSignatura[7] = {'V', 'C', 'L', 'D', 'B', 'I', 'F'};
constexpr std::uint8_t kVersion = 1;

enum TVCLDBIFTag : std::uint8_t {
  tagEnd = 0,
  tagUnassigned = 1,
  tagNull = 2,
  tagInteger = 3,
  tagFloat = 4,
  tagString = 5,
  tagBytes = 6,
  tagWideString = 7
};

[[noreturn]] void InvalidFormat() {
  throw rtl::Exception(u"TDBGridVdImportAsVCLDBIF.ReadPrefix: " + VoDidLanguageConsts()->InvalidVCLDBIFFormat());
}

// --- Writing

void WriteByte(rtl::TStream* Stream, std::uint8_t Value) { Stream->WriteBuffer(&Value, 1); }

// A tag and a 32-bit number after it, in one write.
void WriteTagged(rtl::TStream* Stream, std::uint8_t Tag, std::int32_t Value) {
  const auto bits = static_cast<std::uint32_t>(Value);
  const std::uint8_t bytes[5] = {Tag, static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                 static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  Stream->WriteBuffer(bytes, 5);
}

// A tag, the byte count and the bytes; the count field is 32 bits wide.
void WriteCounted(rtl::TStream* Stream, std::uint8_t Tag, const void* Data, std::size_t Size) {
  if (Size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw rtl::EWriteError(u"A value is too large for the VCLDBIF format");
  WriteTagged(Stream, Tag, static_cast<std::int32_t>(Size));
  if (Size > 0) Stream->WriteBuffer(Data, static_cast<rtl::Integer>(Size));
}

void WriteWideString(rtl::TStream* Stream, const rtl::String& Text) {
  std::string bytes;
  bytes.reserve(Text.size() * 2);
  for (const rtl::Char unit : Text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  WriteCounted(Stream, tagWideString, bytes.data(), bytes.size());
}

// The key fields of a column with active lookup data, in the order its names list them.
TFieldsArrVd LookupKeyFields(TColumnVd* Column) {
  TFieldsArrVd keys;
  TCustomDBGridVd* grid = Column->Grid();
  db::TDataSet* dataSet = grid != nullptr && grid->DataSource() != nullptr ? grid->DataSource()->DataSet() : nullptr;
  if (dataSet != nullptr) FieldNamesToFieldsArrVd(dataSet, grid, Column->LookupParams()->KeyFieldNames(), keys);
  return keys;
}

// --- Reading

std::uint8_t ReadByte(rtl::TStream* Stream) {
  std::uint8_t value = 0;
  if (Stream->Read(&value, 1) != 1) InvalidFormat();
  return value;
}

void ReadExact(rtl::TStream* Stream, void* Buffer, rtl::Integer Count) {
  if (Count > 0 && Stream->Read(Buffer, Count) != Count) InvalidFormat();
}

std::int32_t Int32Of(const std::uint8_t* Bytes) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bytes[0]) | static_cast<std::uint32_t>(Bytes[1]) << 8 |
                                   static_cast<std::uint32_t>(Bytes[2]) << 16 |
                                   static_cast<std::uint32_t>(Bytes[3]) << 24);
}

std::int32_t ReadInt32(rtl::TStream* Stream) {
  std::uint8_t bytes[4];
  ReadExact(Stream, bytes, 4);
  return Int32Of(bytes);
}

// The length of a counted value. It comes from another process: a negative one, or one
// past the bytes the stream still holds, is refused before anything is allocated for it.
rtl::Integer ReadLength(rtl::TStream* Stream) {
  const std::int32_t length = ReadInt32(Stream);
  if (length < 0 || length > Stream->Size() - Stream->Position()) InvalidFormat();
  return length;
}

std::string ReadCounted(rtl::TStream* Stream) {
  const rtl::Integer length = ReadLength(Stream);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ReadExact(Stream, bytes.data(), length);
  return bytes;
}

// Whether Column takes a pasted value. A memo column refuses typing in its cell unless the
// grid shows memo text, which an editor in the cell needs; a value pasted whole needs no
// editor, so for a memo only the rest of the column's test applies.
bool TakesValue(TColumnVd* Column) {
  if (Column->CanModify(false)) return true;
  db::TField* field = Column->Field();
  TCustomDBGridVd* grid = Column->Grid();
  if (field == nullptr || grid == nullptr || dynamic_cast<db::TMemoField*>(field) == nullptr ||
      Column->LookupParams()->LookupActive())
    return false;
  return !grid->ReadOnly() && grid->DataLink()->Active() && !grid->DataLink()->ReadOnly() && !Column->ReadOnly() &&
         field->CanModify() && grid->CanEditByAllowedOperations();
}

}  // namespace bif
}  // namespace

// ---------------------------------------------------------------------------------------
// Writing

void WriteValueToVCLDBIFStream(rtl::TStream* Stream, TColumnVd* Column) {
  if (Column->LookupParams()->LookupActive()) {
    // The keys, not the shown text: the target resolves its own lookup from them.
    rtl::Owned<rtl::TStringList> items{rtl::Create<rtl::TStringList>()};
    for (db::TField* key : bif::LookupKeyFields(Column)) items->Add(key->AsString());
    bif::WriteWideString(Stream, items->CommaText());
    return;
  }
  db::TField* field = Column->Field();
  if (field == nullptr) return bif::WriteByte(Stream, bif::tagUnassigned);
  if (field->IsNull()) return bif::WriteByte(Stream, bif::tagNull);
  switch (field->DataType()) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftAutoInc:
    case db::ftShortint:
    case db::ftByte:
      bif::WriteTagged(Stream, bif::tagInteger, field->AsInteger());
      return;
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftBCD:
    case db::ftDate:
    case db::ftTime:
    case db::ftDateTime:
    case db::ftTimeStamp:
    case db::ftFMTBcd:
    case db::ftSingle: {
      const double value = field->AsFloat();
      std::uint8_t bytes[9] = {bif::tagFloat};
      std::memcpy(bytes + 1, &value, 8);
      Stream->WriteBuffer(bytes, 9);
      return;
    }
    case db::ftString:
    case db::ftBoolean:
    case db::ftMemo:
    case db::ftFixedChar:
    case db::ftLargeint:
    case db::ftOraClob:
    case db::ftGuid:
    case db::ftOraTimeStamp:
    case db::ftOraInterval:
    case db::ftLongWord:
    case db::ftExtended: {
      const rtl::AnsiString text = field->AsAnsiString();
      bif::WriteCounted(Stream, bif::tagString, text.data(), text.size());
      return;
    }
    case db::ftBytes:
    case db::ftVarBytes:
    case db::ftBlob:
    case db::ftGraphic:
    case db::ftFmtMemo:
    case db::ftParadoxOle:
    case db::ftDBaseOle:
    case db::ftTypedBinary:
    case db::ftOraBlob: {
      const rtl::AnsiString bytes = field->AsAnsiString();
      bif::WriteCounted(Stream, bif::tagBytes, bytes.data(), bytes.size());
      return;
    }
    case db::ftWideString:
    case db::ftFixedWideChar:
    case db::ftWideMemo:
      bif::WriteWideString(Stream, field->AsWideString());
      return;
    default:
      bif::WriteByte(Stream, bif::tagUnassigned);
      return;
  }
}

void TDBGridVdExportAsVCLDBIF::WritePrologue() {
  TColumnsVdList* columns = ExpCols();
  rtl::TStream* stream = Stream();
  stream->WriteBuffer(bif::kSignatura, sizeof bif::kSignatura);
  bif::WriteTagged(stream, bif::kVersion, columns->Count());
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    bif::WriteByte(stream, columns->Column(i)->Visible() ? 1 : 0);
    // The name is left empty: values go to the target's columns by position.
    bif::WriteByte(stream, 0);
  }
}

void TDBGridVdExportAsVCLDBIF::WriteEpilogue() { bif::WriteByte(Stream(), bif::tagEnd); }

void TDBGridVdExportAsVCLDBIF::WriteDataCell(TColumnVd* Column, TColCellParamsVd* /*CellParams*/) {
  WriteValueToVCLDBIFStream(Stream(), Column);
}

// ---------------------------------------------------------------------------------------
// Reading

bool ReadValueFromVCLDBIFStream(rtl::TStream* Stream, rtl::Variant& Value) {
  const std::uint8_t tag = bif::ReadByte(Stream);
  Value = rtl::Variant::Unassigned();
  switch (tag) {
    case bif::tagEnd:
      return false;
    case bif::tagUnassigned:
      break;
    case bif::tagNull:
      Value = rtl::Variant::Null();
      break;
    case bif::tagInteger:
      Value = rtl::Variant(static_cast<int>(bif::ReadInt32(Stream)));
      break;
    case bif::tagFloat: {
      double value = 0;
      bif::ReadExact(Stream, &value, 8);
      Value = rtl::Variant(value);
      break;
    }
    case bif::tagString:
    case bif::tagBytes:
      Value = rtl::Variant(bif::ReadCounted(Stream));
      break;
    case bif::tagWideString: {
      // An odd byte count leaves its last byte out of the text.
      const std::string bytes = bif::ReadCounted(Stream);
      rtl::String text(bytes.size() / 2, u'\0');
      for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<rtl::Char>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                         static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
      Value = rtl::Variant(std::move(text));
      break;
    }
    default:
      throw rtl::Exception(u"ReadValueFromVCLDBIFStream: Unixpected value type: " + rtl::IntToStr(tag));
  }
  return true;
}

void ReadPrefix(rtl::TStream* Stream, TVCLDBIF_BOF& Prefix, TVCLDBIFFieldNames& FieldNames) {
  FieldNames.clear();
  std::uint8_t header[sizeof(TVCLDBIF_BOF)];
  bif::ReadExact(Stream, header, sizeof header);
  std::memcpy(Prefix.Signatura, header, sizeof Prefix.Signatura);
  Prefix.Version = header[7];
  Prefix.ColCount = bif::Int32Of(header + 8);
  if (std::memcmp(Prefix.Signatura, bif::kSignatura, sizeof bif::kSignatura) != 0) bif::InvalidFormat();
  // No writer counts columns below zero.
  if (Prefix.ColCount < 0) bif::InvalidFormat();
  for (std::int32_t i = 0; i < Prefix.ColCount; ++i) {
    TVCLDBIFFieldName name;
    name.Visible = bif::ReadByte(Stream) != 0;
    std::string bytes;
    for (std::uint8_t c = bif::ReadByte(Stream); c != 0; c = bif::ReadByte(Stream))
      bytes.push_back(static_cast<char>(c));
    name.Name = rtl::Utf8ToString(bytes);
    FieldNames.push_back(std::move(name));
  }
}

void TDBGridVdImportAsVCLDBIF::ImportFromStream(rtl::TStream* AStream, bool IsImportAll) {
  FIgnoreAll = false;
  FPrefix = TVCLDBIF_BOF{};
  FFieldNames.clear();
  LastValue = rtl::Variant::Unassigned();
  TDBGridVdImport::ImportFromStream(AStream, IsImportAll);
}

void TDBGridVdImportAsVCLDBIF::ReadPrologue() {
  ReadPrefix(Stream(), FPrefix, FFieldNames);
  ReadAhead();
  // Values with no column to go to would never be used up, and an import that makes a
  // record per input record would never end.
  if (FPrefix.ColCount == 0 && !Eos) bif::InvalidFormat();
}

void TDBGridVdImportAsVCLDBIF::ReadAhead() {
  if (Eos) return;
  if (!ReadValueFromVCLDBIFStream(Stream(), LastValue)) Eos = true;
}

void TDBGridVdImportAsVCLDBIF::ImportRecord(TColumnsVdList* ColumnsList) {
  // After the end tag every value would be unassigned, which changes nothing.
  if (Eos) return;
  for (std::int32_t i = 0; i < FPrefix.ColCount; ++i)
    ImportCell(i < ColumnsList->Count() ? ColumnsList->Column(i) : nullptr);
}

void TDBGridVdImportAsVCLDBIF::ImportCell(TColumnVd* Column) {
  ApplyValue(Column, LastValue);
  ReadAhead();
}

void TDBGridVdImportAsVCLDBIF::ApplyValue(TColumnVd* Column, const rtl::Variant& Value) {
  if (rtl::VarIsEmpty(Value) || Column == nullptr || !bif::TakesValue(Column)) return;
  // Stores one value in Field, by the column's own path unless Field is one of several
  // lookup keys, which that path cannot take one by one.
  const auto apply = [&](db::TField* Field, const rtl::Variant& AValue, bool ByField) {
    try {
      db::TDataSet* dataSet = Field->DataSet();
      if (dataSet->CanModify()) dataSet->Edit();
      if (dataSet->State() != db::dsEdit && dataSet->State() != db::dsInsert) return;
      const bool empty = dynamic_cast<db::TNumericField*>(Field) != nullptr && rtl::VarToStr(AValue).empty();
      if (!ByField)
        Column->SetValueAsVariant(empty ? rtl::Variant::Null() : AValue);
      else if (empty)
        Field->Clear();
      else
        Field->SetAsVariant(AValue);
    } catch (const rtl::Exception& E) {
      AskIgnoreImportError(E, FIgnoreAll);
    }
  };
  if (Column->LookupParams()->LookupActive()) {
    const TFieldsArrVd keys = bif::LookupKeyFields(Column);
    rtl::Owned<rtl::TStringList> items{rtl::Create<rtl::TStringList>()};
    items->SetCommaText(rtl::VarToStr(Value));
    // Fewer items than keys raise the list's index error, which ends the import.
    for (std::size_t i = 0; i < keys.size(); ++i)
      apply(keys[i], rtl::Variant(items->Strings(static_cast<rtl::Integer>(i))), keys.size() > 1);
    return;
  }
  if (db::TField* field = Column->Field()) apply(field, Value, false);
}

}  // namespace vd
