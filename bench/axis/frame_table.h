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

// Defines the fields of a closed Data and appends Rows records; the caller opens it.
inline void FillFrameTable(db::TMemoryDataSet* Data, int Rows, TTexts Texts = TTexts::Repeating) {
  db::TFieldDefs* defs = Data->FieldDefs();
  defs->Add(kFieldNames[colId], db::ftInteger);
  defs->Add(kFieldNames[colCode], db::ftString, 16);
  defs->Add(kFieldNames[colCity], db::ftString, 16);
  defs->Add(kFieldNames[colDate], db::ftDate);
  defs->Add(kFieldNames[colWeight], db::ftFloat);
  defs->Add(kFieldNames[colPaid], db::ftBoolean);
  defs->Add(kFieldNames[colPatient], db::ftString, 48);
  defs->Add(kFieldNames[colDoctor], db::ftString, 48);
  defs->Add(kFieldNames[colNote], db::ftString, 48);
  defs->Add(kFieldNames[colAmount], db::ftCurrency);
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
