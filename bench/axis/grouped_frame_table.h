#pragma once
// The frame table (frame_table.h) with two grouping keys after its ten fields: G1 = record /
// 1 000 and G2 = record / 100, so that grouping by both gives groups of 1 000 records in
// subgroups of 100.

#include <cstddef>

#include "bench/axis/frame_rows.h"
#include "bench/axis/frame_table.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"

namespace bench::frame {

constexpr int kGroup1 = 1000;
constexpr int kGroup2 = 100;
inline const char16_t* const kGroupFields[] = {u"G1", u"G2"};

// Defines the fields of a closed Data and appends Rows records; the caller opens it.
inline void FillGroupedFrameTable(db::TMemoryDataSet* Data, int Rows) {
  db::TFieldDefs* defs = Data->FieldDefs();
  AddFrameFieldDefs(defs);
  defs->Add(kGroupFields[0], db::ftInteger);
  defs->Add(kGroupFields[1], db::ftInteger);
  Data->ReserveRecords(static_cast<std::size_t>(Rows));
  for (int r = 0; r < Rows; ++r) {
    const TCivilDate d = Date(r);
    Data->AddRecordData(
        {static_cast<int>(Id(r)), rtl::Utf8ToString(Code(r)), rtl::Utf8ToString(City(r)),
         rtl::Variant::FromDate(rtl::EncodeDate(static_cast<rtl::Word>(d.Year), static_cast<rtl::Word>(d.Month),
                                                static_cast<rtl::Word>(d.Day))),
         Weight(r), Paid(r), rtl::Utf8ToString(Patient(r)), rtl::Utf8ToString(Doctor(r)), rtl::Utf8ToString(Note(r)),
         static_cast<double>(AmountCents(r)) / 100, r / kGroup1, r / kGroup2});
  }
}

}  // namespace bench::frame
