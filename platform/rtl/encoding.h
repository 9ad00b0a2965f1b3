#pragma once
// Text encodings: conversions between UTF-16 text and the bytes of files, streams and
// clipboards. The standard encodings are process-wide singletons that callers never
// free (IsStandardEncoding tells them apart from encodings a caller created itself).
// On Linux the 8-bit ("ANSI", "Default") code page is UTF-8 without a signature.

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace rtl {

class TEncoding : public TObject {
  RTL_CLASS(TEncoding, TObject)

 public:
  // The encoded form of the text; unmappable characters become '?' where the encoding
  // has no form for them.
  virtual TBytes GetBytes(const String& S) const = 0;
  // The text of the bytes; malformed input decodes to U+FFFD (ASCII: '?'), never throws.
  virtual String GetString(const Byte* Bytes, Integer ByteCount) const = 0;
  String GetString(const TBytes& Bytes) const;
  // The text of Count bytes starting at Index (0-based); raises EArgumentOutOfRangeException
  // when the range lies outside the buffer.
  String GetString(const TBytes& Bytes, Integer Index, Integer Count) const;
  Integer GetByteCount(const String& S) const { return static_cast<Integer>(GetBytes(S).size()); }
  // The signature written at the head of a file (the byte-order mark), empty for none.
  virtual TBytes GetPreamble() const = 0;
  virtual String EncodingName() const = 0;
  virtual Cardinal CodePage() const = 0;

  static TEncoding* UTF8();              // UTF-8 with the signature EF BB BF
  static TEncoding* Unicode();           // UTF-16LE with the signature FF FE
  static TEncoding* BigEndianUnicode();  // UTF-16BE with the signature FE FF
  static TEncoding* Default();           // the 8-bit code page: UTF-8 without a signature
  static TEncoding* ANSI();              // the same object as Default()
  static TEncoding* ASCII();             // 7-bit; other characters become '?'

  // The encoding of a buffer. With AEncoding nullptr: detects a UTF-8, UTF-16LE or
  // UTF-16BE signature, sets AEncoding and returns the signature's length; without one,
  // AEncoding becomes Default() and the result is 0. With AEncoding given: the length of
  // its signature when the buffer starts with it, else 0.
  static Integer GetBufferEncoding(const TBytes& Buffer, TEncoding*& AEncoding);
  // As above, with the encoding assumed when no signature is found.
  static Integer GetBufferEncoding(const TBytes& Buffer, TEncoding*& AEncoding, TEncoding* ADefaultEncoding);
  static bool IsStandardEncoding(const TEncoding* AEncoding);
  static TBytes Convert(const TEncoding* Source, const TEncoding* Destination, const TBytes& Bytes);
};

class TUTF8Encoding : public TEncoding {
  RTL_CLASS(TUTF8Encoding, TEncoding)

 public:
  explicit TUTF8Encoding(bool EmitPreamble = true) : FEmitPreamble(EmitPreamble) {}
  TBytes GetBytes(const String& S) const override;
  String GetString(const Byte* Bytes, Integer ByteCount) const override;
  using TEncoding::GetString;
  TBytes GetPreamble() const override;
  String EncodingName() const override;
  Cardinal CodePage() const override { return 65001; }

 private:
  bool FEmitPreamble;
};

class TUnicodeEncoding : public TEncoding {
  RTL_CLASS(TUnicodeEncoding, TEncoding)

 public:
  TBytes GetBytes(const String& S) const override;
  String GetString(const Byte* Bytes, Integer ByteCount) const override;
  using TEncoding::GetString;
  TBytes GetPreamble() const override;
  String EncodingName() const override;
  Cardinal CodePage() const override { return 1200; }

 protected:
  virtual bool BigEndian() const { return false; }
};

class TBigEndianUnicodeEncoding : public TUnicodeEncoding {
  RTL_CLASS(TBigEndianUnicodeEncoding, TUnicodeEncoding)

 public:
  TBytes GetPreamble() const override;
  String EncodingName() const override;
  Cardinal CodePage() const override { return 1201; }

 protected:
  bool BigEndian() const override { return true; }
};

class TASCIIEncoding : public TEncoding {
  RTL_CLASS(TASCIIEncoding, TEncoding)

 public:
  TBytes GetBytes(const String& S) const override;
  String GetString(const Byte* Bytes, Integer ByteCount) const override;
  using TEncoding::GetString;
  TBytes GetPreamble() const override { return {}; }
  String EncodingName() const override;
  Cardinal CodePage() const override { return 20127; }
};

}  // namespace rtl
