/*
 * Writes a component tree as a binary stream that TReader can read back. WriteDescendent sets the
 * roots and the ancestor, writes the signature and starts the recursion, in which WriteData files
 * a component's properties and passes its children to WriteComponent. A property is written only
 * where it differs from the ancestor's value or, without a comparable ancestor, from its default.
 * FAncestor and FPropPath hold the current context; methods that change them for a nested level
 * restore them through TRestore. The low-level methods put out a tag followed by a little-endian
 * payload.
 */
#include <cstring>
#include <limits>
#include <typeinfo>

#include "platform/rtl/collection.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/published.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace rtl {

namespace {

// Finds UTF-16 halves without a partner, which decides the storage form in WriteString. D83D DE00
// is a proper pair and passes; D83D at the end of the text, or DE00 without a high half before it,
// gives true.
bool HasLoneSurrogate(const String& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Char c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return true;
      // Steps over the low half, which would otherwise be taken for a lone one in the next round.
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

// tkSet is left out although sets are also fetched with GetOrd: WriteProperty files them by member
// names.
bool IsOrdinalOrEnumKind(TTypeKind Kind) {
  return Kind == tkInteger || Kind == tkInt64 || Kind == tkChar || Kind == tkWChar || Kind == tkEnumeration;
}

bool IsComponentClass(const TClass* AClass) {
  return AClass != nullptr && AClass->InheritsFrom(TComponent::StaticClass());
}

// Puts a writer field back when the scope ends, also on failure.
template <class T>
class TRestore {
 public:
  explicit TRestore(T& Field) : FField(Field), FSaved(Field) {}
  // A copy would write the saved value back a second time, at the end of its own scope.
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;
  ~TRestore() { FField = FSaved; }

 private:
  T& FField;
  T FSaved;
};

}  // namespace

void TWriter::DefineProperty(const String& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
  // Without data not even the name is written, since a name must be followed by a value.
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(this);
}

void TWriter::DefineBinaryProperty(const String& Name, const TStreamProc&, const TStreamProc& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  // The length stands before the data but is known only after WriteData has run, so the data is
  // collected in memory first. The name follows later still, so a failing callback leaves nothing
  // of this property in the stream.
  TMemoryStream data;
  WriteData(&data);
  WritePropName(Name);
  WriteValue(vaBinary);
  const auto count = static_cast<Cardinal>(data.Size());
  // The length takes four bytes, lowest first: 300 is written as 2C 01 00 00.
  const Byte size[4] = {static_cast<Byte>(count), static_cast<Byte>(count >> 8), static_cast<Byte>(count >> 16),
                        static_cast<Byte>(count >> 24)};
  WriteBuffer(size, 4);
  if (count > 0) WriteBuffer(data.Memory(), static_cast<Integer>(count));
}

// With no ancestor, values are compared with their declared defaults.
void TWriter::WriteRootComponent(TComponent* ARoot) { WriteDescendent(ARoot, nullptr); }

void TWriter::WriteDescendent(TComponent* ARoot, TComponent* AAncestor) {
  FRoot = ARoot;
  FLookupRoot = ARoot;
  // FRootAncestor stays fixed for the whole run, while FAncestor changes with each component and
  // nested object.
  FRootAncestor = AAncestor;
  FAncestor = AAncestor;
  WriteSignature();
  WriteComponent(ARoot);
}

void TWriter::WriteComponent(TComponent* Component) {
  // The state is removed at the end only if it was absent on entry, so a nested call for the same
  // component does not clear it too early.
  const bool wasWriting = Component->ComponentState().Contains(csWriting);
  Component->IncludeState(csWriting);
  ScopeExit restore([&] {
    if (!wasWriting) Component->ExcludeState(csWriting);
  });
  Component->WriteState(this);
}

// The order is fixed: optional prefix, class name, component name, properties, list end, children,
// list end. Both list ends are written even when nothing stands before them.
void TWriter::WriteData(TComponent* Instance) {
  TFilerFlags flags;
  if (FAncestor != nullptr) flags.Include(ffInherited);
  WritePrefix(flags, 0);
  WriteStr(Instance->ClassName());
  WriteStr(Instance->Name());
  {
    TRestore<String> path(FPropPath);
    // Property names of a component start afresh, without the path of an object being written
    // around it.
    FPropPath.clear();
    WriteProperties(Instance);
  }
  WriteListEnd();

  // Children are matched to the ancestor's by name; one without a match is written whole.
  std::vector<TComponent*> ancestorChildren;
  if (auto* ancestor = dynamic_cast<TComponent*>(FAncestor); ancestor != nullptr)
    ancestor->GetChildren([&](TComponent* Child) { ancestorChildren.push_back(Child); }, FRootAncestor);
  {
    TRestore<TPersistent*> ancestor(FAncestor);
    Instance->GetChildren(
        [&](TComponent* Child) {
          // Cleared for each child, so that a match found for the previous sibling does not carry
          // over.
          FAncestor = nullptr;
          // An unnamed child never gets an ancestor. If several candidates share the name, the
          // last one wins.
          if (!Child->Name().empty())
            for (TComponent* candidate : ancestorChildren)
              if (SameText(candidate->Name(), Child->Name())) FAncestor = candidate;
          WriteComponent(Child);
        },
        FRoot);
  }
  WriteListEnd();
}

// Published properties come first. DefineProperties then lets the object add further data by
// calling back into DefineProperty and DefineBinaryProperty.
void TWriter::WriteProperties(TPersistent* Instance) {
  for (const TPropInfo* prop : GetPropList(Instance))
    if (prop->IsStored(Instance)) WriteProperty(Instance, prop);
  Instance->DefineProperties(this);
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo* Prop) {
  // Values are compared with the ancestor's only when it is an object of the same class;
  // otherwise with the declared defaults.
  TPersistent* ancestor = FAncestor != nullptr && typeid(*FAncestor) == typeid(*Instance) ? FAncestor : nullptr;
  if (Prop->Kind == tkClass) {
    TObject* value = Prop->GetObject(Instance);
    TObject* ancestorValue = ancestor != nullptr ? Prop->GetObject(ancestor) : nullptr;
    if (auto* collection = dynamic_cast<TCollection*>(value); collection != nullptr) {
      auto* ancestorCollection = dynamic_cast<TCollection*>(ancestorValue);
      // With an ancestor, only an equal collection is left out, so one that was emptied is still
      // written. Without an ancestor, an empty collection is left out.
      if (ancestor != nullptr ? ancestorCollection != nullptr && CollectionsEqual(collection, ancestorCollection)
                              : collection->Count() == 0)
        return;
      WritePropName(Prop->Name);
      WriteCollection(collection);
      return;
    }
    auto* component = dynamic_cast<TComponent*>(value);
    // A component is filed as a reference unless it is a subcomponent, whose properties are
    // written in place further down. A null value has no object to ask, so the declared class
    // decides.
    const bool reference = component != nullptr ? !component->ComponentStyle().Contains(csSubComponent)
                                                : value == nullptr && IsComponentClass(Prop->PropClass);
    if (reference) {
      if (Prop->SetObject == nullptr) return;
      auto* ancestorComponent = dynamic_cast<TComponent*>(ancestorValue);
      if (ancestor != nullptr ? ReferencesEqual(component, ancestorComponent) : component == nullptr) return;
      // A null value gets this far only when the ancestor's reference is set, so nil is written
      // explicitly to override it.
      if (component == nullptr) {
        WritePropName(Prop->Name);
        WriteValue(vaNil);
        return;
      }
      const String name = ComponentReference(component);
      // A component without a name cannot be found again: nothing is written for it.
      if (name.empty()) return;
      WritePropName(Prop->Name);
      WriteValue(vaIdent);
      WriteStr(name);
      return;
    }
    if (auto* persistent = dynamic_cast<TPersistent*>(value); persistent != nullptr) {
      TRestore<String> path(FPropPath);
      TRestore<TPersistent*> savedAncestor(FAncestor);
      // Nested objects have no structure of their own in the stream; their properties appear under
      // dotted names. For a property Font holding Size, the name becomes "Font.Size", and deeper
      // levels extend the path further.
      FPropPath += Prop->Name + u".";
      // This becomes null when there is no comparable ancestor, and the nested properties are then
      // compared with their defaults.
      FAncestor = dynamic_cast<TPersistent*>(ancestorValue);
      WriteProperties(persistent);
    }
    return;
  }

  // A value that cannot be set again is not filed.
  if (!Prop->IsWritable()) return;
  // With an ancestor the default plays no part: if the default is 0, the ancestor has 5 and the
  // instance has 0, the 0 is written.
  if (ancestor != nullptr ? Prop->SameValue(Instance, ancestor) : Prop->IsDefaultValue(Instance)) return;
  WritePropName(Prop->Name);
  if (IsOrdinalOrEnumKind(Prop->Kind)) {
    const Int64 value = Prop->GetOrd(Instance);
    // Tested before the general enumeration case, so that booleans get their own tags instead of
    // an identifier.
    if (Prop->EnumType == BooleanEnumInfo()) {
      WriteBoolean(value != 0);
    } else if (Prop->Kind == tkEnumeration) {
      const String name = Prop->EnumType->NameOf(static_cast<Integer>(value));
      // An ordinal without a name is kept as a number rather than lost.
      if (name.empty()) {
        WriteInteger(value);
      } else {
        WriteValue(vaIdent);
        WriteStr(name);
      }
    } else {
      WriteInteger(value);
    }
  } else if (Prop->Kind == tkSet) {
    WriteSet(Prop, Prop->GetOrd(Instance));
  } else if (Prop->Kind == tkFloat) {
    const Extended value = Prop->GetFloat(Instance);
    // GetFloat delivers each float type as Extended; single and currency properties go back to
    // their own stored form here.
    if (Prop->FloatType == ftSingle)
      WriteSingle(static_cast<Single>(value));
    else if (Prop->FloatType == ftCurr)
      WriteCurrency(Currency::FromDouble(value));
    else
      WriteFloat(value);
  } else if (Prop->Kind == tkUString || Prop->Kind == tkLString) {
    WriteString(Prop->GetStr(Instance));
  } else if (Prop->Kind == tkVariant) {
    WriteVariant(Prop->GetVariant(Instance));
  }
}

// Writes the names of the set bits, ended by an empty name, the mark at which ReadSetNames stops.
// Mask 5 has bits 0 and 2, so the names of ordinals 0 and 2 are written. Bits without a name are
// dropped.
void TWriter::WriteSet(const TPropInfo* Prop, Int64 Mask) {
  WriteValue(vaSet);
  const auto bits = static_cast<UInt64>(Mask);
  for (Integer i = 0; i < 64; ++i)
    if ((bits >> i & 1u) != 0) {
      const String name = Prop->EnumType->NameOf(i);
      if (!name.empty()) WriteStr(name);
    }
  WriteStr(String());
}

void TWriter::WriteCollection(TCollection* Value) {
  WriteValue(vaCollection);
  // A null collection is written like an empty one: the tag and the list end.
  if (Value != nullptr) {
    // Items are read back into new items, so each is written against its defaults.
    TRestore<String> path(FPropPath);
    TRestore<TPersistent*> ancestor(FAncestor);
    // Item properties are named relative to the item, so the path of the surrounding object must
    // not be put before them.
    FPropPath.clear();
    FAncestor = nullptr;
    for (Integer i = 0; i < Value->Count(); ++i) {
      WriteListBegin();
      WriteProperties(Value->Items(i));
      WriteListEnd();
    }
  }
  WriteListEnd();
}

// Compares by meaning rather than by pointer. Two different objects both named "Button1" are equal
// if each belongs to its own root, but not if only one of them does.
bool TWriter::ReferencesEqual(TComponent* Value, TComponent* AncestorValue) const {
  if (Value == AncestorValue) return true;
  if (Value == nullptr || AncestorValue == nullptr) return false;
  // Each side's reference names a component of its own tree.
  return !Value->Name().empty() && SameText(Value->Name(), AncestorValue->Name()) &&
         (Value->Owner() == LookupRoot()) == (AncestorValue->Owner() == FRootAncestor);
}

// A component of the tree being written is named alone, one of another owner as "Owner.Name". The
// result may be empty, and WriteProperty then leaves the property out.
String TWriter::ComponentReference(TComponent* Value) const {
  TComponent* root = LookupRoot();
  if (Value == root || Value->Owner() == root) return Value->Name();
  if (Value->Owner() != nullptr && !Value->Owner()->Name().empty() && !Value->Name().empty())
    return Value->Owner()->Name() + u"." + Value->Name();
  return Value->Name();
}

void TWriter::WritePrefix(TFilerFlags Flags, Integer ChildPos) {
  // Without flags there is no prefix byte at all, and the class name follows directly.
  if (Flags.Empty()) return;
  Byte prefix = 0xF0;
  if (Flags.Contains(ffInherited)) prefix |= 1u << ffInherited;
  if (Flags.Contains(ffChildPos)) prefix |= 1u << ffChildPos;
  if (Flags.Contains(ffInline)) prefix |= 1u << ffInline;
  WriteBuffer(&prefix, 1);
  // The position follows only if its flag is set, so a reader must test the flag before expecting
  // an integer.
  if (Flags.Contains(ffChildPos)) WriteInteger(ChildPos);
}

void TWriter::WritePropName(const String& Name) { WriteStr(FPropPath + Name); }

void TWriter::WriteSignature() { WriteBuffer(FilerSignature, sizeof(FilerSignature)); }

void TWriter::WriteValue(TValueType Value) {
  const auto tag = static_cast<Byte>(Value);
  WriteBuffer(&tag, 1);
}

// Chooses the narrowest width that holds the value: 100 takes vaInt8, while 200 exceeds 127 and
// takes vaInt16 with the bytes C8 00.
void TWriter::WriteInteger(Int64 Value) {
  Byte bytes[9];
  int count;
  if (Value >= -128 && Value <= 127) {
    bytes[0] = vaInt8;
    count = 1;
  } else if (Value >= -32768 && Value <= 32767) {
    bytes[0] = vaInt16;
    count = 2;
  } else if (Value >= std::numeric_limits<Integer>::min() && Value <= std::numeric_limits<Integer>::max()) {
    bytes[0] = vaInt32;
    count = 4;
  } else {
    bytes[0] = vaInt64;
    count = 8;
  }
  // The low bytes of the two's complement form are kept, so -2 is stored as FE and ReadInt64
  // extends the sign again.
  const auto bits = static_cast<UInt64>(Value);
  for (int i = 0; i < count; ++i) bytes[1 + i] = static_cast<Byte>(bits >> (8 * i));
  WriteBuffer(bytes, 1 + count);
}

void TWriter::WriteFloat(Extended Value) {
  Byte bytes[11];
  bytes[0] = vaExtended;
  Byte payload[10];
  detail::EncodeExtended(Value, payload);
  std::memcpy(bytes + 1, payload, 10);
  WriteBuffer(bytes, 11);
}

void TWriter::WriteSingle(Single Value) {
  std::uint32_t bits;
  std::memcpy(&bits, &Value, 4);
  const Byte bytes[5] = {vaSingle, static_cast<Byte>(bits), static_cast<Byte>(bits >> 8), static_cast<Byte>(bits >> 16),
                         static_cast<Byte>(bits >> 24)};
  WriteBuffer(bytes, 5);
}

void TWriter::WriteCurrency(Currency Value) {
  Byte bytes[9];
  bytes[0] = vaCurrency;
  const auto bits = static_cast<UInt64>(Value.Raw());
  for (int i = 0; i < 8; ++i) bytes[1 + i] = static_cast<Byte>(bits >> (8 * i));
  WriteBuffer(bytes, 9);
}

// The payload is that of a double, but the separate tag lets ReadVariant restore a date instead of
// a number.
void TWriter::WriteDate(TDateTime Value) {
  Byte bytes[9];
  bytes[0] = vaDate;
  UInt64 bits;
  std::memcpy(&bits, &Value, 8);
  for (int i = 0; i < 8; ++i) bytes[1 + i] = static_cast<Byte>(bits >> (8 * i));
  WriteBuffer(bytes, 9);
}

// Text is stored as UTF-8 unless it holds a lone surrogate, which has no valid UTF-8 form; such
// text is stored as raw 16-bit units.
void TWriter::WriteString(const String& Value) {
  const bool wide = HasLoneSurrogate(Value);
  std::string utf8;
  if (!wide) utf8 = StringToUtf8(Value);
  // The count means bytes for UTF-8 but units for the wide form, and ReadString interprets it the
  // same way. The letter é counts 2 as UTF-8; a single lone surrogate counts 1 and takes two
  // bytes.
  const auto count = static_cast<Cardinal>(wide ? Value.size() : utf8.size());
  const Byte header[5] = {static_cast<Byte>(wide ? vaWString : vaUTF8String), static_cast<Byte>(count),
                          static_cast<Byte>(count >> 8), static_cast<Byte>(count >> 16),
                          static_cast<Byte>(count >> 24)};
  WriteBuffer(header, 5);
  if (count == 0) return;
  if (!wide) {
    WriteBuffer(utf8.data(), static_cast<Integer>(count));
    return;
  }
  std::string units;
  units.reserve(Value.size() * 2);
  for (Char c : Value) {
    // The low byte goes first, whatever the machine's own byte order is.
    units.push_back(static_cast<char>(c & 0xFF));
    units.push_back(static_cast<char>(c >> 8));
  }
  WriteBuffer(units.data(), static_cast<Integer>(units.size()));
}

// Four words have tags of their own and carry no text. WriteProperty does not come through here
// for enumeration names, so a member with such a name stays an identifier.
void TWriter::WriteIdent(const String& Ident) {
  if (SameText(Ident, u"False"))
    WriteValue(vaFalse);
  else if (SameText(Ident, u"True"))
    WriteValue(vaTrue);
  else if (SameText(Ident, u"nil"))
    WriteValue(vaNil);
  else if (SameText(Ident, u"Null"))
    WriteValue(vaNull);
  else {
    WriteValue(vaIdent);
    WriteStr(Ident);
  }
}

void TWriter::WriteVariant(const Variant& Value) {
  switch (Value.VarType()) {
    case varEmpty:
      WriteValue(vaNil);
      return;
    case varNull:
      WriteValue(vaNull);
      return;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      // The value, not the variant's type, sets the stored width: a varInt64 holding 5 is filed as
      // vaInt8 and comes back from ReadVariant as an int.
      WriteInteger(Value.AsInt64());
      return;
    case varUInt64:
      // Only the values an Int64 holds: a larger one would read back as a different number.
      try {
        // The conversion happens before anything is written, so a value too large leaves the
        // stream unchanged and ends in the throw below.
        const Int64 value = Value.AsInt64();
        WriteInteger(value);
        return;
      } catch (const EVariantError&) {
      }
      break;
    case varSingle:
      WriteSingle(static_cast<Single>(Value.AsFloat()));
      return;
    case varDouble:
      WriteFloat(Value.AsFloat());
      return;
    case varCurrency:
      WriteCurrency(Value.AsCurrency());
      return;
    case varDate:
      WriteDate(Value.AsDateTime());
      return;
    case varBoolean:
      WriteBoolean(Value.AsBoolean());
      return;
    case varOleStr:
    case varString:
    case varUString:
      WriteString(Value.AsString());
      return;
    default:
      break;
  }
  throw EWriteError(u"Unsupported variant type: " + VarTypeAsText(Value.VarType()));
}

void TWriter::WriteBinary(const TBytes& Value) {
  const auto count = static_cast<Cardinal>(Value.size());
  const Byte header[5] = {vaBinary, static_cast<Byte>(count), static_cast<Byte>(count >> 8),
                          static_cast<Byte>(count >> 16), static_cast<Byte>(count >> 24)};
  WriteBuffer(header, 5);
  if (count > 0) WriteBuffer(Value.data(), static_cast<Integer>(count));
}

void TWriter::WriteStr(const String& Value) {
  const std::string utf8 = StringToUtf8(Value);
  // The length must fit one byte and is counted in UTF-8 bytes, not characters: 128 two-byte
  // letters make 256 and are refused.
  if (utf8.size() > 255) throw EWriteError(u"Name too long to stream: " + Value);
  const auto length = static_cast<Byte>(utf8.size());
  WriteBuffer(&length, 1);
  if (length > 0) WriteBuffer(utf8.data(), length);
}

}  // namespace rtl
