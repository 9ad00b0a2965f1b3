#pragma once
// The names every part of the JSON library shares: the kinds of a value, the counted
// pointer through which values are reached, method values and the path-walk options.

#include "platform/rtl/event.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace json {

enum TJsonType { stNull, stBoolean, stDouble, stCurrency, stInt, stObject, stArray, stString, stMethod };

class TJsonObject;
class TJsonArray;
class TJsonTableString;
class TJsonWriter;

using IJsonObject = rtl::RefPtr<TJsonObject>;

// What a path walk does once it reaches the end of the path.
enum TJsonFindOption { foCreatePath, foPutValue, foDelete, foCallMethod };
using TJsonFindOptions = rtl::Set<TJsonFindOption>;

// A method value: called with the object that holds it, the parameters, and the result
// to fill in. An empty method means "none".
using TJsonMethod = rtl::Event<void(const IJsonObject& This, const IJsonObject& Params, IJsonObject& Result)>;

enum TJsonCompareResult { cpLess, cpEqu, cpGreat, cpError };

}  // namespace json
