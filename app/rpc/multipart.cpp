/*
 * Builds a multipart request body in a string stream. The stream is always left ending in an open
 * boundary: the constructor writes the first one, and each part writes its headers and content and
 * then the next boundary. The number, float and boolean overloads become text and go through
 * AddFieldString, while the path form of AddFile opens the file and hands it to the stream form.
 * DataEnd comes last and turns the pending boundary into the closing one.
 */
#include "app/rpc/multipart.h"

#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"

namespace app {

namespace {

// The current local time as day, month, year, hours, minutes, seconds twice (two digits,
// then without a leading zero) and milliseconds, read as one number and written in hex.
rtl::String NewBoundary() {
  // Up to 19 digits, but the day puts at most 31 in front, so the number stays below the Int64
  // limit of about 9.22e18.
  const rtl::String stamp = rtl::FormatDateTime(u"ddmmyyyyhhmmssszzz", rtl::Now());
  rtl::Int64 number = 0;
  rtl::TryStrToInt64(stamp, number);
  return rtl::IntToHex(number, 8);
}

}  // namespace

// fBoundStr is built from fBound, so fBound must stay declared before it in the class.
TMultipartFormDataStream::TMultipartFormDataStream()
    : fBound(NewBoundary()), fBoundStr(u"--" + fBound), fStream(rtl::Create<rtl::TStringStream>()) {
  WriteText(fBoundStr);
}

void TMultipartFormDataStream::Destroy() {
  fStream.reset();
  rtl::TObject::Destroy();
}

void TMultipartFormDataStream::WriteText(const rtl::String& Text) { fStream->WriteString(Text); }

// The leading line feed ends the boundary line already in the stream, and the empty line at the
// end separates headers from content. Disposition arrives with its quotes in place.
void TMultipartFormDataStream::WritePartHeader(const rtl::String& Disposition, const rtl::String& ContentType) {
  WriteText(u"\ncontent-disposition: form-data; name=" + Disposition + u"\nContent-Type: " + ContentType + u"\n\n");
}

void TMultipartFormDataStream::AddFieldString(const rtl::String& aFieldName, const rtl::String& aValue) {
  WritePartHeader(u"\"" + aFieldName + u"\"", u"Application/octet-string");
  WriteText(aValue + u"\n" + fBoundStr);
}

void TMultipartFormDataStream::AddFieldInteger(const rtl::String& aFieldName, rtl::Int64 aValue) {
  AddFieldString(aFieldName, rtl::IntToStr(aValue));
}

void TMultipartFormDataStream::AddFieldFloat(const rtl::String& aFieldName, rtl::Extended aValue) {
  AddFieldString(aFieldName, rtl::FloatToStr(aValue));
}

void TMultipartFormDataStream::AddFieldBool(const rtl::String& aFieldName, bool aValue, bool cUseBoolStrs) {
  if (cUseBoolStrs)
    AddFieldString(aFieldName, aValue ? u"True" : u"False");
  else
    AddFieldString(aFieldName, aValue ? u"-1" : u"0");
}

void TMultipartFormDataStream::AddFile(const rtl::String& aFieldName, const rtl::String& aFile) {
  // Opened before any header is written, so an exception here leaves the body as it was.
  rtl::Owned<rtl::TFileStream> file(rtl::Create<rtl::TFileStream>(aFile, rtl::fmOpenRead | rtl::fmShareDenyWrite));
  AddFile(aFieldName, rtl::ExtractFileName(aFile), file.get());
}

void TMultipartFormDataStream::AddFile(const rtl::String& aFieldName, const rtl::String& aFileName,
                                       rtl::TStream* aFileContent) {
  WritePartHeader(u"\"" + aFieldName + u"\"; Filename=\"" + aFileName + u"\"", GetFileMIMEType(aFileName));
  // A null stream gives a part with headers and empty content.
  if (aFileContent != nullptr) fStream->CopyFrom(aFileContent, 0);
  WriteText(u"\n" + fBoundStr);
}

void TMultipartFormDataStream::DataEnd() {
  // Completes the last boundary to "--<boundary>--"; a part added afterwards would land behind the
  // end mark.
  WriteText(u"--\n");
  fClosed = true;
}

}  // namespace app
