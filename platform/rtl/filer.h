#pragma once
// Component streaming: the writer and reader of our binary form of components.
//
// A stream starts with the signature "VDC1". A component is: an optional flags byte
// (0xF0 | flags, then the child position when ffChildPos is set), its class name, its name,
// its properties (each a name and a value) up to an end-of-list tag, its children (each a
// component) up to an end-of-list tag. Names are short strings: a length byte and that many
// UTF-8 bytes. Values start with one TValueType tag byte; numbers are little-endian.
//
//   vaNull       0   end of list; as a value, Null
//   vaList       1   values up to vaNull
//   vaInt8..32       1, 2 or 4 bytes, signed; vaInt64 8 bytes (the smallest that holds it)
//   vaExtended       10 bytes, 80-bit extended; vaSingle 4; vaDouble 8 (read only)
//   vaCurrency       8 bytes, ten-thousandths; vaDate 8 bytes, a double
//   vaUTF8String     32-bit byte count and UTF-8 bytes: the form of every text written
//   vaWString        32-bit count and UTF-16 code units: text holding a lone surrogate
//   vaString         8-bit count and bytes; vaLString 32-bit count and bytes (read only)
//   vaIdent          a short string: enumeration members, component references
//   vaFalse, vaTrue
//   vaBinary    10   32-bit count and bytes
//   vaSet            member names as short strings up to an empty one
//   vaNil       13   nil; as a variant, Unassigned
//   vaCollection     items up to vaNull, each a vaList of properties
//
// Extra properties beyond the published ones are named by TPersistent::DefineProperties
// through the filer:
//
//   void TGrid::DefineProperties(rtl::TFiler* Filer) {
//     TCustomControl::DefineProperties(Filer);
//     Filer->DefineProperty(u"ColWidths", {this, &TGrid::ReadColWidths}, {this, &TGrid::WriteColWidths},
//                           ColWidthsDiffer(dynamic_cast<TGrid*>(Filer->Ancestor())));
//     Filer->DefineBinaryProperty(u"Data", [this](rtl::TStream* S) { LoadData(S); },
//                                 [this](rtl::TStream* S) { SaveData(S); }, HasData());
//   }

#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/event.h"
#include "platform/rtl/object.h"
#include "platform/rtl/set.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace rtl {

class TCollection;
struct TPropInfo;

enum TValueType {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String,
  vaDouble
};

enum TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = Set<TFilerFlag>;

// The four bytes a component stream starts with.
inline constexpr Byte FilerSignature[4] = {'V', 'D', 'C', '1'};

class TReader;
class TWriter;

using TReaderProc = Event<void(TReader* Reader)>;
using TWriterProc = Event<void(TWriter* Writer)>;
using TStreamProc = Event<void(TStream* Stream)>;

// What the writer and the reader share: the stream, the root component of what is being
// filed and, when writing, the ancestor the current object is compared with.
class TFiler : public TObject {
  RTL_CLASS(TFiler, TObject)
 public:
  explicit TFiler(TStream* Stream) : FStream(Stream) {}

  TStream* Stream() const { return FStream; }
  TComponent* Root() const { return FRoot; }
  void SetRoot(TComponent* Value) { FRoot = Value; }
  // The root that component references are relative to (the root by default).
  TComponent* LookupRoot() const { return FLookupRoot != nullptr ? FLookupRoot : FRoot; }
  // When writing: the object the one being written is compared with (only what differs
  // from it is written), or nullptr; a DefineProperties stored test may look at it. Always
  // nullptr when reading.
  TPersistent* Ancestor() const { return FAncestor; }
  void SetAncestor(TPersistent* Value) { FAncestor = Value; }

  // An extra property Name: when writing, WriteData runs (after the name is written) if
  // HasData; when reading a property of that name, ReadData runs to read its value.
  virtual void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                              bool HasData) = 0;
  // An extra property whose value is a block of bytes (vaBinary): WriteData fills a memory
  // stream that is written whole; ReadData gets a memory stream over the bytes read.
  virtual void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                    bool HasData) = 0;

 protected:
  TStream* FStream;
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
};

class TWriter : public TFiler {
  RTL_CLASS(TWriter, TFiler)
 public:
  explicit TWriter(TStream* Stream) : TFiler(Stream) {}

  void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  // Whole components. WriteRootComponent writes the signature and Root as root;
  // WriteDescendent does the same writing only what differs from AAncestor (a component
  // of the same class), its children matched to the ancestor's by name.
  void WriteRootComponent(TComponent* ARoot);
  void WriteDescendent(TComponent* ARoot, TComponent* AAncestor);
  // One component (with its children) at the current place, against the current ancestor.
  void WriteComponent(TComponent* Component);
  // The header, properties and children of Instance: what TComponent::WriteState does.
  void WriteData(TComponent* Instance);
  // The published and defined properties of Instance that pass their stored test and
  // differ from the ancestor or the default.
  void WriteProperties(TPersistent* Instance);
  // vaCollection, then each item's properties as a list, then the end of list.
  void WriteCollection(TCollection* Value);

  void WriteSignature();
  void WriteValue(TValueType Value);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  // The smallest of vaInt8, vaInt16, vaInt32 and vaInt64 that holds Value.
  void WriteInteger(Int64 Value);
  void WriteInteger(Integer Value) { WriteInteger(static_cast<Int64>(Value)); }
  void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
  void WriteFloat(Extended Value);
  void WriteSingle(Single Value);
  void WriteCurrency(Currency Value);
  void WriteDate(TDateTime Value);
  // vaUTF8String, or vaWString for text that holds a lone surrogate, so every text reads
  // back exactly.
  void WriteString(const String& Value);
  // False, True, nil and Null (any letter case) as their own tags, any other name as vaIdent.
  void WriteIdent(const String& Ident);
  // Unassigned as vaNil, Null as vaNull, the integer kinds as integers, Single, Double,
  // Currency and Date in their own forms, Boolean, text as WriteString. Other kinds
  // (arrays, objects, custom kinds) raise EWriteError "Unsupported variant type: <kind>".
  void WriteVariant(const Variant& Value);
  void WriteBinary(const TBytes& Value);
  // A short string (names): a length byte and UTF-8 bytes; more than 255 bytes raise
  // EWriteError.
  void WriteStr(const String& Value);
  // The flags byte of a component header; nothing for no flags.
  void WritePrefix(TFilerFlags Flags, Integer ChildPos);

 private:
  void WriteBuffer(const void* Data, Integer Count) { FStream->WriteBuffer(Data, Count); }
  void WritePropName(const String& Name);
  void WriteProperty(TPersistent* Instance, const TPropInfo* Prop);
  void WriteSet(const TPropInfo* Prop, Int64 Mask);
  bool ReferencesEqual(TComponent* Value, TComponent* AncestorValue) const;
  String ComponentReference(TComponent* Value) const;

  String FPropPath;
  TComponent* FRootAncestor = nullptr;
};

// The reader's hooks: a component about to be made for a class, an inherited component
// missing from the owner, an error while reading a property (Handled skips it).
using TCreateComponentEvent = Event<void(TReader* Reader, const TClass* ComponentClass, TComponent*& Component)>;
using TAncestorNotFoundEvent =
    Event<void(TReader* Reader, const String& ComponentName, const TClass* ComponentClass, TComponent*& Component)>;
using TReaderError = Event<void(TReader* Reader, const String& Message, bool& Handled)>;

class TReader : public TFiler {
  RTL_CLASS(TReader, TFiler)
 public:
  explicit TReader(TStream* Stream) : TFiler(Stream) {}

  void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  // Reads the signature and one component into ARoot, or into a new component of the class
  // named in the stream (no owner) when ARoot is nullptr. The root keeps its own name.
  TComponent* ReadRootComponent(TComponent* ARoot);
  // Reads one component at the current place into Component; with nullptr, the child of
  // that name owned by the owner is used, else one is made by class name through the class
  // registry (OnCreateComponent may supply it). Stored values replace current ones; others
  // stay. Every component read has csLoading and csReading while it is read; csReading ends
  // with its data, and Loaded runs for each, in the order they were read, once the outermost
  // read has finished and component references are resolved.
  TComponent* ReadComponent(TComponent* Component);
  // The properties and children of Instance: what TComponent::ReadState does.
  void ReadData(TComponent* Instance);
  // One property (a name and its value) of Instance. A name that is neither published nor
  // defined raises EReadError "Property <name> does not exist" unless OnError handles it.
  void ReadProperty(TPersistent* Instance);
  // The items of a collection whose vaCollection tag has been read: the collection is
  // cleared when items follow, and one item is added per list.
  void ReadCollection(TCollection* Collection);

  void ReadSignature();
  // The next tag, read; NextValue peeks at it without moving. A byte that is no known tag
  // raises EReadError "Invalid property value".
  TValueType ReadValue();
  TValueType NextValue();
  // The next byte, whatever it is, without moving.
  Byte NextByte();
  // Looks at the byte alone: a component's flags byte may come next, which is no tag.
  bool EndOfList() { return NextByte() == vaNull; }
  // A value of the wrong kind is skipped and raises EReadError "Invalid property value".
  void ReadListBegin() { CheckValue(vaList); }
  void ReadListEnd() { CheckValue(vaNull); }
  Integer ReadInteger();
  Int64 ReadInt64();
  bool ReadBoolean();
  // Any of the float forms, or an integer.
  Extended ReadFloat();
  Single ReadSingle();
  Currency ReadCurrency();
  TDateTime ReadDate();
  // Any of the text forms.
  String ReadString();
  // vaIdent, or the names of vaFalse, vaTrue, vaNil and vaNull.
  String ReadIdent();
  // vaNil gives Unassigned and vaNull Null.
  Variant ReadVariant();
  TBytes ReadBinary();
  // The member names of a set whose vaSet tag has been read.
  std::vector<String> ReadSetNames();
  String ReadStr();
  // The flags byte of a component header, if there is one; ChildPos is -1 without ffChildPos.
  void ReadPrefix(TFilerFlags& Flags, Integer& ChildPos);
  // Passes over one value; an unknown tag raises EReadError "Invalid property value".
  void SkipValue();

  TComponent* Owner() const { return FOwner; }
  void SetOwner(TComponent* Value) { FOwner = Value; }
  TComponent* Parent() const { return FParent; }
  void SetParent(TComponent* Value) { FParent = Value; }

  // Assignable hooks; callers that replace them keep the previous ones and put them back.
  TCreateComponentEvent OnCreateComponent;
  TAncestorNotFoundEvent OnAncestorNotFound;
  TReaderError OnError;

 private:
  struct TFixup {
    TPersistent* Instance;
    const TPropInfo* Prop;
    String Name;
  };

  void ReadBuffer(void* Data, Integer Count) { FStream->ReadBuffer(Data, Count); }
  void CheckValue(TValueType Expected);
  [[noreturn]] void PropValueError();
  void ReadPropValue(TPersistent* Instance, const TPropInfo* Prop);
  Int64 ReadSet(const TPropInfo* Prop);
  TComponent* FindComponentInstance(const String& ClassName, const String& Name, TFilerFlags Flags, bool& Created);
  TComponent* FindReference(const String& Name) const;
  bool HandleError(const String& Message);
  void BeginReading(bool& Outermost);
  void EndReading();
  void AbandonReading();
  // Frees a component this read made and failed to finish, and forgets every component
  // of the read that goes with it (a dataset frees its fields, say).
  void FreeCreated(TComponent* Component);
  void AddLoaded(TComponent* Component);
  void SkipSetNames();
  void SkipBytes(Int64 Count);

  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  // Counts nested lists and components while they are read, so that a damaged stream
  // cannot exhaust the stack.
  class TNesting {
   public:
    explicit TNesting(TReader* Reader);
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;
    ~TNesting();

   private:
    TReader* FReader;
  };

  String FPropName;
  bool FReading = false;
  Integer FDepth = 0;
  std::vector<TComponent*> FLoaded;
  std::vector<TFixup> FFixups;
};

// Streams whole components: the signature and the component with its children.
void WriteComponent(TStream* Stream, TComponent* Instance);
void WriteDescendent(TStream* Stream, TComponent* Instance, TComponent* Ancestor);
// Reads into Instance, or into a new component of the class named in the stream when
// Instance is nullptr; answers the component read.
TComponent* ReadComponent(TStream* Stream, TComponent* Instance);

// Whether two collections stream to the same bytes.
bool CollectionsEqual(TCollection* C1, TCollection* C2);

namespace detail {

// The 80-bit extended form, whatever the width of long double.
void EncodeExtended(Extended Value, Byte (&Bytes)[10]);
Extended DecodeExtended(const Byte (&Bytes)[10]);

}  // namespace detail

}  // namespace rtl
