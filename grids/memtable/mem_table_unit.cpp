/*
 * Registers the classes of the in-memory table with the runtime's class registry and takes them
 * out again. Both functions walk one shared list, so what is registered and what is removed cannot
 * drift apart.
 */
#include "grids/memtable/mem_table_unit.h"

#include "grids/memtable/mem_table_data.h"
#include "platform/rtl/class_registry.h"

namespace vd {

namespace {

// A new data field class that can appear in a stream belongs in this list; both functions below
// pick it up from here.
const rtl::TClass* const kMemTableStreamClasses[] = {TMemTableDataVd::StaticClass(),
                                                     TMTDataStructVd::StaticClass(),
                                                     TRecordsListVd::StaticClass(),
                                                     TMTDataFieldVd::StaticClass(),
                                                     TMTStringDataFieldVd::StaticClass(),
                                                     TMTNumericDataFieldVd::StaticClass(),
                                                     TMTDateTimeDataFieldVd::StaticClass(),
                                                     TMTBlobDataFieldVd::StaticClass(),
                                                     TMTBooleanDataFieldVd::StaticClass(),
                                                     TMTInterfaceDataFieldVd::StaticClass(),
                                                     TMTVariantDataFieldVd::StaticClass(),
                                                     TMTRefObjectFieldVd::StaticClass(),
                                                     TMTSQLTimeStampDataFieldVd::StaticClass()};

}  // namespace

void InitMemTableDataVd() {
  for (const rtl::TClass* cls : kMemTableStreamClasses) rtl::RegisterClass(cls);
}

void FinalizeMemTableDataVd() {
  // Runs backwards, so the classes leave in the reverse of the order they came in.
  for (auto it = std::rbegin(kMemTableStreamClasses); it != std::rend(kMemTableStreamClasses); ++it)
    rtl::UnRegisterClass(*it);
}

}  // namespace vd
