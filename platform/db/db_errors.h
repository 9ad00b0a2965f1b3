#pragma once
// The data layer's error class and texts. DatabaseError raises EDatabaseError; with a
// component, the message is prefixed with the component's name and ": ", so a user can
// tell which dataset or field complained.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/types.h"

namespace rtl {
class TComponent;
}

namespace db {

RTL_DECLARE_EXCEPTION(EDatabaseError, rtl::Exception);

// Raises EDatabaseError with Msg, prefixed "<Name>: " when Component is given and named.
[[noreturn]] void DatabaseError(const rtl::String& Msg, const rtl::TComponent* Component = nullptr);
// Raises EDatabaseError with Format(Fmt, Args), prefixed as DatabaseError does.
[[noreturn]] void DatabaseErrorFmt(const rtl::String& Fmt, std::initializer_list<rtl::TVarRec> Args,
                                   const rtl::TComponent* Component = nullptr);

// Field lists and names.
inline constexpr const char16_t* SFieldNotFound = u"Field '%s' not found";
inline constexpr const char16_t* SFieldNameMissing = u"Field name missing";
inline constexpr const char16_t* SDuplicateFieldName = u"Duplicate field name '%s'";
inline constexpr const char16_t* SFieldIndexError = u"Field index out of range";

// Field definitions and values.
inline constexpr const char16_t* SInvalidFieldSize = u"Invalid field size";
inline constexpr const char16_t* SInvalidFieldType = u"Invalid field type";
inline constexpr const char16_t* SInvalidFieldKind = u"Invalid FieldKind";
inline constexpr const char16_t* SFieldAccessError = u"Cannot access field '%s' as type %s";
inline constexpr const char16_t* SFieldRangeError =
    u"%s is not a valid value for field '%s'. The allowed range is %s to %s";
inline constexpr const char16_t* SInvalidBoolValue = u"'%s' is not a valid boolean value for field '%s'";
inline constexpr const char16_t* SFieldValueError = u"Invalid value for field '%s'";
inline constexpr const char16_t* SFieldReadOnly = u"Field '%s' cannot be modified";
inline constexpr const char16_t* SFieldRequired = u"Field '%s' must have a value";
inline constexpr const char16_t* SDataSetMissing = u"Field '%s' has no dataset";
inline constexpr const char16_t* SLookupInfoError = u"Lookup information for field '%s' is incomplete";

// Dataset states.
inline constexpr const char16_t* SDataSetClosed = u"Cannot perform this operation on a closed dataset";
inline constexpr const char16_t* SDataSetOpen = u"Cannot perform this operation on an open dataset";
inline constexpr const char16_t* SDataSetEmpty = u"Cannot perform this operation on an empty dataset";
inline constexpr const char16_t* SDataSetReadOnly = u"Cannot modify a read-only dataset";
inline constexpr const char16_t* SNotEditing = u"Dataset not in edit or insert mode";
inline constexpr const char16_t* SRecordNotFound = u"Record not found";
inline constexpr const char16_t* SDataSetCloseWhileFetching =
    u"Cannot close a dataset from its own record filter or calculated fields";
inline constexpr const char16_t* SDataSetFreeWhileFetching =
    u"Cannot free a dataset from its own record filter or calculated fields";
inline constexpr const char16_t* SDataSetFreeWhileNotifying =
    u"Cannot free a dataset while it tells its controls of a change";
inline constexpr const char16_t* SDataSetFreeInOwnEvent = u"Cannot free a dataset from one of its own events";

// A walk (an export, a search) whose handlers took its dataset away; %s names the walk.
inline constexpr const char16_t* SWalkDataSetFreed = u"%s stopped: its dataset was freed while it ran";
inline constexpr const char16_t* SWalkDataSetClosed = u"%s stopped: its dataset was closed while it ran";

// Data links and lookup settings.
inline constexpr const char16_t* SCircularDataLink = u"Circular datalinks are not allowed";
inline constexpr const char16_t* SPropDefByLookup = u"Property already defined by lookup field";
inline constexpr const char16_t* SDataSourceFixed = u"Operation not allowed in a DBCtrlGrid";

// Confirmation questions.
inline constexpr const char16_t* SDeleteRecordQuestion = u"Delete record?";
inline constexpr const char16_t* SDeleteMultipleRecordsQuestion = u"Delete all selected records?";

}  // namespace db
