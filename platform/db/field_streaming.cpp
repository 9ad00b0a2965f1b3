// Fields in component files: a dataset's persistent fields are its children, each read
// back by class name and attached to the dataset being read; the stored tests of the
// properties whose starting value depends on the field class.

#include "platform/db/field_streaming.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/filer.h"

namespace db {

namespace detail {

namespace {

using TGetOrd = rtl::Int64 (*)(rtl::TObject* Instance);

// The value a new component of AClass has for the property: read once from a scratch
// instance and kept. Nullopt when the class cannot be made without arguments.
std::optional<rtl::Int64> ClassStartValue(const rtl::TClass* AClass, const String& PropName, TGetOrd GetOrd) {
  static std::mutex lock;
  static std::map<std::pair<const rtl::TClass*, String>, std::optional<rtl::Int64>> values;
  const std::lock_guard<std::mutex> guard(lock);
  const auto key = std::make_pair(AClass, PropName);
  if (const auto found = values.find(key); found != values.end()) return found->second;
  std::optional<rtl::Int64> value;
  if (AClass->Factories().NewComponent != nullptr) {
    rtl::TComponent* scratch = AClass->CreateComponent(nullptr);
    try {
      value = GetOrd(scratch);
    } catch (...) {
      rtl::Free(scratch);
      throw;
    }
    rtl::Free(scratch);
  }
  values.emplace(key, value);
  return value;
}

}  // namespace

rtl::TPropInfo StoredUnlessClassDefault(rtl::TPropInfo Prop) {
  const TGetOrd get = Prop.GetOrd;
  const String name = Prop.Name;
  Prop.StoredProc = [get, name](rtl::TObject* Instance) {
    const std::optional<rtl::Int64> start = ClassStartValue(Instance->ClassType(), name, get);
    return !start.has_value() || get(Instance) != *start;
  };
  return Prop;
}

}  // namespace detail

rtl::TComponent* TField::GetParentComponent() const { return FDataSet; }

void TField::SetParentComponent(rtl::TComponent* AParent) {
  auto* dataset = dynamic_cast<TDataSet*>(AParent);
  if (AParent != nullptr && dataset == nullptr) return;
  // A field read from a stream has no name yet: the dataset's list would refuse it. It
  // joins in ReadState, once its properties are in.
  if (dataset != nullptr && dataset->ComponentState().Contains(rtl::csReading)) return;
  SetDataSet(dataset);
}

void TField::ReadState(rtl::TReader* Reader) {
  rtl::TComponent::ReadState(Reader);
  if (auto* dataset = dynamic_cast<TDataSet*>(Reader->Parent()); dataset != nullptr) SetDataSet(dataset);
}

rtl::TComponent* TField::LookupDataSetComponent() const { return FLookupDataSet; }

void TField::SetLookupDataSetComponent(rtl::TComponent* Value) {
  auto* dataset = dynamic_cast<TDataSet*>(Value);
  if (Value != nullptr && dataset == nullptr) rtl::detail::InvalidPropertyValue();
  SetLookupDataSet(dataset);
}

void TDataSet::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) {
  // The fields made from the definitions at Open belong to the dataset itself and are not
  // stored; the persistent ones belong to the root of what is being written.
  const std::vector<TField*> fields(FFields->begin(), FFields->end());
  for (TField* field : fields)
    if (field->Owner() == Root) Proc(field);
}

}  // namespace db
