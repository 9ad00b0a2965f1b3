#pragma once
// What the property-storage service keeps of the grid's columns in a shape of its own: a
// column's stored width, applied so that fitted columns keep fitting, and the columns'
// order as the list of their field names.

#include "components/base/property_interceptors.h"
#include "platform/rtl/types.h"

namespace vd {

class TColumnVd;
class TDBGridColumnsVd;

class TColumnVdPropertyInterceptor : public TStoragePropertyInterceptor {
  VD_STORAGE_INTERCEPTOR_CLASS(TColumnVdPropertyInterceptor, TStoragePropertyInterceptor)
  // Only ever applied: the width is stored from the column itself.
  RTL_PUBLISHED(TColumnVdPropertyInterceptor, TStoragePropertyInterceptor, RTL_PROP(Width).Stored(false))

 public:
  explicit TColumnVdPropertyInterceptor(rtl::TPersistent* ATarget) : TStoragePropertyInterceptor(ATarget) {}

  // The target column's width; 0 without one.
  [[nodiscard]] rtl::Integer Width() const;
  // Under the grid's AutoFitColWidths the stored width is the one fitting starts from and
  // changes nothing else; otherwise it is the column's width.
  void SetWidth(rtl::Integer Value);

 private:
  [[nodiscard]] TColumnVd* TargetColumn() const;
};

class TColumnsVdPropertyInterceptor : public TStoragePropertyInterceptor {
  VD_STORAGE_INTERCEPTOR_CLASS(TColumnsVdPropertyInterceptor, TStoragePropertyInterceptor)
  RTL_PUBLISHED(TColumnsVdPropertyInterceptor, TStoragePropertyInterceptor, RTL_PROP(ColumnsIndex))

 public:
  explicit TColumnsVdPropertyInterceptor(rtl::TPersistent* ATarget) : TStoragePropertyInterceptor(ATarget) {}

  // The columns' field names in column order, each between double quotes with inner ones
  // doubled, joined by ",": ‘"A","B"’; empty for no columns.
  [[nodiscard]] rtl::String ColumnsIndex() const;
  // Moves the first column of the i-th name to position i (the last position at most);
  // names without a column are passed over. The text is kept as given.
  void SetColumnsIndex(const rtl::String& Value);
  // The last text written.
  [[nodiscard]] const rtl::String& StoredColumnsIndex() const { return FColumnsIndex; }
  // The order is applied as it is written: nothing is left for the end.
  void Readed() override {}

 private:
  [[nodiscard]] TDBGridColumnsVd* TargetColumns() const;

  rtl::String FColumnsIndex;
};

}  // namespace vd
