/*
 * Converts booleans, date-times and GUIDs to and from JSON, and provides the two entry points that
 * turn a whole object into JSON and back. The context's constructor puts the converters into two
 * dictionaries keyed by type descriptor; reading looks there first and falls back to the type's
 * kind. CreateFromJson and ObjectToJson make a context of their own when given none, then leave
 * the fields to the context. A caller that wants other converters must register them in a context
 * before passing it in.
 */
#include "json/marshal.h"

#include <cstdio>
#include <string>

#include "json/member_table.h"
#include "json/timezone.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/guid.h"

namespace json {

namespace {

// Boolean: booleans, integers as "not 0", and texts that parse to either.
bool BooleanFromJson(TJsonRttiContext* ctx, const IJsonObject& obj, void* Value) {
  switch (ValueKindOf(obj)) {
    case stBoolean:
      *static_cast<bool*>(Value) = obj->AsBoolean();
      return true;
    case stInt:
      *static_cast<bool*>(Value) = obj->AsInteger() != 0;
      return true;
    case stString: {
      IJsonObject parsed = JsonFromText(obj->AsString());
      // A text inside the text is refused, so the call below goes at most one level deeper: "12"
      // parses to an integer and reads as true.
      if (ValueKindOf(parsed) == stString) return false;
      return BooleanFromJson(ctx, parsed, Value);
    }
    default:
      return false;
  }
}

IJsonObject BooleanToJson(TJsonRttiContext*, const void* Value, const IJsonObject&) {
  return TJsonObject::Create(*static_cast<const bool*>(Value));
}

// Date-time: Java milliseconds read as local time, or ISO 8601 text, or a date-time text
// in the current format settings.
bool DateTimeFromJson(TJsonRttiContext*, const IJsonObject& obj, void* Value) {
  auto* dt = static_cast<rtl::TDateTime*>(Value);
  switch (ValueKindOf(obj)) {
    case stInt:
      *dt = JavaMsToDateTime(obj->AsInteger());
      return true;
    case stString: {
      const rtl::String text = obj->AsString();
      rtl::Int64 ms = 0;
      // ISO 8601 is tried first, so a text that both forms accept does not depend on the format
      // settings.
      if (IsoTextToJavaMs(text, ms)) {
        *dt = JavaMsToDateTime(ms);
        return true;
      }
      rtl::TDateTime parsed = 0;
      if (!rtl::TryStrToDateTime(text, parsed)) return false;
      *dt = parsed;
      return true;
    }
    default:
      return false;
  }
}

IJsonObject DateTimeToJson(TJsonRttiContext*, const void* Value, const IJsonObject&) {
  // Written as Java milliseconds, the form the stInt case of DateTimeFromJson reads back.
  return TJsonObject::Create(DateTimeToJavaMs(*static_cast<const rtl::TDateTime*>(Value)));
}

bool GuidFromJson(TJsonRttiContext*, const IJsonObject& obj, void* Value) {
  auto* guid = static_cast<rtl::TGUID*>(Value);
  switch (ValueKindOf(obj)) {
    case stNull:
      *guid = rtl::TGUID{};
      return true;
    case stString: {
      rtl::TGUID parsed;
      if (!JsonTextToGuid(obj->AsString(), parsed)) return false;
      *guid = parsed;
      return true;
    }
    default:
      return false;
  }
}

IJsonObject GuidToJson(TJsonRttiContext*, const void* Value, const IJsonObject&) {
  return TJsonObject::Create(GuidToJsonText(*static_cast<const rtl::TGUID*>(Value)));
}

bool IsGuidSpace(rtl::Char c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

int HexDigit(rtl::Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

TJsonRttiContext::TJsonRttiContext()
    : FSerialFromJson(rtl::Create<rtl::TDictionary<const rtl::TTypeInfo*, TSerialFromJson>>()),
      FSerialToJson(rtl::Create<rtl::TDictionary<const rtl::TTypeInfo*, TSerialToJson>>()) {
  // The key is the descriptor's address, so a converter applies to exactly that type.
  // AddOrSetValue also replaces, so a caller can later put its own converter in place of a preset.
  FSerialFromJson->AddOrSetValue(rtl::BooleanTypeInfo(), &BooleanFromJson);
  FSerialToJson->AddOrSetValue(rtl::BooleanTypeInfo(), &BooleanToJson);
  FSerialFromJson->AddOrSetValue(rtl::DateTimeTypeInfo(), &DateTimeFromJson);
  FSerialToJson->AddOrSetValue(rtl::DateTimeTypeInfo(), &DateTimeToJson);
  FSerialFromJson->AddOrSetValue(rtl::GUIDTypeInfo(), &GuidFromJson);
  FSerialToJson->AddOrSetValue(rtl::GUIDTypeInfo(), &GuidToJson);
}

void TJsonRttiContext::Destroy() {
  FSerialFromJson.reset();
  FSerialToJson.reset();
  rtl::TObject::Destroy();
}

const rtl::TTypeInfo* DescriptorOf(const rtl::TObject* Object, const rtl::TTypeInfo* Fallback) {
  if (Object == nullptr) return Fallback;
  // The object may be of a class derived from the one Fallback describes; its own descriptor then
  // brings in the derived fields.
  const rtl::TTypeInfo* own = rtl::FindClassType(Object->ClassType());
  return own != nullptr ? own : Fallback;
}

// Guid is written only after the whole text has been accepted, so a failure leaves it as it was.
bool JsonTextToGuid(const rtl::String& Text, rtl::TGUID& Guid) {
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  std::size_t i = 0;
  const std::size_t n = Text.size();
  auto skipSpace = [&] {
    while (i < n && IsGuidSpace(Text[i])) ++i;
  };
  skipSpace();
  const bool braced = i < n && Text[i] == u'{';
  if (braced) {
    ++i;
    skipSpace();
  }
  unsigned char bytes[16] = {};
  int digit = 0;
  int hyphens = -1;  // undecided until the first group boundary
  for (int g = 0; g < 5; ++g) {
    if (g > 0) {
      const bool hyphen = i < n && Text[i] == u'-';
      // The boundary after the eighth digit fixes the style and the other three must match it, so
      // a text starting "00112233-44556677" fails at the second boundary.
      if (hyphens < 0) hyphens = hyphen ? 1 : 0;
      if (hyphen != (hyphens == 1)) return false;
      if (hyphen) ++i;
    }
    for (int k = 0; k < kGroups[g]; ++k, ++digit, ++i) {
      // Running out of text counts as a bad digit, so a text that is too short ends here.
      const int h = i < n ? HexDigit(Text[i]) : -1;
      if (h < 0) return false;
      // Two digits share a byte, the high half first: "1F" leaves 1, then 1 << 4 | 15 = 0x1F.
      bytes[digit / 2] = static_cast<unsigned char>(bytes[digit / 2] << 4 | h);
    }
  }
  if (braced) {
    skipSpace();
    if (i >= n || Text[i] != u'}') return false;
    ++i;
  }
  skipSpace();
  if (i != n) return false;
  // The bytes are in text order, so the shifts give the same numbers on machines of either byte
  // order.
  Guid.D1 = static_cast<rtl::Cardinal>(bytes[0]) << 24 | static_cast<rtl::Cardinal>(bytes[1]) << 16 |
            static_cast<rtl::Cardinal>(bytes[2]) << 8 | bytes[3];
  Guid.D2 = static_cast<rtl::Word>(bytes[4] << 8 | bytes[5]);
  Guid.D3 = static_cast<rtl::Word>(bytes[6] << 8 | bytes[7]);
  for (int k = 0; k < 8; ++k) Guid.D4[k] = bytes[8 + k];
  return true;
}

rtl::String GuidToJsonText(const rtl::TGUID& Guid) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.8X-%.4X-%.4X-%.2X%.2X-%.2X%.2X%.2X%.2X%.2X%.2X", static_cast<unsigned>(Guid.D1),
                static_cast<unsigned>(Guid.D2), static_cast<unsigned>(Guid.D3), Guid.D4[0], Guid.D4[1], Guid.D4[2],
                Guid.D4[3], Guid.D4[4], Guid.D4[5], Guid.D4[6], Guid.D4[7]);
  // 32 digits and 4 hyphens make 36 characters; the terminating null in buf is left out.
  return rtl::String(buf, buf + 36);
}

rtl::TObject* CreateFromJson(const rtl::TTypeInfo* TypeInfo, const IJsonObject& obj, TJsonRttiContext* ctx) {
  if (TypeInfo == nullptr || TypeInfo->Kind != rtl::tkClass || TypeInfo->NewInstance == nullptr)
    throw rtl::Exception(u"Invalid object");
  rtl::Owned<TJsonRttiContext> own;
  if (ctx == nullptr) {
    own.reset(rtl::Create<TJsonRttiContext>());
    ctx = own.get();
  }
  // Owned here until it is released to the caller, so the throw below, or one from a converter,
  // frees it.
  rtl::Owned<rtl::TObject> instance(TypeInfo->NewInstance());
  // Null leaves the instance as constructed; any other kind but an object fails.
  if (ValueKindOf(obj) == stNull) return instance.release();
  if (ValueKindOf(obj) != stObject || !ctx->ReadFields(TypeInfo, obj, instance.get()))
    throw rtl::Exception(u"Invalid object");
  return instance.release();
}

IJsonObject ObjectToJson(const rtl::TObject* Object, const rtl::TTypeInfo* TypeInfo, TJsonRttiContext* ctx) {
  rtl::Owned<TJsonRttiContext> own;
  if (ctx == nullptr) {
    own.reset(rtl::Create<TJsonRttiContext>());
    ctx = own.get();
  }
  if (Object == nullptr) return IJsonObject();
  // A new index for each call: an object met twice within one conversion is converted once, but
  // nothing is remembered between calls.
  IJsonObject index = JsonFromText(u"{}");
  return ctx->ObjectValue(DescriptorOf(Object, TypeInfo), Object, index);
}

}  // namespace json
