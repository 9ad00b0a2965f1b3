#pragma once
// The lists the data module keeps: text lists that carry an integer id in each line's
// object slot, the department lines of one clinic, and owning object lists sorted by a
// comparer (the clinic's doctors, the timetable).

#include <cstdint>
#include <utility>

#include "platform/rtl/dictionary.h"
#include "platform/rtl/list.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"

namespace app {

// A line's id travels in its object slot as a pointer-sized value, never as an object: a
// list holding ids must not own its objects.
inline rtl::TObject* IdToObject(rtl::Integer Id) {
  return reinterpret_cast<rtl::TObject*>(static_cast<std::intptr_t>(Id));
}
inline rtl::Integer ObjectToId(rtl::TObject* AObject) {
  return static_cast<rtl::Integer>(reinterpret_cast<std::intptr_t>(AObject));
}

// The department lines (paths of the flattened tree, each with its id) and the clinic
// they were loaded for; 0 before the first load.
class TClinicObjectList : public rtl::TStringList {
  RTL_CLASS(TClinicObjectList, rtl::TStringList)

 public:
  TClinicObjectList() = default;

  rtl::Integer FClinicId = 0;
};

// An owning list of T kept in the order of its comparer.
template <class T>
class TComparedObjectList : public rtl::TObjectListOf<T> {
 public:
  explicit TComparedObjectList(rtl::RefPtr<rtl::IComparer<T*>> AComparer, bool AOwnsObjects = true)
      : rtl::TObjectListOf<T>(AOwnsObjects), FComparer(std::move(AComparer)) {}

  const rtl::RefPtr<rtl::IComparer<T*>>& Comparer() const { return FComparer; }
  // Quick sort with the comparer; equal items end up in no defined order.
  void Sort() {
    rtl::TObjectListOf<T>::Sort([this](T* Left, T* Right) { return FComparer->Compare(Left, Right); });
  }

 private:
  rtl::RefPtr<rtl::IComparer<T*>> FComparer;
};

// The doctors of one clinic and the clinic they were loaded for; 0 before the first load.
template <class T>
class TClinicGenericList : public TComparedObjectList<T> {
 public:
  using TComparedObjectList<T>::TComparedObjectList;

  rtl::Integer FClinicId = 0;
};

}  // namespace app
