// Binary and blob fields: TBinaryField (bytes, var bytes), TBlobField with its memo,
// wide memo and graphic kinds, and their streams.

#include <algorithm>
#include <typeinfo>

#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/stream_persist.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"

namespace db {

namespace {

// Binary text is one character per byte, so every byte survives the round trip.
String BytesToLatin1(const TBytes& Bytes) { return String(Bytes.begin(), Bytes.end()); }

// Keeps only the low byte of each character: U+0141 becomes 0x41. Text made by BytesToLatin1 has
// no character above 0xFF and so comes back unchanged.
TBytes Latin1ToBytes(const String& Text) {
  TBytes bytes;
  bytes.reserve(Text.size());
  for (Char c : Text) bytes.push_back(static_cast<rtl::Byte>(c));
  return bytes;
}

// Reads either form a field's data may take: text gives one byte per character, anything else is
// read as a byte array. Null gives no bytes, so callers cannot tell it from an empty value.
TBytes DataBytes(const Variant& Data) {
  if (rtl::VarIsNull(Data)) return {};
  if (Data.VarType() == rtl::varUString) return Latin1ToBytes(Data.AsString());
  return rtl::VarArrayToBytes(Data);
}

}  // namespace

// ---- TBinaryField ----

TBinaryField::TBinaryField(rtl::TComponent* AOwner) : TField(AOwner) { InitSize(16); }

// A binary column needs room for at least one byte, whereas TBlobField accepts a size of 0.
void TBinaryField::CheckTypeSize(Integer Value) const {
  if (Value < 1) DatabaseError(SInvalidFieldSize);
}

TBytes TBinaryField::AsBytes() const { return DataBytes(GetData()); }

// Fits the value to the column before storing it. With Size 4, six bytes are cut to four; two
// bytes stay two in a ftVarBytes field but are padded with zeros to four in a ftBytes field.
void TBinaryField::SetAsBytes(const TBytes& Value) {
  TBytes bytes = Value;
  if (static_cast<Integer>(bytes.size()) > Size()) bytes.resize(static_cast<std::size_t>(Size()));
  // A fixed-size column always holds Size bytes.
  if (DataType() == ftBytes) bytes.resize(static_cast<std::size_t>(Size()), 0);
  SetData(rtl::VarArrayFromBytes(bytes));
}

String TBinaryField::AsString() const { return BytesToLatin1(AsBytes()); }
void TBinaryField::SetAsString(const String& Value) { SetAsBytes(Latin1ToBytes(Value)); }

// Copies the bytes as they are, with no character set conversion.
AnsiString TBinaryField::AsAnsiString() const {
  const TBytes bytes = AsBytes();
  return AnsiString(bytes.begin(), bytes.end());
}

void TBinaryField::SetAsAnsiString(const AnsiString& Value) { SetAsBytes(TBytes(Value.begin(), Value.end())); }

// Text is taken as one character per byte, the form AsString gives, so a value read as a string
// can be written back.
void TBinaryField::SetVarValue(const Variant& V) {
  if (V.VarType() == rtl::varUString)
    SetAsString(V.AsString());
  else
    SetAsBytes(rtl::VarArrayToBytes(V));
}

// The shown text is a description of the class, not the content; AsString gives the content.
void TBinaryField::GetText(String& Text, bool) const { Text = GetClassDesc(); }

// Compares exact types, so a class derived from these answers false unless it overrides this. Such
// a class may have its own GetText, which HeldText knows nothing of.
bool TBinaryField::HeldTextClass() const {
  const std::type_info& type = typeid(*this);
  return type == typeid(TBinaryField) || type == typeid(TBytesField) || type == typeid(TVarBytesField);
}

// Text is a view into Scratch: the caller must keep Scratch alive and unchanged for as long as it
// reads Text.
void TBinaryField::HeldText(const Variant& Data, String& Scratch, std::u16string_view& Text) const {
  Scratch = ClassDescOf(!rtl::VarIsNull(Data));
  Text = Scratch;
}

TBytesField::TBytesField(rtl::TComponent* AOwner) : TBinaryField(AOwner) { SetDataType(ftBytes); }

TVarBytesField::TVarBytesField(rtl::TComponent* AOwner) : TBinaryField(AOwner) { SetDataType(ftVarBytes); }

// ---- TBlobField ----

TBlobField::TBlobField(rtl::TComponent* AOwner) : TBlobField(AOwner, ftBlob) {}

TBlobField::TBlobField(rtl::TComponent* AOwner, TFieldType DataType) : TField(AOwner) { SetDataType(DataType); }

// The range test relies on the blob kinds lying together in TFieldType, from ftBlob to ftWideMemo.
// A value outside raises here, while SetFieldType ignores it and keeps the current type.
void TBlobField::SetBlobType(TBlobType Value) {
  if (Value < ftBlob || Value > ftWideMemo) DatabaseError(SInvalidFieldType);
  SetDataType(Value);
}

void TBlobField::SetFieldType(TFieldType Value) {
  if (Value >= ftBlob && Value <= ftWideMemo) SetDataType(Value);
}

void TBlobField::CheckTypeSize(Integer Value) const {
  if (Value < 0) DatabaseError(SInvalidFieldSize);
}

// Counts the bytes a stream would get, not characters. For the text "abc" a memo answers 3 and a
// wide memo 6. The whole value is built to be measured, so keep the result rather than asking
// repeatedly.
Integer TBlobField::BlobSize() const { return static_cast<Integer>(StreamBytes().size()); }

TBytes TBlobField::AsBytes() const { return DataBytes(GetData()); }

void TBlobField::SetAsBytes(const TBytes& Value) { SetData(rtl::VarArrayFromBytes(Value)); }

// A blob's text is its bytes read as UTF-8, unlike TBinaryField, where each byte is one character.
// SetAsString encodes the same way, so the pair must change together.
String TBlobField::AsString() const {
  const TBytes bytes = AsBytes();
  return rtl::Utf8ToString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TBlobField::SetAsString(const String& Value) {
  const AnsiString utf8 = rtl::StringToUtf8(Value);
  SetAsBytes(TBytes(utf8.begin(), utf8.end()));
}

AnsiString TBlobField::AsAnsiString() const {
  const TBytes bytes = AsBytes();
  return AnsiString(bytes.begin(), bytes.end());
}

void TBlobField::SetAsAnsiString(const AnsiString& Value) { SetAsBytes(TBytes(Value.begin(), Value.end())); }

void TBlobField::SetVarValue(const Variant& V) {
  if (V.VarType() == rtl::varUString)
    SetAsString(V.AsString());
  else
    SetAsBytes(rtl::VarArrayToBytes(V));
}

void TBlobField::GetText(String& Text, bool) const { Text = GetClassDesc(); }

bool TBlobField::HeldTextClass() const {
  const std::type_info& type = typeid(*this);
  return type == typeid(TBlobField) || type == typeid(TMemoField) || type == typeid(TWideMemoField) ||
         type == typeid(TGraphicField);
}

// Builds each of the two descriptions on first use and keeps it in the field, index 0 for null and
// 1 for a value. Text points into that member and not into the scratch string, so it must not
// outlive the field.
void TBlobField::HeldText(const Variant& Data, String&, std::u16string_view& Text) const {
  const bool hasValue = !rtl::VarIsNull(Data);
  String& desc = FHeldDescs[hasValue ? 1 : 0];
  if (desc.empty()) desc = ClassDescOf(hasValue);
  Text = desc;
}

TBytes TBlobField::StreamBytes() const { return AsBytes(); }
void TBlobField::SetStreamBytes(const TBytes& Value) { SetAsBytes(Value); }

// Null and empty fields both write nothing, so a reader cannot tell them apart.
void TBlobField::SaveToStream(rtl::TStream* Stream) const {
  const TBytes bytes = StreamBytes();
  if (!bytes.empty()) Stream->WriteBuffer(bytes);
}

// Reads from the stream's current position to its end, not from the start. With nothing left to
// read the field is cleared instead of getting an empty value.
void TBlobField::LoadFromStream(rtl::TStream* Stream) {
  const rtl::Int64 count = Stream->Size() - Stream->Position();
  if (count <= 0) {
    Clear();
    return;
  }
  TBytes bytes;
  Stream->ReadBuffer(bytes, static_cast<Integer>(count));
  SetStreamBytes(bytes);
}

// Tries the source as a blob field, then as a string list, then as anything that can save itself
// to a stream; the inherited Assign gets the rest. The order matters for a source that fits more
// than one of these.
void TBlobField::Assign(rtl::TPersistent* Source) {
  if (auto* blob = dynamic_cast<TBlobField*>(Source)) {
    // Null is handled first, because AsBytes and AsString turn it into an empty value and the
    // field would then store that instead of null. Memos are copied as text, so each side keeps
    // its own storage form.
    if (blob->IsNull())
      Clear();
    else if (dynamic_cast<TMemoField*>(blob) != nullptr)
      SetAsString(blob->AsString());
    else
      SetAsBytes(blob->AsBytes());
    return;
  }
  if (auto* strings = dynamic_cast<rtl::TStrings*>(Source)) {
    SetAsString(strings->Text());
    return;
  }
  if (rtl::IStreamPersist* persist = nullptr; rtl::Supports(Source, persist)) {
    rtl::TMemoryStream stream;
    persist->SaveToStream(&stream);
    // Saving leaves the position at the end. Without the rewind LoadFromStream would find nothing
    // left and clear the field.
    stream.SetPosition(0);
    LoadFromStream(&stream);
    return;
  }
  TField::Assign(Source);
}

// The counterpart of the stream branch in Assign: a destination that can load itself from a stream
// gets the bytes SaveToStream writes.
void TBlobField::AssignTo(rtl::TPersistent* Dest) {
  if (rtl::IStreamPersist* persist = nullptr; rtl::Supports(Dest, persist)) {
    rtl::TMemoryStream stream;
    SaveToStream(&stream);
    // The destination must start reading at the first byte, not where the writing stopped.
    stream.SetPosition(0);
    persist->LoadFromStream(&stream);
    return;
  }
  TField::AssignTo(Dest);
}

// ---- TMemoField ----

TMemoField::TMemoField(rtl::TComponent* AOwner) : TMemoField(AOwner, ftMemo) {}

TMemoField::TMemoField(rtl::TComponent* AOwner, TFieldType DataType) : TBlobField(AOwner, DataType) {}

// The data may be text or a byte array, the latter read as UTF-8. Null gives an empty string, so
// use IsNull to tell it from an empty memo.
String TMemoField::AsString() const {
  const Variant data = GetData();
  if (rtl::VarIsNull(data)) return String();
  if (data.VarType() == rtl::varUString) return data.AsString();
  const TBytes bytes = rtl::VarArrayToBytes(data);
  return rtl::Utf8ToString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Stores the text itself and not its UTF-8 bytes as TBlobField does, which is why AsString has to
// accept both forms.
void TMemoField::SetAsString(const String& Value) { SetData(Variant(Value)); }

AnsiString TMemoField::AsAnsiString() const { return rtl::StringToUtf8(AsString()); }
void TMemoField::SetAsAnsiString(const AnsiString& Value) { SetAsString(rtl::Utf8ToString(Value)); }

// The bytes of a memo are its text in UTF-8, made on each call: U+00E9 gives the two bytes C3 A9.
TBytes TMemoField::AsBytes() const {
  const AnsiString utf8 = AsAnsiString();
  return TBytes(utf8.begin(), utf8.end());
}

// Ends in SetAsString by way of SetAsAnsiString, so the bytes must be UTF-8 text; a memo is no
// place for arbitrary binary data.
void TMemoField::SetAsBytes(const TBytes& Value) { SetAsAnsiString(AnsiString(Value.begin(), Value.end())); }

// Only a byte array is decoded as UTF-8. Every other kind of variant is converted to text by the
// variant itself.
void TMemoField::SetVarValue(const Variant& V) {
  if (V.VarType() == (rtl::varArray | rtl::varByte))
    SetAsBytes(rtl::VarArrayToBytes(V));
  else
    SetAsString(V.AsString());
}

TBytes TMemoField::StreamBytes() const { return AsBytes(); }
void TMemoField::SetStreamBytes(const TBytes& Value) { SetAsBytes(Value); }

// ---- TWideMemoField ----

TWideMemoField::TWideMemoField(rtl::TComponent* AOwner) : TMemoField(AOwner, ftWideMemo) {}

// Writes UTF-16 with the low byte first, so U+20AC becomes AC 20. Only streams and BlobSize use
// this form; AsBytes still gives the UTF-8 inherited from TMemoField.
TBytes TWideMemoField::StreamBytes() const {
  const String text = AsString();
  TBytes bytes;
  bytes.reserve(text.size() * 2);
  for (Char c : text) {
    bytes.push_back(static_cast<rtl::Byte>(c & 0xFF));
    bytes.push_back(static_cast<rtl::Byte>(c >> 8));
  }
  return bytes;
}

// Joins byte pairs low byte first, the reverse of StreamBytes: AC 20 gives U+20AC, and five bytes
// give two characters.
void TWideMemoField::SetStreamBytes(const TBytes& Value) {
  String text;
  text.reserve(Value.size() / 2);
  // An odd trailing byte is half a character and cannot be read.
  for (std::size_t i = 0; i + 1 < Value.size(); i += 2)
    text.push_back(static_cast<Char>(Value[i] | (Value[i + 1] << 8)));
  SetAsString(text);
}

// ---- TGraphicField ----

TGraphicField::TGraphicField(rtl::TComponent* AOwner) : TBlobField(AOwner, ftGraphic) {}

}  // namespace db
