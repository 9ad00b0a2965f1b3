#pragma once
// The text form of component streams, as language and form files keep them:
//
//   object Name: TClass            (inherited for an inherited component, inline for an
//     Count = 42                    inline one; "object TClass" when the name is empty;
//     Caption = 'Caf'#233            a child position follows as " [n]")
//     Ratio = 1.5                  extended; 1.5s single, 1.5c currency, 45000.5d date
//     Align = alClient             identifiers; True, False, nil and Null are their own values
//     Options = [goEdit, goTabs]   sets
//     Widths = (                   lists
//       64
//       80)
//     Data = {0A0B0C}              binary, in hex
//     Items = <                    collections
//       item
//         Caption = 'a'
//       end>
//     Font.Size = 10               properties of a sub-object
//     object Child: TChild ... end
//   end
//
// Texts are quoted with '' for a quote; characters outside printable ASCII are written as
// #n (the UTF-16 code unit in decimal), so the text written is plain ASCII. Read text is
// UTF-8, with or without a signature; quoted text may hold any character. Converting a
// stream the writer made to text and back gives the same bytes.

#include "platform/rtl/component.h"
#include "platform/rtl/event.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

namespace rtl {

// A syntax error in the text form: "<what> on line <n>".
RTL_DECLARE_EXCEPTION(EParserError, Exception);

enum TStreamOriginalFormat { sofUnknown, sofBinary, sofText, sofUTF8Text };

// What the stream holds from its position (which is kept): the binary form (our signature),
// text starting with object, inherited or inline after blanks (sofUTF8Text when the text
// starts with the UTF-8 signature), or neither.
TStreamOriginalFormat TestStreamFormat(TStream* Stream);

// Binary form (from its signature) at Input's position to text at Output's. A name the
// text form would not read back as it stands (a class, component, property, identifier
// or set member name that is no identifier) raises EReadError.
void ObjectBinaryToText(TStream* Input, TStream* Output);

// Whether the text form reads Name as one identifier: a letter or '_', then letters,
// digits, '_' and dots (the properties of sub-objects).
bool IsFormTextIdent(const String& Name);
// Text form at Input's position to binary form (signature first) at Output's. Raises
// EParserError on a syntax error.
void ObjectTextToBinary(TStream* Input, TStream* Output);

// Handles an error raised while reading a form; the application passes its exception
// handler.
using TReadErrorHandler = Event<void(const Exception& E)>;

// Reads the component stream at Stream's position into Instance, in either form. A stream
// in neither form raises Exception "Invalid stream format.". The binary form is read
// directly and its errors propagate. The text form is converted to binary first (syntax
// errors propagate); an error while reading the converted form goes to HandleError, and
// the properties read before it stay; without a handler it propagates.
void ReadComponentFromStream(TComponent* Instance, TStream* Stream, const TReadErrorHandler& HandleError);

}  // namespace rtl
