/*
 * Checks the runtime type descriptors that RTL_TYPE_INFO attaches to classes and records. The
 * sample types below list their fields in that macro; the tests fetch a descriptor with
 * TypeInfoOf, reach into an instance through it, and compare the outcome with the plain C++
 * members. Descriptors are compared by address, so a type must have one descriptor wherever it is
 * asked for. FindField gives nullptr for an unknown name, so a renamed field must be renamed in
 * the tests as well.
 */
#include "platform/rtl/type_info.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/exceptions.h"

namespace {

// The fields are private, yet the descriptor reads and writes them, because the macro is expanded
// inside the class. FCreated names its descriptor explicitly so that it is reported as a date and
// time, not as a plain Double.
class TToken : public rtl::TObject {
  RTL_CLASS(TToken, rtl::TObject)
  RTL_TYPE_INFO(TToken, RTL_FIELD(FUser), RTL_FIELD(FPassword), RTL_FIELD(FToken),
                RTL_FIELD_AS(FCreated, rtl::DateTimeTypeInfo()))
 public:
  const rtl::String& User() const { return FUser; }

 private:
  rtl::String FUser, FPassword, FToken;
  rtl::TDateTime FCreated = 0;
};

// Tests depend on this exact list: its order, its five Integer fields (set to 7 each for a sum of
// 35) and its total of eight, which TSeniorWorker adds to.
class TWorker : public rtl::TObject {
  RTL_CLASS(TWorker, rtl::TObject)
  RTL_TYPE_INFO(TWorker, RTL_FIELD(workerId), RTL_FIELD(clinicId), RTL_FIELD(departmentId), RTL_FIELD(specialityId),
                RTL_FIELD(specialityName), RTL_FIELD(doctorFio), RTL_FIELD(status), RTL_FIELD(workerName))
 public:
  rtl::Integer workerId = 0, clinicId = 0, departmentId = 0, specialityId = 0;
  rtl::String specialityName, doctorFio;
  rtl::Integer status = 0;
  rtl::String workerName;
};

// Has no RTL_CLASS and is described as a record, not a class. Its fields cover the storage forms
// that need their own handling: a growing array, a fixed two-dimensional array, a nested record
// and an owned object.
struct TSample {
  RTL_TYPE_INFO(TSample, RTL_FIELD(Flags), RTL_FIELD(Grid), RTL_FIELD_DEFAULT(Count, u"3"), RTL_FIELD(Id),
                RTL_FIELD(Worker), RTL_FIELD(Ratio), RTL_FIELD(Big))
 public:
  std::vector<rtl::Word> Flags;
  rtl::Byte Grid[2][3] = {};
  // The "3" in the macro is a text attribute kept in the descriptor; it does not initialize the
  // member, which starts at 0.
  rtl::Cardinal Count = 0;
  rtl::TGUID Id;
  rtl::Owned<TWorker> Worker;
  rtl::Single Ratio = 0;
  rtl::Int64 Big = 0;
};

// Lists only its own field; the inherited ones come from the descriptor of TWorker.
class TSeniorWorker : public TWorker {
  RTL_CLASS(TSeniorWorker, TWorker)
  RTL_TYPE_INFO(TSeniorWorker, RTL_FIELD(grade))
 public:
  rtl::Integer grade = 0;
};

// Keeps the order of the fields, since the callers check order as well as content. Entries must
// not be null.
std::vector<rtl::String> Names(const std::vector<const rtl::TFieldInfo*>& fields) {
  std::vector<rtl::String> names;
  for (const rtl::TFieldInfo* f : fields) names.push_back(f->Name);
  return names;
}

TEST(TypeInfo, FieldsKeepDeclarationOrderAndTheirNames) {
  const rtl::TTypeInfo* worker = rtl::TypeInfoOf<TWorker>();
  EXPECT_EQ(worker->Kind, rtl::tkClass);
  EXPECT_EQ(worker->ClassType, TWorker::StaticClass());
  EXPECT_EQ(Names(worker->AllFields()),
            (std::vector<rtl::String>{u"workerId", u"clinicId", u"departmentId", u"specialityId", u"specialityName",
                                      u"doctorFio", u"status", u"workerName"}));
  const rtl::TTypeInfo* token = rtl::TypeInfoOf<TToken>();
  EXPECT_EQ(Names(token->AllFields()), (std::vector<rtl::String>{u"FUser", u"FPassword", u"FToken", u"FCreated"}));
  EXPECT_EQ(token->FindField(u"FCreated")->FieldType, rtl::DateTimeTypeInfo());
  EXPECT_EQ(token->FindField(u"FUser")->FieldType->Kind, rtl::tkUString);
  EXPECT_EQ(worker->FindField(u"status")->FieldType, rtl::TypeInfoOf<rtl::Integer>());
  // Field names are case-sensitive, whereas FindType below accepts a type name in any case.
  EXPECT_EQ(worker->FindField(u"Status"), nullptr);
}

TEST(TypeInfo, GetAndSetThroughTheDescriptor) {
  const rtl::TTypeInfo* info = rtl::TypeInfoOf<TToken>();
  // NewInstance hands over a raw pointer that the caller must own; Owned destroys the object when
  // the test ends.
  rtl::Owned<rtl::TObject> obj(info->NewInstance());
  rtl::TObject* token = obj.get();
  // Stops the test on a mismatch, because the writes below would otherwise go into an object of
  // another layout.
  ASSERT_TRUE(info->IsInstance(token));
  EXPECT_FALSE(rtl::TypeInfoOf<TWorker>()->IsInstance(token));
  info->FindField(u"FUser")->Set<rtl::String>(token, u"doctor");
  info->FindField(u"FCreated")->Set<rtl::TDateTime>(token, 45000.5);
  EXPECT_EQ(static_cast<TToken*>(obj.get())->User(), u"doctor");
  EXPECT_EQ(info->FindField(u"FCreated")->Get<rtl::TDateTime>(token), 45000.5);
  // The requested type must match the field's type; a mismatch raises instead of reinterpreting
  // the bytes.
  EXPECT_THROW(info->FindField(u"FUser")->Get<rtl::Integer>(token), rtl::EInvalidCast);

  // Generic code goes through the address and the field's kind.
  TWorker w;
  rtl::TObject* instance = &w;
  // The cast is right for TWorker because its tkInteger fields are all of type Integer. The kind
  // alone does not prove that: Byte, SmallInt and Cardinal report tkInteger too, and writing an
  // Integer into a Byte field would overrun it.
  for (const rtl::TFieldInfo* f : rtl::TypeInfoOf<TWorker>()->AllFields())
    if (f->FieldType->Kind == rtl::tkInteger) *static_cast<rtl::Integer*>(f->Address(instance)) = 7;
  EXPECT_EQ(w.workerId + w.clinicId + w.departmentId + w.specialityId + w.status, 35);
}

// The bounds are held as Int64 so that Cardinal's maximum, 4294967295, fits beside negative
// minimums. Kind does not tell the width or sign of an ordinal; the bounds and IsUnsigned do.
TEST(TypeInfo, OrdinalBoundsAndFloatPrecision) {
  struct Case {
    const rtl::TTypeInfo* type;
    rtl::TTypeKind kind;
    rtl::Int64 min, max;
    bool is_unsigned;
  } cases[] = {
      {rtl::TypeInfoOf<rtl::Integer>(), rtl::tkInteger, -2147483648LL, 2147483647, false},
      {rtl::TypeInfoOf<rtl::Cardinal>(), rtl::tkInteger, 0, 4294967295LL, true},
      {rtl::TypeInfoOf<rtl::Byte>(), rtl::tkInteger, 0, 255, true},
      {rtl::TypeInfoOf<rtl::SmallInt>(), rtl::tkInteger, -32768, 32767, false},
      {rtl::TypeInfoOf<rtl::Char>(), rtl::tkWChar, 0, 65535, true},
      {rtl::TypeInfoOf<bool>(), rtl::tkEnumeration, 0, 1, true},
      {rtl::TypeInfoOf<rtl::Int64>(), rtl::tkInt64, INT64_MIN, INT64_MAX, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type->Kind, c.kind) << c.type->Name.size();
    EXPECT_EQ(c.type->MinValue, c.min);
    EXPECT_EQ(c.type->MaxValue, c.max);
    EXPECT_EQ(c.type->IsUnsigned, c.is_unsigned);
  }
  EXPECT_EQ(rtl::TypeInfoOf<rtl::Single>()->FloatType, rtl::ftSingle);
  EXPECT_EQ(rtl::TypeInfoOf<rtl::Extended>()->FloatType, rtl::ftExtended);
  EXPECT_EQ(rtl::DateTimeTypeInfo()->Kind, rtl::tkFloat);
  // Both are floating-point descriptors, but they must stay distinct, or a date field could not be
  // told from an ordinary number.
  EXPECT_NE(rtl::DateTimeTypeInfo(), rtl::TypeInfoOf<rtl::Double>());
  EXPECT_EQ(rtl::TypeInfoOf<bool>(), rtl::BooleanTypeInfo());
  EXPECT_EQ(rtl::TypeInfoOf<rtl::TGUID>(), rtl::GUIDTypeInfo());
}

TEST(TypeInfo, ArraysRecordsAndAttributes) {
  const rtl::TTypeInfo* sample = rtl::TypeInfoOf<TSample>();
  EXPECT_EQ(sample->Kind, rtl::tkRecord);
  const rtl::TTypeInfo* flags = sample->FindField(u"Flags")->FieldType;
  EXPECT_EQ(flags->Kind, rtl::tkDynArray);
  EXPECT_EQ(flags->ElementType, rtl::TypeInfoOf<rtl::Word>());
  const rtl::TTypeInfo* grid = sample->FindField(u"Grid")->FieldType;
  EXPECT_EQ(grid->Kind, rtl::tkArray);
  // Nested C++ arrays are flattened into one descriptor: Byte[2][3] has the dimensions 2 and 3,
  // and its element type is Byte, not a row of three.
  EXPECT_EQ(grid->Dimensions, (std::vector<rtl::Integer>{2, 3}));
  EXPECT_EQ(grid->ElementType, rtl::TypeInfoOf<rtl::Byte>());
  EXPECT_EQ(sample->FindField(u"Count")->SODefault, rtl::String(u"3"));
  EXPECT_FALSE(sample->FindField(u"Id")->SODefault.has_value());
  EXPECT_EQ(sample->FindField(u"Id")->FieldType->Fields.size(), 4u);
  // An owned object field is described by the class it holds, with no separate descriptor for the
  // Owned wrapper.
  EXPECT_EQ(sample->FindField(u"Worker")->FieldType, rtl::TypeInfoOf<TWorker>());

  TSample s;
  // Array operations take the address of the vector itself, not of its data, since resizing may
  // move the elements. The new elements start at 0, so setting index 1 leaves {0, 9}.
  flags->SetArrayLength(sample->FindField(u"Flags")->Address(&s), 2);
  *static_cast<rtl::Word*>(flags->ArrayElement(&s.Flags, 1)) = 9;
  EXPECT_EQ(s.Flags, (std::vector<rtl::Word>{0, 9}));
  s.Grid[1][2] = 5;
  grid->Clear(&s.Grid);
  EXPECT_EQ(s.Grid[1][2], 0);
}

TEST(TypeInfo, ClassFieldsHoldTheirObjectThroughTheDescriptor) {
  TSample s;
  const rtl::TTypeInfo* worker = rtl::TypeInfoOf<TWorker>();
  // This is the address of the Owned member, not of a worker, so it is valid while the member is
  // still empty.
  void* storage = rtl::TypeInfoOf<TSample>()->FindField(u"Worker")->Address(&s);
  // The field takes ownership of the new instance; nothing else in the test destroys it.
  worker->SetObject(storage, worker->NewInstance());
  ASSERT_NE(s.Worker, nullptr);
  EXPECT_EQ(worker->GetObject(storage), s.Worker.get());
  s.Worker->status = 2;
  // Storing the object the field already holds must leave it alive. Destroying the old value first
  // would leave the next line reading a dead object.
  worker->SetObject(storage, s.Worker.get());
  EXPECT_EQ(s.Worker->status, 2);
  // Ownership stays here because the refused call must not take the object. Passing get() instead
  // of releasing it means it is destroyed once, by this variable.
  rtl::Owned<TToken> stranger(rtl::Create<TToken>());
  EXPECT_THROW(worker->SetObject(storage, stranger.get()), rtl::EInvalidCast);
  worker->Clear(storage);
  EXPECT_EQ(s.Worker, nullptr);
}

TEST(TypeInfo, DerivedClassesListOwnFieldsThenInherited) {
  // Requests the base descriptor before the derived one is walked; the result itself is not
  // needed.
  rtl::TypeInfoOf<TWorker>();
  const rtl::TTypeInfo* senior = rtl::TypeInfoOf<TSeniorWorker>();
  auto fields = senior->AllFields();
  // One own field plus eight inherited ones. It asserts so that the indexing below cannot run past
  // the end.
  ASSERT_EQ(fields.size(), 9u);
  EXPECT_EQ(fields[0]->Name, u"grade");
  EXPECT_EQ(fields[1]->Name, u"workerId");
  TSeniorWorker w;
  rtl::TObject* as_object = &w;
  // An inherited field is written through a pointer to the derived object, so its offset must hold
  // there too.
  fields[1]->Set<rtl::Integer>(as_object, 12);
  EXPECT_EQ(w.workerId, 12);
}

TEST(TypeInfo, TypesAreFoundByName) {
  // Asks for the descriptor before looking it up by name, so this test does not show whether a
  // type nobody has asked for can be found.
  rtl::TypeInfoOf<TWorker>();
  EXPECT_EQ(rtl::FindType(u"TWorker"), rtl::TypeInfoOf<TWorker>());
  EXPECT_EQ(rtl::FindType(u"tworker"), rtl::TypeInfoOf<TWorker>());
  EXPECT_EQ(rtl::FindType(u"Boolean"), rtl::BooleanTypeInfo());
  EXPECT_EQ(rtl::FindType(u"NoSuchType"), nullptr);
  EXPECT_EQ(rtl::FindClassType(TWorker::StaticClass()), rtl::TypeInfoOf<TWorker>());
}

}  // namespace
