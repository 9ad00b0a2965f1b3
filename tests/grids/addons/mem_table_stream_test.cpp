// One value of a field descriptor in its stream form: Null and unassigned values, the
// counted bytes of binary columns, and values read back in the column's kind.

#include <gtest/gtest.h>

#include "grids/addons/mem_table_fields.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/streams.h"
#include "tests/grids/addons/mem_table_fixture.h"

using namespace vd;
using mt_test::MessageOf;

namespace {

// Passes single values through a field's writer and reader over memory streams. Write returns the
// raw bytes, so a test can check the exact layout, and Read takes raw bytes, so a test can feed a
// hand-made form or the output of Write. Each call has a stream of its own, and nothing carries
// over between them.
class MemTableValueFormTest : public mt_test::MemTableTest {
 protected:
  std::vector<rtl::Byte> Write(TMTDataFieldVd* Field, const rtl::Variant& Value) {
    rtl::TMemoryStream stream;
    rtl::TWriter writer(&stream);
    Field->WriteDataToWriter(Value, &writer);
    const auto* bytes = static_cast<const rtl::Byte*>(stream.Memory());
    // Copies the bytes out, because the pointer refers to memory of the stream, which ends with
    // this method.
    return std::vector<rtl::Byte>(bytes, bytes + stream.Size());
  }
  rtl::Variant Read(TMTDataFieldVd* Field, std::vector<rtl::Byte> Bytes) {
    rtl::TMemoryStream stream;
    stream.WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
    // Writing leaves the position at the end, where the reader would find nothing.
    stream.SetPosition(0);
    rtl::TReader reader(&stream);
    rtl::Variant value;
    Field->ReadDataFromReader(value, &reader);
    return value;
  }
};

TEST_F(MemTableValueFormTest, NullAndEmptyValuesHaveTheirOwnForms) {
  TMTDataFieldVd* number = AddField(u"Qty", db::ftInteger);
  TMTDataFieldVd* blob = AddField(u"Data", db::ftBlob);
  EXPECT_EQ(Write(number, rtl::Variant::Null()), std::vector<rtl::Byte>{rtl::vaNil});
  EXPECT_TRUE(rtl::VarIsNull(Read(number, {rtl::vaNil})));
  // A binary column writes Null as a zero count, the same bytes the next check reads back as an
  // empty byte array, so Null does not survive the round trip there.
  EXPECT_EQ(Write(blob, rtl::Variant::Null()), (std::vector<rtl::Byte>{rtl::vaBinary, 0, 0, 0, 0}));
  const rtl::Variant empty = Read(blob, {rtl::vaBinary, 0, 0, 0, 0});
  EXPECT_EQ(rtl::VarType(empty), rtl::varArray | rtl::varByte);
  EXPECT_TRUE(rtl::VarArrayToBytes(empty).empty());
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { Write(number, rtl::Variant()); }),
            u"\"TMemoryRecordVd.WriteData\" - Invalid variant type - varEmpty");
}

TEST_F(MemTableValueFormTest, ValuesComeBackInTheColumnsKind) {
  TMTDataFieldVd* number = AddField(u"Qty", db::ftSmallint);
  TMTDataFieldVd* memo = AddField(u"Memo", db::ftMemo);
  TMTDataFieldVd* blob = AddField(u"Data", db::ftBlob);
  const rtl::Variant qty = Read(number, Write(number, rtl::Variant(static_cast<short>(12))));
  EXPECT_EQ(rtl::VarType(qty), rtl::varSmallint);
  EXPECT_EQ(qty, rtl::Variant(12));
  // A memo is text, not one of the binary columns.
  EXPECT_EQ(Write(memo, rtl::Variant("hi")), (std::vector<rtl::Byte>{rtl::vaUTF8String, 2, 0, 0, 0, 'h', 'i'}));
  EXPECT_EQ(Read(memo, Write(memo, rtl::Variant("hi"))), rtl::Variant("hi"));
  const rtl::Variant bytes = Read(blob, Write(blob, rtl::VarArrayFromBytes({1, 2, 3})));
  EXPECT_EQ(rtl::VarArrayToBytes(bytes), (rtl::TBytes{1, 2, 3}));
  EXPECT_EQ(Write(blob, rtl::VarArrayFromBytes({7})), (std::vector<rtl::Byte>{rtl::vaBinary, 1, 0, 0, 0, 7}));
}

}  // namespace
