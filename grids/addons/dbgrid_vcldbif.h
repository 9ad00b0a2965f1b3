#pragma once
// "VCLDBIF", the compact byte format grids exchange typed cell values in, so a copy and
// paste between grids keeps numbers, nulls and text typed instead of going through display
// text. All integers are little-endian:
//   the 12-byte header TVCLDBIF_BOF ("VCLDBIF", version 1, the column count);
//   per column: a visible byte and a name ended by a 0 byte (written empty);
//   the values, record after record, column count values per record, ended by tag 0.
// A value is a tag byte and its payload: 0 end, 1 no value, 2 null, 3 a 32-bit integer,
// 4 a double, 5 text (32-bit byte count, then UTF-8), 6 bytes (32-bit count, then the raw
// bytes), 7 wide text (32-bit byte count, then UTF-16LE code units).

#include <cstdint>
#include <vector>

#include "grids/addons/dbgrid_imp_exp.h"
#include "platform/rtl/variant.h"

namespace vd {

// The header of the binary interchange format: its signature, version and column count.
struct TVCLDBIF_BOF {
  char Signatura[7] = {};
  std::uint8_t Version = 0;
  std::int32_t ColCount = 0;
};
static_assert(sizeof(TVCLDBIF_BOF) == 12, "the header is 12 bytes on every side of the exchange");

// A column descriptor of the header: the name as written and whether the column was visible.
struct TVCLDBIFFieldName {
  rtl::String Name;
  bool Visible = false;
};
using TVCLDBIFFieldNames = std::vector<TVCLDBIFFieldName>;

// Exports a data grid in the binary interchange format, which TDBGridVdImportAsVCLDBIF reads back.
class TDBGridVdExportAsVCLDBIF : public TDBGridVdExport {
  RTL_CLASS(TDBGridVdExportAsVCLDBIF, TDBGridVdExport)
 public:
  // An interchange-format exporter without a grid: SetDBGridVd gives it one.
  TDBGridVdExportAsVCLDBIF() = default;

 protected:
  // Titles and footers carry nothing a pasted value needs, so they are not written.
  void WritePrologue() override;
  void WriteEpilogue() override;
  void WriteDataCell(TColumnVd* Column, TColCellParamsVd* CellParams) override;
  [[nodiscard]] bool CellImagesAndBoxesRead() const override { return MoreDerivedThan<TDBGridVdExportAsVCLDBIF>(); }
};

// Imports the binary interchange format into a data grid's records.
class TDBGridVdImportAsVCLDBIF : public TDBGridVdImport {
  RTL_CLASS(TDBGridVdImportAsVCLDBIF, TDBGridVdImport)
 public:
  TDBGridVdImportAsVCLDBIF() = default;
  void ImportFromStream(rtl::TStream* AStream, bool IsImportAll) override;

  // The header and descriptors of the last import.
  [[nodiscard]] const TVCLDBIF_BOF& Prefix() const { return FPrefix; }
  [[nodiscard]] const TVCLDBIFFieldNames& FieldNames() const { return FFieldNames; }

 protected:
  void ReadPrologue() override;
  // Values map to the list's columns by position; the column count of the header decides
  // how many values a record has, and values beyond the list are read and dropped.
  void ImportRecord(TColumnsVdList* ColumnsList) override;
  void ImportCell(TColumnVd* Column) override;

 private:
  // Reads the next value into LastValue unless the data has ended; the end tag sets Eos.
  void ReadAhead();
  void ApplyValue(TColumnVd* Column, const rtl::Variant& Value);

  TVCLDBIF_BOF FPrefix;
  bool FIgnoreAll = false;
  // The value read ahead, waiting for its column.
  rtl::Variant LastValue;
  TVCLDBIFFieldNames FFieldNames;
};

// Writes the value Column shows for the current record: the key fields' comma text for a
// column with active lookup data, else its field's value by the field's type.
void WriteValueToVCLDBIFStream(rtl::TStream* Stream, TColumnVd* Column);
// Reads one value; false at the end tag. A malformed or truncated value, or a length that
// is negative or larger than the bytes left, raises the invalid-format error.
bool ReadValueFromVCLDBIFStream(rtl::TStream* Stream, rtl::Variant& Value);
// Reads and checks the header and the column descriptors.
void ReadPrefix(rtl::TStream* Stream, TVCLDBIF_BOF& Prefix, TVCLDBIFFieldNames& FieldNames);

}  // namespace vd
