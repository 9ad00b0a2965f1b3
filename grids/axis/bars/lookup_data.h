#pragma once
// A bar's lookup: which fields of the grid's dataset form the key, which dataset to look in,
// its key fields and the field that gives the display value. The settings are the bar's
// own or, for a bar bound to a lookup field, that field's. The display value for the
// current record comes from an in-memory cache of (key, display) pairs, sorted by key and
// hashed beside, or from the lookup dataset itself when the cache is off.

#include <array>
#include <cstdint>
#include <vector>

#include "components/tools/data/field_list_values.h"
#include "platform/db/data_source.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/published.h"
#include "platform/rtl/variant.h"

namespace vd {

class TAxisBarVd;
class TDBLookupDataVd;

// The link through which a lookup follows the grid's own dataset.
class TDataSourceLinkVd : public db::TDataLink {
  RTL_CLASS(TDataSourceLinkVd, db::TDataLink)
 public:
  explicit TDataSourceLinkVd(TDBLookupDataVd* LookupData) : FLookupData(LookupData) {}
  // A lookup going away hears nothing more.
  void ForgetLookupData() { FLookupData = nullptr; }

 protected:
  void ActiveChanged() override;
  void LayoutChanged() override;
  void RecordChanged(db::TField* Field) override { db::TDataLink::RecordChanged(Field); }

 private:
  TDBLookupDataVd* FLookupData;
};

// The link through which a lookup follows its lookup dataset. A visual link, so disabling
// the lookup dataset's controls silences it.
class TListSourceLinkVd : public db::TDataLink {
  RTL_CLASS(TListSourceLinkVd, db::TDataLink)
 public:
  explicit TListSourceLinkVd(TDBLookupDataVd* LookupData) : FLookupData(LookupData) { SetVisualControl(true); }
  void ForgetLookupData() { FLookupData = nullptr; }

 protected:
  void ActiveChanged() override;
  void LayoutChanged() override;
  void DataSetChanged() override;

 private:
  TDBLookupDataVd* FLookupData;
};

// One key of the lookup cache with the value shown for it.
struct TLookupPairVd {
  rtl::Variant KeyValue;
  rtl::Variant DisplayValue;
};

// The lookup cache: the (key, display value) pairs of the lookup dataset, found by key.
class TLookupListVd : public rtl::TObject {
  RTL_CLASS(TLookupListVd, rtl::TObject)
 public:
  void Add(const rtl::Variant& AKeyValue, const rtl::Variant& ADisplayValue);
  void Clear();
  rtl::Integer Count() const { return static_cast<rtl::Integer>(FList.size()); }
  // By key, Null first; builds the hash beside the sorted pairs.
  void SortData();
  // The display value of the key; Unassigned when the key is missing or cannot be compared
  // with the keys held, so a mismatched key paints an empty cell instead of raising.
  rtl::Variant ValueOfKey(const rtl::Variant& AKeyValue) const;
  // The index of the key, -1 when missing; raises when a key held cannot be compared with it.
  rtl::Integer FindKeyValueIndex(const rtl::Variant& AKeyValue) const;
  // Whether ValueOfKey answers keys of the held keys' kinds from the hash.
  bool Hashed() const { return FHashed; }

  // What a key position holds, as far as hashing is concerned: values of one class compare
  // equal only when their hashes are equal; Null orders before every class.
  enum TKeyClass : std::uint8_t { kcNull, kcEmpty, kcNumber, kcBoolean, kcText, kcOther };
  // Keys of more parts than this are looked up by the sorted search alone.
  static constexpr std::size_t kMaxHashedKeyParts = 16;
  // A key's outline: a plain value (one part), or a one-dimensional array with its bounds,
  // and the class of each part.
  struct TKeyShape {
    bool IsArray = false;
    rtl::Integer Low = 0;
    rtl::Integer High = 0;
    std::size_t Parts = 0;
    std::array<TKeyClass, kMaxHashedKeyParts> Classes{};
  };

 private:
  void BuildHash();
  // Whether a key of this outline can only equal held keys whose hash equals its own.
  bool ShapeFitsHash(const TKeyShape& Shape) const;
  // The slot of the key in the hash, or of the empty slot where it would go.
  std::size_t SlotOf(const rtl::Variant& AKeyValue, std::uint64_t Hash) const;

  std::vector<TLookupPairVd> FList;
  // Open addressing over FList: each slot is the hash's upper half beside index + 1 (0 for
  // an empty slot), so a probe reads one word and compares one key.
  std::vector<std::uint64_t> FSlots;
  TKeyShape FShape;
  bool FHashed = false;
};

// A column's lookup settings (LookupParams()): the column's key fields, the dataset to look
// in, its key fields and the field whose value the cell shows.
class TDBLookupDataVd : public rtl::TPersistent {
  RTL_CLASS(TDBLookupDataVd, rtl::TPersistent)
  RTL_PUBLISHED(TDBLookupDataVd, rtl::TPersistent, RTL_PROP(KeyFieldNames).Stored(&TDBLookupDataVd::LookupDataIsStored),
                RTL_PROP(LookupCache).Default(true),
                RTL_PROP(LookupDataSet).Stored(&TDBLookupDataVd::LookupDataIsStored),
                RTL_PROP(LookupDisplayFieldName).Stored(&TDBLookupDataVd::LookupDataIsStored),
                RTL_PROP(LookupKeyFieldNames).Stored(&TDBLookupDataVd::LookupDataIsStored))
 public:
  explicit TDBLookupDataVd(TAxisBarVd* AColumn) : FAxisBar(AColumn) {}
  void Construct() override;
  void Destroy() override;

  void Assign(rtl::TPersistent* Source) override;
  virtual void GetLookupValueForViewRecNo(rtl::Integer ViewRecNo, rtl::Variant& Value);
  virtual void RefreshDataFields();
  virtual void ReservedNotice() {}
  virtual void ListDataSetChanged() {}
  virtual void UpdateDataFields();
  virtual void UpdateListFields();
  virtual void LookupDataSetChanged();

  void UpdateLookupState() { UpdateDataFields(); }
  rtl::Variant GetLookupValue();
  void RefreshLookupListCache();
  bool LookupDataIsStored() const { return !FLookupInDataField; }

  rtl::String KeyFieldNames() const;
  void SetKeyFieldNames(const rtl::String& Value);
  bool LookupCache() const { return FLookupCache; }
  void SetLookupCache(bool Value);
  db::TDataSet* LookupDataSet() const;
  void SetLookupDataSet(db::TDataSet* Value);
  // The lookup's own dataset is being freed: the lookup is left without one.
  void ForgetLookupDataSet(db::TDataSet* DataSet);
  rtl::String LookupDisplayFieldName() const;
  void SetLookupDisplayFieldName(const rtl::String& Value);
  rtl::String LookupKeyFieldNames() const;
  void SetLookupKeyFieldNames(const rtl::String& Value);

  TAxisBarVd* AxisBar() const { return FAxisBar; }
  db::TDataSource* DataSource() const;
  const TFieldsArrVd& KeyFields() const { return FKeyFields; }
  bool KeyFieldsIsNull() const;
  bool LookupActive() const { return FLookupActive; }
  db::TField* LookupDisplayField() const { return FLookupDisplayField; }
  bool LookupInDataField() const { return FLookupInDataField; }
  bool LookupIsSetUp() const { return FLookupIsSetUp; }
  bool LookupListActive() const { return FLookupListActive; }
  const TFieldsArrVd& LookupKeyFields() const { return FLookupKeyFields; }
  db::TDataSource* LookupListSource() const { return FInternalLookupSource.get(); }
  const TLookupListVd* LookupListCache() const { return FLookupListCache.get(); }

 protected:
  rtl::TPersistent* GetOwner() const override;

 private:
  void CheckWritable() const;
  void CheckCircularity() const;
  db::TField* BarField() const;
  void SwitchSettingsSource(bool FromField);
  void UpdateLookupStates();

  TAxisBarVd* FAxisBar;
  rtl::Owned<TDataSourceLinkVd> FDataLink;
  rtl::Owned<db::TDataSource> FInternalLookupSource;
  rtl::Owned<TListSourceLinkVd> FLookupLink;
  rtl::String FKeyFieldNames;
  TFieldsArrVd FKeyFields;
  db::TDataSet* FLookupDataSet = nullptr;
  rtl::String FLookupKeyFieldNames;
  TFieldsArrVd FLookupKeyFields;
  rtl::String FLookupDisplayFieldName;
  db::TField* FLookupDisplayField = nullptr;
  bool FLookupInDataField = false;
  bool FLookupActive = false;
  bool FLookupIsSetUp = false;
  bool FLookupListActive = false;
  bool FLookupCache = true;
  rtl::Owned<TLookupListVd> FLookupListCache;
  bool FDataFieldsUpdating = false;
};

}  // namespace vd
