#pragma once
// The library's object list and its plain lists. Unlike the platform's, an object list
// made without arguments leaves its items to their owners.

#include <functional>

#include "platform/db/fields.h"
#include "platform/rtl/list.h"
#include "platform/rtl/string_list.h"

namespace vd {

class TObjectListVd : public rtl::TObjectList {
  RTL_CLASS(TObjectListVd, rtl::TObjectList)
 public:
  TObjectListVd() : rtl::TObjectList(false) {}
  explicit TObjectListVd(bool AOwnsObjects) : rtl::TObjectList(AOwnsObjects) {}
  void Sort(const std::function<rtl::Integer(rtl::TObject* Item1, rtl::TObject* Item2)>& Compare) {
    rtl::TList::Sort([&Compare](void* a, void* b) { return Compare(static_cast<rtl::TObject*>(a), static_cast<rtl::TObject*>(b)); });
  }
};

// A plain list of data-set fields; it owns none of them.
class TFieldListVd : public rtl::TObjectListOf<db::TField> {
 public:
  TFieldListVd() : rtl::TObjectListOf<db::TField>(false) {}
};

// The library's string list: the platform's, under a class of its own.
class TStringListVd : public rtl::TStringList {
  RTL_CLASS(TStringListVd, rtl::TStringList)
 public:
  using rtl::TStringList::TStringList;
};

}  // namespace vd
