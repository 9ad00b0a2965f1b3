#pragma once
// TMultipartFormDataStream: a "multipart/form-data" request body for THTTPSendEx, made of
// text, number, boolean and file parts separated by a boundary derived from the current
// time. Line breaks inside the body are single line feeds; texts are 8-bit (UTF-8) bytes
// and file contents are copied as they are.

#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace app {

class TMultipartFormDataStream : public rtl::TObject {
  RTL_CLASS(TMultipartFormDataStream, rtl::TObject)

 public:
  // Makes the boundary and writes its first line.
  TMultipartFormDataStream();

  void AddFieldString(const rtl::String& aFieldName, const rtl::String& aValue);
  // Decimal, with a leading "-" when negative.
  void AddFieldInteger(const rtl::String& aFieldName, rtl::Int64 aValue);
  // The shortest general float text with the format settings' decimal separator.
  void AddFieldFloat(const rtl::String& aFieldName, rtl::Extended aValue);
  // "True"/"False" when cUseBoolStrs, else "-1"/"0".
  void AddFieldBool(const rtl::String& aFieldName, bool aValue, bool cUseBoolStrs);
  // A file part named after the path's last component, with the file's bytes.
  void AddFile(const rtl::String& aFieldName, const rtl::String& aFile);
  // A file part with the stream's whole content, copied from its start.
  void AddFile(const rtl::String& aFieldName, const rtl::String& aFileName, rtl::TStream* aFileContent);
  // Writes the closing "--" and a line feed after the last boundary.
  void DataEnd();

  bool IsClosed() const { return fClosed; }
  rtl::TStringStream* Stream() const { return fStream.get(); }
  // "multipart/form-data; boundary=" and the boundary.
  rtl::String MIMEType() const { return u"multipart/form-data; boundary=" + fBound; }

 protected:
  void Destroy() override;

 private:
  void WriteText(const rtl::String& Text);
  void WritePartHeader(const rtl::String& Disposition, const rtl::String& ContentType);

  rtl::String fBound;
  rtl::String fBoundStr;
  bool fClosed = false;
  rtl::Owned<rtl::TStringStream> fStream;
};

// The content type for a file name from its extension (letter case ignored), else
// "application/octet-stream".
rtl::String GetFileMIMEType(const rtl::String& aFile);

}  // namespace app
