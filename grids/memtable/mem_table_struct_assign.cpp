#include <optional>

#include "grids/memtable/mem_table_data.h"
#include "grids/memtable/mem_table_struct.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// The first Size characters of a text a string column of that size keeps. 8-bit text is
// a byte string here: it is cut by bytes, never inside a UTF-8 sequence.
rtl::Variant CutToSize(const rtl::Variant& Value, rtl::Integer Size) {
  const std::size_t size = Size > 0 ? static_cast<std::size_t>(Size) : 0;
  if (rtl::VarType(Value) == rtl::varString) {
    rtl::AnsiString text = Value.AsAnsiString();
    if (text.size() <= size) return Value;
    std::size_t cut = size;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return rtl::Variant(std::move(text));
  }
  if (rtl::VarType(Value) == rtl::varOleStr) {
    rtl::String text = Value.AsString();
    if (text.size() <= size) return Value;
    text.resize(size);
    return rtl::VarAsType(rtl::Variant(std::move(text)), rtl::varOleStr);
  }
  return Value;
}

// One value moved from OldField's column to NewField's: a kind the new column cannot take
// becomes Null, and text is cut to a string column that is new or narrower.
rtl::Variant ConvertForField(const rtl::Variant& Value, const TMTDataFieldVd* OldField,
                             const TMTDataFieldVd* NewField) {
  rtl::Variant result;
  try {
    result = MTConvertValueForField(Value, NewField);
  } catch (const rtl::EVariantTypeCastError&) {
    return rtl::Variant::Null();
  }
  if (rtl::VarIsNull(result)) return result;
  if (dynamic_cast<const TMTStringDataFieldVd*>(NewField) != nullptr &&
      (dynamic_cast<const TMTStringDataFieldVd*>(OldField) == nullptr || OldField->Size() > NewField->Size()))
    return CutToSize(result, NewField->Size());
  return result;
}

struct TConvertedRecordVd {
  TMemoryRecordVd* Rec;
  TRecDataValues Data;
  std::optional<TRecDataValues> OldData;
  std::optional<TRecDataValues> EditData;
};

}  // namespace

void TMTDataStructVd::Assign(rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TMTDataStructVd*>(Source);
  if (source == nullptr) {
    rtl::TComponent::Assign(Source);
    return;
  }
  if (source == this) return;
  BeginUpdate();
  rtl::ScopeExit endUpdate([this] { EndUpdate(true); });

  // Every array is converted before anything is replaced: a value that fails leaves the
  // records, the descriptors and their identities as they were.
  std::vector<TConvertedRecordVd> converted;
  TRecordsListVd* records = FMemTableData != nullptr ? FMemTableData->RecordsList() : nullptr;
  if (records != nullptr && records->Count() > 0) {
    std::vector<const TMTDataFieldVd*> oldFields;
    std::vector<rtl::Integer> oldPositions;
    for (rtl::Integer j = 0; j < source->Count(); ++j) {
      const TMTDataFieldVd* oldField = FindFieldByGIUD(source->DataFields(j)->GUID());
      oldFields.push_back(oldField);
      oldPositions.push_back(oldField != nullptr ? oldField->Index() : -1);
    }
    const auto convert = [&](const TRecValuesViewVd& Values) {
      TRecDataValues result(static_cast<std::size_t>(source->Count()), rtl::Variant::Null());
      for (rtl::Integer j = 0; j < source->Count(); ++j) {
        const rtl::Integer from = oldPositions[j];
        if (from < 0 || from >= static_cast<rtl::Integer>(Values.size())) continue;
        result[j] = ConvertForField(Values[static_cast<std::size_t>(from)], oldFields[j], source->DataFields(j));
      }
      return result;
    };
    converted.reserve(static_cast<std::size_t>(records->Count()));
    for (rtl::Integer i = 0; i < records->Count(); ++i) {
      TMemoryRecordVd* rec = records->Rec(i);
      TConvertedRecordVd item{rec, convert(rec->Data()), std::nullopt, std::nullopt};
      if (rec->OldData()) item.OldData = convert(*rec->OldData());
      if (rec->EditData()) item.EditData = convert(*rec->EditData());
      converted.push_back(std::move(item));
    }
  }

  Clear();
  for (rtl::Integer j = 0; j < source->Count(); ++j) {
    TMTDataFieldVd* field = CreateField(source->DataFields(j)->ClassType());
    field->Assign(source->DataFields(j));
  }
  for (TConvertedRecordVd& item : converted) {
    item.Rec->TakeConvertedValues(item.Data, item.OldData, item.EditData, {});
  }
}

}  // namespace vd
