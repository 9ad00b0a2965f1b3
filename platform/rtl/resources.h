#pragma once
// The program's compiled-in resources: named byte blocks of a resource type, what the
// classic executable carried in its resource section. The units that carry resources
// register them at start-up and take them away at finalization; code finds them by type
// and name (ASCII case-insensitive, as resource names are), lists the names of one type,
// and reads a block through a stream. The one executable is the only module there is.

#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace rtl {

using TResourceType = Word;
constexpr TResourceType RT_BITMAP = 2;
constexpr TResourceType RT_RCDATA = 10;

struct TResourceBlock {
  TResourceType Type = 0;
  String Name;
  TBytes Data;
};

// Keeps a copy of Data under Type and Name; a block already there under that type and
// name is replaced.
void RegisterResource(TResourceType Type, const String& Name, const TBytes& Data);
void UnregisterResource(TResourceType Type, const String& Name);
// The block of that type and name, or nullptr. The answer is valid until the block is
// unregistered or replaced.
const TResourceBlock* FindResource(TResourceType Type, const String& Name);
// The names of every block of the type, in order of registration.
std::vector<String> EnumResourceNames(TResourceType Type);

// Reads a registered block in place. Raises EResNotFound "Resource <name> not found" for a
// block that is not there. The block must stay registered while the stream reads it.
class TResourceStream : public TCustomMemoryStream {
  RTL_CLASS(TResourceStream, TCustomMemoryStream)
 public:
  TResourceStream(const String& ResName, TResourceType ResType);
  // Resources are read-only: writing raises EStreamError "Can't write to a read-only
  // resource stream".
  Integer Write(const void* Buffer, Integer Count) override;
};

}  // namespace rtl
