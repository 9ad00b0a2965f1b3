#pragma once
// The sorted, distinct values of one field of a dataset, rebuilt on the first question
// after the dataset changed; the in-memory table's value-list interface.

#include "components/tools/data/data_link_vd.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/string_list.h"

namespace vd {

// {5B0E6C2A-8F41-4D73-A9C6-3E1D27B84F90}
constexpr rtl::TGUID IID_IMemTableDataFieldValueListVd{
    0x5B0E6C2A, 0x8F41, 0x4D73, {0xA9, 0xC6, 0x3E, 0x1D, 0x27, 0xB8, 0x4F, 0x90}};

class IMemTableDataFieldValueListVd : public virtual rtl::IInterface {
 public:
  virtual rtl::TStrings* Values() = 0;
  virtual void SetFilter(const rtl::String& Filter) = 0;

 protected:
  ~IMemTableDataFieldValueListVd() = default;
};

class TDatasetFieldValueListVd : public rtl::TInterfacedObject, public IMemTableDataFieldValueListVd {
  RTL_CLASS(TDatasetFieldValueListVd, rtl::TInterfacedObject)
 public:
  TDatasetFieldValueListVd() = default;
  void Construct() override;
  void Destroy() override;

  rtl::TStrings* Values() override;
  // Values are not filtered here.
  void SetFilter(const rtl::String& Filter) override { (void)Filter; }

  bool CaseSensitive() const { return FValues->CaseSensitive(); }
  void SetCaseSensitive(bool Value) { FValues->SetCaseSensitive(Value); }
  const rtl::String& FieldName() const { return FFieldName; }
  void SetFieldName(const rtl::String& Value);
  db::TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(db::TDataSource* Value);
  db::TDataSet* DataSet() const { return FDataSource->DataSet(); }
  void SetDataSet(db::TDataSet* Value);
  bool DataObsoleted() const { return FDataObsoleted; }

 protected:
  // The link's events: a change of the data, its properties or its fields makes the
  // values obsolete.
  void DataEvent(db::TDataEvent Event, std::intptr_t Info);

 private:
  void RebuildValues();

  rtl::Owned<TDataLinkVd> FDataLink;
  bool FDataObsoleted = true;
  rtl::Owned<db::TDataSource> FDataSource;
  rtl::String FFieldName;
  rtl::Owned<rtl::TStringList> FValues;
};

}  // namespace vd
