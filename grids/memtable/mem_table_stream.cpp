// The in-memory table in the platform's component stream: one value in its descriptor's
// form, the records as the list's "Data" property, and the table with its structure and
// records list as children.

#include <cstdlib>

#include "components/tools/text/invariant_text.h"
#include "grids/memtable/mem_table_common.h"
#include "grids/memtable/mem_table_data.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/variant_fmt_bcd.h"
#include "platform/rtl/variant_sql_timestamp.h"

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

void AppendTwoDigits(rtl::String& Text, int Value) {
  Text += static_cast<rtl::Char>(u'0' + Value / 10 % 10);
  Text += static_cast<rtl::Char>(u'0' + Value % 10);
}

rtl::TSQLTimeStamp ClockOf(const rtl::TSQLTimeStampOffset& Value) {
  return {Value.Year, Value.Month, Value.Day, Value.Hour, Value.Minute, Value.Second, Value.Fractions};
}

// The ISO text of a time stamp; an offset of zero is not written.
rtl::String OffsetTimeStampText(const rtl::TSQLTimeStampOffset& Value) {
  rtl::String text = rtl::SQLTimeStampToStr(ClockOf(Value));
  if (Value.TimeZoneHour == 0 && Value.TimeZoneMinute == 0) return text;
  text += Value.TimeZoneHour * 60 + Value.TimeZoneMinute < 0 ? u'-' : u'+';
  AppendTwoDigits(text, std::abs(Value.TimeZoneHour));
  text += u':';
  AppendTwoDigits(text, std::abs(Value.TimeZoneMinute));
  return text;
}

[[noreturn]] void BadTimeStampText(const rtl::String& Text) {
  throw rtl::EConvertError(u"'" + Text + u"' is not a valid SQL time stamp");
}

// The number at the 1-based positions From to To of Text, every one a digit: ".2" is no
// fraction of 2 milliseconds.
int NumberAt(const rtl::String& Text, std::size_t From, std::size_t To) {
  if (Text.size() < To) BadTimeStampText(Text);
  const rtl::String digits = Text.substr(From - 1, To - From + 1);
  int value = 0;
  for (rtl::Char c : digits) {
    if (c < u'0' || c > u'9') BadTimeStampText(Text);
    value = value * 10 + (c - u'0');
  }
  return value;
}

// Reads the text by character positions: the date is required, a time part the text ends
// before counts as zero, then an optional ".fff" and an optional "+hh:mm" or "-hh:mm".
// Anything past that is not looked at. A date or time out of range raises too.
rtl::TSQLTimeStampOffset ParseTimeStampText(const rtl::String& Text) {
  rtl::TSQLTimeStampOffset value;
  value.Year = static_cast<rtl::Word>(NumberAt(Text, 1, 4));
  value.Month = static_cast<rtl::Word>(NumberAt(Text, 6, 7));
  value.Day = static_cast<rtl::Word>(NumberAt(Text, 9, 10));
  const auto timePart = [&](std::size_t From) {
    return static_cast<rtl::Word>(Text.size() < From ? 0 : NumberAt(Text, From, From + 1));
  };
  value.Hour = timePart(12);
  value.Minute = timePart(15);
  value.Second = timePart(18);
  std::size_t sign = 20;
  if (Text.size() >= 20 && Text[19] == u'.') {
    value.Fractions = static_cast<rtl::Word>(NumberAt(Text, 21, 23));
    sign = 24;
  }
  if (Text.size() >= sign && (Text[sign - 1] == u'+' || Text[sign - 1] == u'-')) {
    const int factor = Text[sign - 1] == u'-' ? -1 : 1;
    value.TimeZoneHour = static_cast<rtl::SmallInt>(factor * NumberAt(Text, sign + 1, sign + 2));
    value.TimeZoneMinute = static_cast<rtl::SmallInt>(factor * NumberAt(Text, sign + 4, sign + 5));
  }
  if (!rtl::IsValidSQLTimeStampOffset(value)) BadTimeStampText(Text);
  return value;
}

bool IsTextKind(rtl::TVarType Kind) {
  return Kind == rtl::varOleStr || Kind == rtl::varString || Kind == rtl::varUString;
}

}  // namespace

void TMTDataFieldVd::WriteDataToWriter(const rtl::Variant& Value, rtl::TWriter* Writer) {
  if (IsBinaryFormType(DataType())) {
    // The bytes first: a value that has none raises before anything is written.
    Writer->WriteBinary(rtl::VarIsNull(Value) ? rtl::TBytes() : rtl::VarArrayToBytes(Value));
    return;
  }
  if (rtl::VarIsNull(Value)) {
    // The writer's own Null is the end-of-list tag, which would end the record.
    Writer->WriteValue(rtl::vaNil);
    return;
  }
  if (rtl::VarIsEmpty(Value)) throw rtl::Exception(u"\"TMemoryRecordVd.WriteData\" - Invalid variant type - varEmpty");
  if (rtl::VarIsSQLTimeStamp(Value)) {
    Writer->WriteString(rtl::SQLTimeStampToStr(rtl::VarToSQLTimeStamp(Value)));
  } else if (rtl::VarIsSQLTimeStampOffset(Value)) {
    Writer->WriteString(OffsetTimeStampText(rtl::VarToSQLTimeStampOffset(Value)));
  } else if (rtl::VarIsFMTBcd(Value)) {
    Writer->WriteString(VarToInvariantStrVd(Value));
  } else {
    Writer->WriteVariant(Value);
  }
}

void TMTDataFieldVd::ReadDataFromReader(rtl::Variant& Value, rtl::TReader* Reader) {
  const rtl::TVarType kind = VarDataType();
  if (IsBinaryFormType(DataType())) {
    const rtl::TBytes bytes = Reader->ReadBinary();
    Value = kind == rtl::varString ? rtl::Variant(rtl::AnsiString(bytes.begin(), bytes.end()))
                                   : rtl::VarArrayFromBytes(bytes);
    return;
  }
  rtl::Variant read = Reader->ReadVariant();
  if (rtl::VarIsEmpty(read)) {
    Value = rtl::Variant::Null();
    return;
  }
  if (kind == rtl::VarFMTBcd()) {
    read = InvariantStrToVarVd(VarToInvariantStrVd(read), kind);
  } else if (kind == rtl::VarSQLTimeStamp() && IsTextKind(rtl::VarType(read))) {
    read = rtl::VarSQLTimeStampCreate(ClockOf(ParseTimeStampText(rtl::VarToStr(read))));
  } else if (kind == rtl::VarSQLTimeStampOffset() && IsTextKind(rtl::VarType(read))) {
    read = rtl::VarSQLTimeStampOffsetCreate(ParseTimeStampText(rtl::VarToStr(read)));
  }
  Value = MTConvertValueForField(read, this);
}

void TRecordsListVd::DefineProperties(rtl::TFiler* Filer) {
  rtl::TComponent::DefineProperties(Filer);
  Filer->DefineProperty(u"Data", {this, &TRecordsListVd::ReadData}, {this, &TRecordsListVd::WriteData},
                        DataDiffers(Filer->Ancestor()));
}

bool TRecordsListVd::DataDiffers(rtl::TPersistent* Ancestor) {
  if (Ancestor == nullptr) return Count() > 0;
  auto* ancestor = dynamic_cast<TRecordsListVd*>(Ancestor);
  if (ancestor == nullptr || ancestor->ClassType() != ClassType()) return true;
  const auto dataOf = [](TRecordsListVd* List) {
    rtl::TMemoryStream stream;
    rtl::TWriter writer(&stream);
    List->WriteData(&writer);
    const auto* bytes = static_cast<const rtl::Byte*>(stream.Memory());
    return rtl::TBytes(bytes, bytes + stream.Size());
  };
  return dataOf(this) != dataOf(ancestor);
}

void TRecordsListVd::WriteData(rtl::TWriter* Writer) {
  TMTDataStructVd* structure = DataStruct();
  const rtl::Integer fieldCount = RecValCount();
  Writer->WriteListBegin();
  for (rtl::Integer i = 0; i < Count(); ++i) {
    const TRecValuesViewVd values = Rec(i)->Data();
    // A record of another layout has no descriptor for some of its values.
    if (static_cast<rtl::Integer>(values.size()) != fieldCount) MTListIndexError(fieldCount);
    Writer->WriteListBegin();
    for (rtl::Integer j = 0; j < fieldCount; ++j)
      structure->DataFields(j)->WriteDataToWriter(values[static_cast<std::size_t>(j)], Writer);
    Writer->WriteListEnd();
  }
  Writer->WriteListEnd();
}

void TRecordsListVd::ReadData(rtl::TReader* Reader) {
  Clear();
  TMTDataStructVd* structure = DataStruct();
  Reader->ReadListBegin();
  TRecDataValues values;
  while (!Reader->EndOfList()) {
    TMemoryRecordVd* rec = NewRecord();
    try {
      Reader->ReadListBegin();
      // Each value is kept as the stream gives it.
      values.assign(rec->Data().size(), rtl::Variant::Null());
      for (std::size_t j = 0; j < values.size(); ++j)
        structure->DataFields(static_cast<rtl::Integer>(j))->ReadDataFromReader(values[j], Reader);
      Reader->ReadListEnd();
      rec->SetValues(values, {});
      FetchRecord(rec);
    } catch (...) {
      // Once attached, the record is the list's, whatever failed after.
      if (!rec->Attached()) rtl::Free(rec);
      throw;
    }
  }
  Reader->ReadListEnd();
}

void TMTDataStructVd::ReadState(rtl::TReader* Reader) {
  rtl::TComponent* const owner = Reader->Owner();
  const rtl::TCreateComponentEvent create = Reader->OnCreateComponent;
  rtl::ScopeExit restore([&] {
    Reader->SetOwner(owner);
    Reader->OnCreateComponent = create;
  });
  Reader->SetOwner(this);
  Reader->OnCreateComponent = [this, create](rtl::TReader* R, const rtl::TClass* Class, rtl::TComponent*& Component) {
    if (R->Parent() == this && !Class->InheritsFrom(TMTDataFieldVd::StaticClass()))
      throw rtl::EReadError(u"A data structure holds no " + Class->ClassName());
    if (create) create(R, Class, Component);
  };
  BeginUpdate();
  try {
    rtl::TComponent::ReadState(Reader);
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

void TMemTableDataVd::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent*) {
  if (FStoreStructInStream) Proc(DataStruct());
  if (FStoreRecordsInStream) Proc(FRecordsList);
}

void TMemTableDataVd::DefineProperties(rtl::TFiler* Filer) {
  rtl::TComponent::DefineProperties(Filer);
  Filer->DefineProperty(u"AutoIncCurValue", {this, &TMemTableDataVd::ReadAutoIncCurValue},
                        {this, &TMemTableDataVd::WriteAutoIncCurValue},
                        FAutoIncrement->CurValue() != FAutoIncrement->InitValue());
}

void TMemTableDataVd::ReadAutoIncCurValue(rtl::TReader* Reader) { FAutoIncrement->SetCurValue(Reader->ReadInteger()); }

void TMemTableDataVd::WriteAutoIncCurValue(rtl::TWriter* Writer) { Writer->WriteInteger(FAutoIncrement->CurValue()); }

void TMemTableDataVd::ReadState(rtl::TReader* Reader) {
  rtl::TComponent* const owner = Reader->Owner();
  const rtl::TCreateComponentEvent create = Reader->OnCreateComponent;
  const rtl::TAncestorNotFoundEvent ancestorNotFound = Reader->OnAncestorNotFound;
  rtl::ScopeExit restore([&] {
    Reader->SetOwner(owner);
    Reader->OnCreateComponent = create;
    Reader->OnAncestorNotFound = ancestorNotFound;
  });
  bool structRead = false;
  bool recordsRead = false;
  // The child the table reads into for a class; the structure may come once, before the
  // records, which follow its layout.
  const auto subObject = [&](const rtl::TClass* Class, bool Inherited) -> rtl::TComponent* {
    if (Class != nullptr && Class->InheritsFrom(TMTDataStructVd::StaticClass())) {
      if (structRead || recordsRead)
        throw rtl::EReadError(u"The data structure of a table comes once, before its records");
      structRead = true;
      // An inherited structure holds only what differs from the one there.
      if (!Inherited) {
        FRecordsList->Clear();
        DataStruct()->Clear();
      }
      return DataStruct();
    }
    if (Class != nullptr && Class->InheritsFrom(TRecordsListVd::StaticClass())) {
      recordsRead = true;
      return FRecordsList;
    }
    throw rtl::EReadError(u"A table holds no " + (Class != nullptr ? Class->ClassName() : rtl::String(u"such child")));
  };
  Reader->OnCreateComponent = [&](rtl::TReader* R, const rtl::TClass* Class, rtl::TComponent*& Component) {
    if (R->Parent() == this) {
      Component = subObject(Class, false);
      return;
    }
    if (create) create(R, Class, Component);
    // Nothing a read makes is left without an owner: the records list has no children.
    if (Component == nullptr && R->Owner() == nullptr)
      throw rtl::EReadError(u"A records list holds no " + Class->ClassName());
  };
  Reader->OnAncestorNotFound = [&](rtl::TReader* R, const rtl::String& Name, const rtl::TClass* Class,
                                   rtl::TComponent*& Component) {
    if (R->Parent() == this && R->Root() != nullptr) {
      if (Name == u"DataStruct") Component = subObject(TMTDataStructVd::StaticClass(), true);
      if (Name == u"RecordsList") Component = subObject(TRecordsListVd::StaticClass(), true);
    }
    if (Component == nullptr && ancestorNotFound) ancestorNotFound(R, Name, Class, Component);
  };
  // Without an owner to search, every child of the table comes through the hooks above.
  Reader->SetOwner(nullptr);
  rtl::TComponent::ReadState(Reader);
}

}  // namespace vd
