/*
 * Writes a field's value to a stream and reads it back. Both directions choose the form by the
 * field's DataType, so a value must be read by a field of the same form as the one that wrote it.
 */
#include "grids/addons/mem_table_fields.h"
#include "grids/addons/mem_table_var_kinds.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"

namespace vd {

namespace {

// The types whose values travel as a counted block of bytes.
bool IsBinaryFormType(db::TFieldType DataType) {
  switch (DataType) {
    case db::ftBytes:
    case db::ftVarBytes:
    case db::ftBlob:
    case db::ftGraphic:
    case db::ftParadoxOle:
    case db::ftDBaseOle:
    case db::ftTypedBinary:
    case db::ftOraBlob:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TMTDataFieldVd::WriteDataToWriter(const rtl::Variant& Value, rtl::TWriter* Writer) {
  if (IsBinaryFormType(DataType())) {
    // Null becomes a block of no bytes, so the reader cannot tell it from an empty value.
    Writer->WriteBinary(rtl::VarIsNull(Value) ? rtl::TBytes() : rtl::VarArrayToBytes(Value));
    return;
  }
  if (rtl::VarIsNull(Value)) {
    Writer->WriteValue(rtl::vaNil);
    return;
  }
  // Null has already left above; an unassigned variant is refused rather than stored as Null.
  if (rtl::VarIsEmpty(Value)) throw rtl::Exception(u"\"TMemoryRecordVd.WriteData\" - Invalid variant type - varEmpty");
  Writer->WriteVariant(Value);
}

void TMTDataFieldVd::ReadDataFromReader(rtl::Variant& Value, rtl::TReader* Reader) {
  if (IsBinaryFormType(DataType())) {
    const rtl::TBytes bytes = Reader->ReadBinary();
    Value = VarDataType() == rtl::varString ? rtl::Variant(rtl::AnsiString(bytes.begin(), bytes.end()))
                                            : rtl::VarArrayFromBytes(bytes);
    return;
  }
  const rtl::Variant read = Reader->ReadVariant();
  // Empty turns into Null before the cast, which gives other values the field's own variant kind.
  Value = rtl::VarIsEmpty(read) ? rtl::Variant::Null() : rtl::VarAsType(read, VarDataType());
}

}  // namespace vd
