/*
 * Checks how objects are filled from JSON and written back, going by the fields that each class
 * lists in RTL_TYPE_INFO. The fixtures TWorker, TToken and TKinds supply the field types;
 * JsonFromText makes the tree, CreateFromJson turns it into a new object or throws, and
 * ObjectToJson goes the other way. The tables of rules start from a complete, readable object and
 * change a single member, so that a refusal can only come from that member. Nothing is shared
 * between tests except the constant texts, which are parsed afresh for each use.
 */
#include "json/marshal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "json/member_table.h"
#include "json/timezone.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace {

using json::IJsonObject;
using json::JsonFromText;

// Only integers and strings, which differ in one rule: a string member may be absent or null,
// while an integer must be there with a value that fits.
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

class TToken : public rtl::TObject {
  RTL_CLASS(TToken, rtl::TObject)
  RTL_TYPE_INFO(TToken, RTL_FIELD(FUser), RTL_FIELD(FPassword), RTL_FIELD(FToken),
                RTL_FIELD_AS(FCreated, rtl::DateTimeTypeInfo()))
 public:
  rtl::String FUser, FPassword, FToken;
  // Listed with the date type info given by name, and so written as whole milliseconds since 1970
  // instead of as a plain number.
  rtl::TDateTime FCreated = 0;
};

// One field of each further kind the marshaller handles.
class TKinds : public rtl::TObject {
  RTL_CLASS(TKinds, rtl::TObject)
  RTL_TYPE_INFO(TKinds, RTL_FIELD(Flag), RTL_FIELD(Small), RTL_FIELD(Count), RTL_FIELD(Big), RTL_FIELD(Ratio),
                RTL_FIELD(Precise), RTL_FIELD(Id), RTL_FIELD(Letter), RTL_FIELD(Numbers), RTL_FIELD(Grid),
                RTL_FIELD(Boss), RTL_FIELD(Raw), RTL_FIELD_DEFAULT(Level, u"7"), RTL_FIELD(Narrow))
 public:
  bool Flag = false;
  rtl::Byte Small = 0;
  rtl::Cardinal Count = 0;
  rtl::Int64 Big = 0;
  rtl::Single Ratio = 0;
  rtl::Double Precise = 0;
  rtl::TGUID Id;
  rtl::Char Letter = 0;
  std::vector<rtl::Integer> Numbers;
  // The size is fixed, so the JSON must bring exactly two rows of three numbers; a short row or a
  // missing one is refused.
  rtl::Byte Grid[2][3] = {};
  // May be null in JSON, and stays null when the member is absent.
  rtl::Owned<TWorker> Boss;
  IJsonObject Raw;
  // Two defaults meet here: the constructor gives 0, while the 7 in RTL_FIELD_DEFAULT is what a
  // JSON null turns into.
  rtl::Integer Level = 0;
  rtl::AnsiString Narrow;
};

// The members a TKinds needs: null is not a value for booleans, numbers, characters or
// static arrays.
const rtl::String kKindsText =
    u"{\"Flag\":false,\"Small\":1,\"Count\":2,\"Big\":3,\"Ratio\":4,\"Precise\":5,\"Letter\":\"a\","
    u"\"Grid\":[[0,0,0],[0,0,0]]}";

// The quotes around the 12 are intended: an integer field also reads a number held in a string.
const rtl::String kWorkerText =
    u"{\"workerId\":\"12\",\"clinicId\":3,\"departmentId\":4,\"specialityId\":5,\"specialityName\":\"ЛОР\","
    u"\"doctorFio\":\"Иванов И.И.\",\"status\":1,\"workerName\":\"Иванов\"}";

// Gives a complete worker with one member changed. The value is JSON text, so a string needs its
// own quotes, and an empty text removes the member, which is not the same as setting it to null.
// Each call parses a new object, so a change never reaches the next case.
IJsonObject WorkerWith(const rtl::String& name, const rtl::String& valueText) {
  IJsonObject obj = JsonFromText(kWorkerText);
  if (valueText.empty())
    obj->AsObject()->Delete(name);
  else
    obj->AsObject()->PutO(name, JsonFromText(valueText));
  return obj;
}

TEST(Marshal, CreateFromJsonFillsAWorker) {
  rtl::Owned<TWorker> w = json::CreateFromJson<TWorker>(JsonFromText(kWorkerText));
  EXPECT_EQ(w->workerId, 12);
  EXPECT_EQ(w->clinicId, 3);
  EXPECT_EQ(w->departmentId, 4);
  EXPECT_EQ(w->specialityId, 5);
  EXPECT_EQ(w->specialityName, u"ЛОР");
  EXPECT_EQ(w->doctorFio, u"Иванов И.И.");
  EXPECT_EQ(w->status, 1);
  EXPECT_EQ(w->workerName, u"Иванов");
}

TEST(Marshal, WorkerMembersReadByTheirKinds) {
  struct Case {
    const char16_t* member;
    const char16_t* json;  // empty: the member is absent
    bool ok;
  };
  // An integer field takes whole numbers and true, but not 12.0, and a quoted number only without
  // further quotes inside. The limits are those of 32 signed bits, and -4294967291 is refused for
  // the same reason as 4294967301: cut to 32 bits, both would be 5. A string field takes a number
  // as its text but no object or array.
  const Case cases[] = {
      {u"workerId", u"12", true},
      {u"workerId", u"true", true},
      {u"workerId", u"12.0", false},
      {u"workerId", u"\"abc\"", false},
      {u"workerId", u"\"\\\"12\\\"\"", false},
      {u"workerId", u"[12]", false},
      {u"workerId", u"2147483647", true},
      {u"workerId", u"-2147483648", true},
      {u"workerId", u"2147483648", false},
      {u"workerId", u"4294967301", false},  // 2^32 + 5 must not wrap to 5
      {u"workerId", u"-4294967291", false},
      {u"status", u"", false},
      {u"status", u"null", false},
      {u"specialityName", u"", true},
      {u"specialityName", u"null", true},
      {u"specialityName", u"{}", false},
      {u"doctorFio", u"42", true},
      {u"doctorFio", u"[]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(rtl::String(c.member) + u" = " + c.json));
    IJsonObject obj = WorkerWith(c.member, c.json);
    if (c.ok) {
      EXPECT_NO_THROW(json::CreateFromJson<TWorker>(obj));
    } else {
      // Written out instead of using EXPECT_THROW because the message is checked too; the
      // ADD_FAILURE is reached only when the bad value was read.
      try {
        json::CreateFromJson<TWorker>(obj);
        ADD_FAILURE() << "read";
      } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), u"Invalid object");
      }
    }
  }
  // The table only shows that these two are accepted. Here the values follow: the number 42
  // becomes the text 42, and an absent string member reads as empty.
  rtl::Owned<TWorker> w = json::CreateFromJson<TWorker>(WorkerWith(u"doctorFio", u"42"));
  EXPECT_EQ(w->doctorFio, u"42");
  w = json::CreateFromJson<TWorker>(WorkerWith(u"specialityName", u""));
  EXPECT_EQ(w->specialityName, u"");
}

// ReadFields reports failure by its result and does not undo what it has done, so a caller that
// gets false holds a partly filled object. The bad status comes seventh in the field list: the six
// fields before it have their new values, and workerName after it is not reached.
TEST(Marshal, AFailingFieldLeavesEarlierFieldsFilled) {
  json::TJsonRttiContext* ctx = rtl::Create<json::TJsonRttiContext>();
  // The raw pointer stays in use for the calls; this owner frees the context at the end, also when
  // a check leaves early.
  rtl::Owned<json::TJsonRttiContext> own(ctx);
  rtl::Owned<TWorker> w(rtl::Create<TWorker>());
  // Both marks differ from what the constructor sets and from what the JSON holds, so finding them
  // afterwards proves that the fields were not written.
  w->workerName = u"before";
  w->status = 9;
  EXPECT_FALSE(ctx->ReadFields(rtl::TypeInfoOf<TWorker>(), WorkerWith(u"status", u"\"x\""), w.get()));
  EXPECT_EQ(w->workerId, 12);
  EXPECT_EQ(w->doctorFio, u"Иванов И.И.");
  EXPECT_EQ(w->status, 9);
  EXPECT_EQ(w->workerName, u"before");
}

// A null in place of the whole object is accepted and gives a worker as constructed, although the
// same integers would be refused if they were missing from an object. An array is an error.
TEST(Marshal, NullGivesTheConstructedObjectOtherKindsFail) {
  rtl::Owned<TWorker> w = json::CreateFromJson<TWorker>(JsonFromText(u"null"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->workerId, 0);
  EXPECT_THROW(json::CreateFromJson<TWorker>(JsonFromText(u"[1]")), rtl::Exception);
}

TEST(Marshal, ObjectToJsonWritesTheWorkerInMemberTableOrder) {
  rtl::Owned<TWorker> w(rtl::Create<TWorker>());
  w->workerId = 12;
  w->status = -1;
  w->doctorFio = u"Петров";
  IJsonObject obj = json::ObjectToJson(w.get());
  // The members come out in the order of the JSON object's table, not as declared: specialityId is
  // first here and workerId last. The whole text is compared, so a change to that order shows up
  // in this test.
  EXPECT_EQ(obj->AsJSon(false, false),
            u"{\"specialityId\":0,\"status\":-1,\"workerName\":\"\",\"clinicId\":0,\"departmentId\":0,"
            u"\"specialityName\":\"\",\"doctorFio\":\"Петров\",\"workerId\":12}");
  rtl::Owned<TWorker> back = json::CreateFromJson<TWorker>(obj);
  EXPECT_EQ(back->workerId, 12);
  EXPECT_EQ(back->status, -1);
  EXPECT_EQ(back->doctorFio, u"Петров");
  // The cast names the class, which a bare nullptr could not tell the template. No object gives no
  // JSON, not a JSON null.
  EXPECT_EQ(json::ObjectToJson(static_cast<TWorker*>(nullptr)), nullptr);
}

TEST(Marshal, TokenDateTimeRoundTripsToTheMillisecond) {
  rtl::Owned<TToken> t(rtl::Create<TToken>());
  t->FUser = u"user";
  t->FPassword = u"secret";
  t->FToken = u"abc";
  t->FCreated = rtl::EncodeDateTime(2026, 1, 15, 12, 34, 56, 789);
  IJsonObject obj = json::ObjectToJson(t.get());
  // Must hold before the next line compares numbers, as the date could otherwise have been written
  // as text.
  ASSERT_EQ(obj->AsObject()->GetO(u"FCreated")->DataType(), json::stInt);
  EXPECT_EQ(obj->AsObject()->GetI(u"FCreated"), json::DateTimeToJavaMs(t->FCreated));
  EXPECT_EQ(obj->AsObject()->GetS(u"FUser"), u"user");

  // The values count days as floating point, so equality would be too strict. The difference is
  // scaled by the 86400000 ms of a day and rounded, which lets anything below half a millisecond
  // pass.
  auto sameMs = [](rtl::TDateTime a, rtl::TDateTime b) { return std::llround((a - b) * 86400000.0) == 0; };
  rtl::Owned<TToken> back = json::CreateFromJson<TToken>(obj);
  EXPECT_TRUE(sameMs(back->FCreated, t->FCreated));
  EXPECT_EQ(back->FToken, u"abc");

  // ISO 8601 text without an offset is local time.
  obj->AsObject()->PutS(u"FCreated", u"2026-01-15T12:34:56.789");
  back = json::CreateFromJson<TToken>(obj);
  EXPECT_TRUE(sameMs(back->FCreated, t->FCreated));

  // Both bad values overwrite the member in the same object, whose other members were read without
  // error just before.
  obj->AsObject()->PutS(u"FCreated", u"not a date");
  EXPECT_THROW(json::CreateFromJson<TToken>(obj), rtl::Exception);
  obj->AsObject()->PutB(u"FCreated", true);
  EXPECT_THROW(json::CreateFromJson<TToken>(obj), rtl::Exception);
}

TEST(Marshal, GuidTextForms) {
  const rtl::TGUID expected{0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
  EXPECT_EQ(json::GuidToJsonText(expected), u"0123ABCD-4567-89EF-0123-456789ABCDEF");
  struct Case {
    const char16_t* text;
    bool ok;
  };
  // Hyphens come all or not at all, and braces in pairs or not at all. Either letter case is read,
  // and white space may stand outside the braces and just inside them. Anything but 32 hex digits
  // is refused, so 31, 33 or a G all fail.
  const Case cases[] = {
      {u"0123ABCD-4567-89EF-0123-456789ABCDEF", true},   {u"{0123abcd-4567-89ef-0123-456789abcdef}", true},
      {u"0123ABCD456789EF0123456789ABCDEF", true},       {u" \t{ 0123ABCD-4567-89EF-0123-456789ABCDEF }\r\n", true},
      {u"{0123ABCD-4567-89EF-0123-456789ABCDEF", false}, {u"0123ABCD-4567-89EF-0123-456789ABCDEF}", false},
      {u"0123ABCD-456789EF-0123-456789ABCDEF", false},   {u"0123ABCD4567-89EF-0123-456789ABCDEF", false},
      {u"0123ABCD-4567-89EF-0123-456789ABCDE", false},   {u"0123ABCD-4567-89EF-0123-456789ABCDEG", false},
      {u"0123ABCD-4567-89EF-0123-456789ABCDEF0", false}, {u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.text));
    rtl::TGUID g;
    EXPECT_EQ(json::JsonTextToGuid(c.text, g), c.ok);
    if (c.ok) {
      EXPECT_TRUE(g == expected);
    }
  }
}

// Each field gets a value that a narrower or signed conversion would damage, such as 200 in a byte
// or a Big of -2^40, which 32 bits cannot hold.
TEST(Marshal, FurtherKindsRoundTrip) {
  rtl::Owned<TKinds> k(rtl::Create<TKinds>());
  k->Flag = true;
  k->Small = 200;
  k->Count = 4000000000u;
  k->Big = -(rtl::Int64{1} << 40);
  k->Ratio = 0.5f;
  k->Precise = 0.1;
  k->Id = rtl::TGUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  k->Letter = u'Ж';
  k->Numbers = {1, 2, 3};
  k->Grid[1][2] = 9;
  k->Boss.reset(rtl::Create<TWorker>());
  k->Boss->workerId = 77;
  k->Raw = JsonFromText(u"{\"a\":[1]}");
  k->Narrow = "ascii";
  IJsonObject obj = json::ObjectToJson(k.get());
  json::TJsonTableString* members = obj->AsObject();
  EXPECT_TRUE(members->GetO(u"Flag")->IsType(json::stBoolean));
  // Unsigned 32-bit values are written as their signed bits.
  EXPECT_EQ(members->GetI(u"Count"), static_cast<rtl::Int64>(static_cast<rtl::Integer>(4000000000u)));
  EXPECT_EQ(members->GetS(u"Id"), u"00000001-0002-0003-0405-060708090A0B");
  EXPECT_EQ(members->GetO(u"Grid")->AsJSon(), u"[[0,0,0],[0,0,9]]");
  EXPECT_EQ(members->GetO(u"Numbers")->AsJSon(), u"[1,2,3]");
  // The interface is handed over, not copied: obj and k refer to the same JSON node, and a change
  // made through one is seen through the other.
  EXPECT_EQ(members->GetO(u"Raw").get(), k->Raw.get());

  // The value just written is -294967296, that is 4000000000 - 2^32, and reading refuses negative
  // numbers for an unsigned field. The unsigned value has to be put in its place before the object
  // can be read back.
  members->PutI(u"Count", 4000000000);
  rtl::Owned<TKinds> back = json::CreateFromJson<TKinds>(obj);
  EXPECT_TRUE(back->Flag);
  EXPECT_EQ(back->Small, 200);
  EXPECT_EQ(back->Count, 4000000000u);
  EXPECT_EQ(back->Big, k->Big);
  EXPECT_EQ(back->Ratio, 0.5f);
  EXPECT_EQ(back->Precise, 0.1);
  EXPECT_TRUE(back->Id == k->Id);
  EXPECT_EQ(back->Letter, u'Ж');
  EXPECT_EQ(back->Numbers, (std::vector<rtl::Integer>{1, 2, 3}));
  EXPECT_EQ(back->Grid[1][2], 9);
  ASSERT_NE(back->Boss, nullptr);
  EXPECT_EQ(back->Boss->workerId, 77);
  EXPECT_EQ(back->Raw->AsJSon(), u"{\"a\":[1]}");
  EXPECT_EQ(back->Narrow, "ascii");
}

TEST(Marshal, FurtherKindsReadingRules) {
  struct Case {
    const char16_t* member;
    const char16_t* json;
    bool ok;
  };
  // Numbers outside a field's range are refused, never cut down. A floating field takes a quoted
  // number but not true, unlike an integer field, and a character needs a string of exactly one. A
  // single value is accepted for the growing array Numbers, while the fixed Grid must match in
  // both dimensions.
  const Case cases[] = {
      {u"Small", u"255", true},
      {u"Small", u"256", false},
      {u"Small", u"-1", false},
      {u"Count", u"-1", false},
      {u"Count", u"4294967296", false},
      {u"Big", u"\"-12\"", true},
      {u"Big", u"\"12x\"", false},
      {u"Big", u"1.5", false},
      {u"Ratio", u"\"2.5\"", true},
      {u"Ratio", u"\"\\\"1\\\"\"", false},
      {u"Ratio", u"true", false},
      {u"Flag", u"\"true\"", true},
      {u"Flag", u"0", true},
      {u"Flag", u"\"yes\"", false},
      {u"Letter", u"\"ab\"", false},
      {u"Letter", u"\"\"", false},
      {u"Numbers", u"5", true},
      {u"Numbers", u"null", true},
      {u"Numbers", u"[1,\"x\"]", false},
      {u"Grid", u"[[1,2,3]]", false},
      {u"Grid", u"[[1,2,3],[4,5]]", false},
      {u"Grid", u"[[1,2,3],[4,5,6]]", true},
      {u"Boss", u"null", true},
      {u"Boss", u"5", false},
      {u"Raw", u"null", true},
      {u"Id", u"null", true},
      {u"Id", u"1", false},
      {u"Level", u"null", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(rtl::String(c.member) + u" = " + c.json));
    IJsonObject obj = JsonFromText(kKindsText);
    // Replaces the member if the base text has it and adds it if not, as with Numbers, Boss or Id.
    obj->AsObject()->PutO(c.member, JsonFromText(c.json));
    if (c.ok)
      EXPECT_NO_THROW(json::CreateFromJson<TKinds>(obj));
    else
      EXPECT_THROW(json::CreateFromJson<TKinds>(obj), rtl::Exception);
  }
}

TEST(Marshal, LoneValuesDefaultsAndNullInterfaces) {
  IJsonObject obj = JsonFromText(kKindsText);
  // Not an array, and so read as a list with one element.
  obj->AsObject()->PutI(u"Numbers", 5);
  obj->AsObject()->PutO(u"Level", JsonFromText(u"null"));
  rtl::Owned<TKinds> k = json::CreateFromJson<TKinds>(obj);
  EXPECT_EQ(k->Numbers, (std::vector<rtl::Integer>{5}));
  EXPECT_EQ(k->Level, 7);  // the field's default stands in for null
  // Raw was never in the text, yet it holds a node of kind null and not a null pointer, unlike
  // Boss below. Code that looks for a missing value has to ask for the kind.
  ASSERT_NE(k->Raw, nullptr);
  EXPECT_TRUE(k->Raw->IsType(json::stNull));
  EXPECT_EQ(k->Boss, nullptr);
  // A value that is present wins over the registered default.
  obj->AsObject()->PutI(u"Level", 3);
  EXPECT_EQ(json::CreateFromJson<TKinds>(obj)->Level, 3);
  // Letter has no default to fall back on, so its absence fails the whole read.
  obj->AsObject()->Delete(u"Letter");
  EXPECT_THROW(json::CreateFromJson<TKinds>(obj), rtl::Exception);
}

}  // namespace
