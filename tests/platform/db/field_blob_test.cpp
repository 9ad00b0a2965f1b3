// Blob, memo and binary fields: streams in each class's form, assignment from lists and
// other blobs, blob types and fixed-size bytes.

#include <gtest/gtest.h>

#include "platform/rtl/stream_persist.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "tests/platform/db/field_test_support.h"

namespace db {
namespace {

using test::FieldTest;

// Checks what blob, memo, wide memo and byte fields hold after values reach them by stream, by
// assignment and as raw bytes. The two helpers carry bytes through a memory stream, one out of a
// field and one into it, so the tests can compare the exact stored form. Records are put in edit
// mode by OpenEditing before a field is written. TStreamedThing stands in for any object that can
// only stream itself, and shows that Assign works in both directions without either side knowing
// the other's class.
TBytes StreamBytesOf(const TBlobField* Field) {
  rtl::Owned<rtl::TMemoryStream> stream(rtl::Create<rtl::TMemoryStream>());
  Field->SaveToStream(stream.get());
  stream->SetPosition(0);
  TBytes bytes;
  stream->ReadBuffer(bytes, static_cast<Integer>(stream->Size()));
  return bytes;
}

// An empty array leaves the stream at size zero, which is how the first test below makes a field
// null.
void LoadBytes(TBlobField* Field, const TBytes& Bytes) {
  rtl::Owned<rtl::TMemoryStream> stream(rtl::Create<rtl::TMemoryStream>());
  if (!Bytes.empty()) stream->WriteBuffer(Bytes);
  // Writing leaves the position at the end, so without this step the load would start after the
  // data.
  stream->SetPosition(0);
  Field->LoadFromStream(stream.get());
}

TEST_F(FieldTest, BlobStreamsCarryBytesUtf8OrUtf16ByClass) {
  OpenEditing({{u"B", ftBlob}, {u"M", ftMemo}, {u"W", ftWideMemo}});
  auto* blob = static_cast<TBlobField*>(FTable->FieldByName(u"B"));
  auto* memo = static_cast<TBlobField*>(FTable->FieldByName(u"M"));
  auto* wide = static_cast<TBlobField*>(FTable->FieldByName(u"W"));

  const TBytes raw{0, 1, 0xFF, 0x80};
  LoadBytes(blob, raw);
  EXPECT_EQ(blob->AsBytes(), raw);
  EXPECT_EQ(blob->BlobSize(), 4);
  EXPECT_EQ(StreamBytesOf(blob), raw);

  memo->SetAsString(u"Привет");
  // The file form of a memo is UTF-8, so the expected bytes are made by conversion: six Cyrillic
  // letters give twelve bytes.
  const AnsiString utf8 = rtl::StringToUtf8(u"Привет");
  EXPECT_EQ(StreamBytesOf(memo), TBytes(utf8.begin(), utf8.end()));
  LoadBytes(memo, TBytes{'o', 'k'});
  EXPECT_EQ(memo->AsString(), u"ok");

  wide->SetAsString(u"Aж");
  // UTF-16 with the low byte first and no mark in front: A is 0x0041 and gives 41 00, ж is 0x0436
  // and gives 36 04.
  EXPECT_EQ(StreamBytesOf(wide), (TBytes{0x41, 0x00, 0x36, 0x04}));
  LoadBytes(wide, TBytes{0x42, 0x00});
  EXPECT_EQ(wide->AsString(), u"B");

  LoadBytes(blob, {});
  EXPECT_TRUE(blob->IsNull());
}

TEST_F(FieldTest, BlobsAssignFromStringListsAndOtherBlobs) {
  OpenEditing({{u"M", ftMemo}, {u"W", ftWideMemo}, {u"B", ftBlob}});
  auto* memo = static_cast<TBlobField*>(FTable->FieldByName(u"M"));
  auto* wide = static_cast<TBlobField*>(FTable->FieldByName(u"W"));
  auto* blob = static_cast<TBlobField*>(FTable->FieldByName(u"B"));
  rtl::Owned<rtl::TStringList> lines(rtl::Create<rtl::TStringList>());
  lines->Add(u"one");
  lines->Add(u"два");
  memo->Assign(lines.get());
  EXPECT_EQ(memo->AsString(), lines->Text());
  wide->Assign(memo);
  EXPECT_EQ(wide->AsString(), lines->Text());
  blob->SetAsBytes({9, 8, 7});
  memo->Assign(blob);
  blob->Assign(wide);
  EXPECT_EQ(blob->AsString(), lines->Text());
  memo->Clear();
  // A null source makes the target null, so the text wide held from the earlier assignment does
  // not stay behind.
  wide->Assign(memo);
  EXPECT_TRUE(wide->IsNull());
}

// Something of another library that keeps its own bytes and can stream them.
class TStreamedThing : public rtl::TPersistent, public rtl::IStreamPersist {
 public:
  // Reads from the current position to the end, so the caller decides where the content starts.
  // The old bytes go first, because an empty stream skips the read.
  void LoadFromStream(rtl::TStream* Stream) override {
    Bytes.clear();
    const Integer left = static_cast<Integer>(Stream->Size() - Stream->Position());
    if (left > 0) Stream->ReadBuffer(Bytes, left);
  }
  void SaveToStream(rtl::TStream* Stream) override {
    if (!Bytes.empty()) Stream->WriteBuffer(Bytes);
  }
  TBytes Bytes;
};

TEST_F(FieldTest, BlobsCopyBytesToAndFromAnythingThatStreamsItself) {
  OpenEditing({{u"B", ftBlob}, {u"I", ftInteger}});
  auto* blob = static_cast<TBlobField*>(FTable->FieldByName(u"B"));
  rtl::Owned<TStreamedThing> thing(rtl::Create<TStreamedThing>());
  // The byte 0xFF cannot occur in UTF-8, so a copy that went through text on the way would not
  // come back the same.
  thing->Bytes = {1, 2, 3, 0xFF};
  blob->Assign(thing.get());
  EXPECT_EQ(blob->AsBytes(), thing->Bytes);

  rtl::Owned<TStreamedThing> copy(rtl::Create<TStreamedThing>());
  // TStreamedThing has no Assign of its own, so the bytes can only arrive through its
  // LoadFromStream.
  copy->Assign(blob);
  EXPECT_EQ(copy->Bytes, (TBytes{1, 2, 3, 0xFF}));

  thing->Bytes.clear();
  blob->Assign(thing.get());
  EXPECT_TRUE(blob->IsNull());
  // A field that is not a blob still cannot be copied into it.
  EXPECT_THROW(copy->Assign(FTable->FieldByName(u"I")), rtl::Exception);
}

TEST_F(FieldTest, BlobTypeIsAnyTypeFromBlobToWideMemo) {
  rtl::Owned<TBlobField> blob(rtl::Create<TBlobField>(nullptr));
  EXPECT_EQ(blob->BlobType(), ftBlob);
  EXPECT_TRUE(blob->IsBlob());
  blob->SetBlobType(ftOraClob);
  EXPECT_EQ(blob->DataType(), ftOraClob);
  // ftWideMemo is the last type accepted. The two refused below lie just outside the range,
  // ftOraTimeStamp after it and ftVarBytes before ftBlob.
  blob->SetBlobType(ftWideMemo);
  EXPECT_THROW(blob->SetBlobType(ftOraTimeStamp), EDatabaseError);
  EXPECT_THROW(blob->SetBlobType(ftVarBytes), EDatabaseError);
  EXPECT_TRUE(blob->GraphicHeader());
  blob->SetGraphicHeader(false);
  EXPECT_FALSE(blob->GraphicHeader());
}

TEST_F(FieldTest, BytesAreFixedToTheSizeVarBytesOnlyCut) {
  OpenEditing({{u"Fixed", ftBytes, 4}, {u"Var", ftVarBytes, 4}});
  TField* fixed = FTable->FieldByName(u"Fixed");
  TField* var = FTable->FieldByName(u"Var");
  fixed->SetAsBytes({1, 2});
  EXPECT_EQ(fixed->AsBytes(), (TBytes{1, 2, 0, 0}));
  var->SetAsBytes({1, 2, 3, 4, 5});
  EXPECT_EQ(var->AsBytes(), (TBytes{1, 2, 3, 4}));
  var->SetValue(rtl::VarArrayFromBytes({0xC4, 0x41}));
  // Each byte reads as the character of the same code, 0xC4 and 0x41 here. Two bytes stay two, as
  // this type is cut to its size but not padded.
  EXPECT_EQ(var->AsString(), (String{0xC4, u'A'}));
  EXPECT_THROW(var->SetValue(Variant(3.5)), rtl::EVariantTypeCastError);
}

}  // namespace
}  // namespace db
