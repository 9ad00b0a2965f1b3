#pragma once
// The frame table (frame_rows.h) as our side holds it: an in-memory dataset of its ten
// fields, filled with its computed values.

#include <cstddef>

#include "bench/axis/frame_rows.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"

namespace bench::frame {

inline const char16_t* const kFieldNames[kColumns] = {u"Id",   u"Code",    u"City",   u"Visit", u"Weight",
                                                      u"Paid", u"Patient", u"Doctor", u"Note",  u"Amount"};

// The ten fields, in column order; tables that add fields of their own add them after.
inline void AddFrameFieldDefs(db::TFieldDefs* Defs) {
  Defs->Add(kFieldNames[colId], db::ftInteger);
  Defs->Add(kFieldNames[colCode], db::ftString, 16);
  Defs->Add(kFieldNames[colCity], db::ftString, 16);
  Defs->Add(kFieldNames[colDate], db::ftDate);
  Defs->Add(kFieldNames[colWeight], db::ftFloat);
  Defs->Add(kFieldNames[colPaid], db::ftBoolean);
  Defs->Add(kFieldNames[colPatient], db::ftString, 48);
  Defs->Add(kFieldNames[colDoctor], db::ftString, 48);
  Defs->Add(kFieldNames[colNote], db::ftString, 48);
  Defs->Add(kFieldNames[colAmount], db::ftCurrency);
}

// Defines the fields of a closed Data and appends Rows records; the caller opens it.
inline void FillFrameTable(db::TMemoryDataSet* Data, int Rows, TTexts Texts = TTexts::Repeating) {
  AddFrameFieldDefs(Data->FieldDefs());
  Data->ReserveRecords(static_cast<std::size_t>(Rows));
  for (int r = 0; r < Rows; ++r) {
    const TCivilDate d = Date(r, Texts);
    Data->AddRecordData(
        {static_cast<int>(Id(r)), rtl::Utf8ToString(Code(r, Texts)), rtl::Utf8ToString(City(r, Texts)),
         rtl::Variant::FromDate(rtl::EncodeDate(static_cast<rtl::Word>(d.Year), static_cast<rtl::Word>(d.Month),
                                                static_cast<rtl::Word>(d.Day))),
         Weight(r, Texts), Paid(r), rtl::Utf8ToString(Patient(r, Texts)), rtl::Utf8ToString(Doctor(r, Texts)),
         rtl::Utf8ToString(Note(r, Texts)), static_cast<double>(AmountCents(r)) / 100});
  }
}

}  // namespace bench::frame
