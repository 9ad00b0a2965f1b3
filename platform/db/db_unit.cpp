// The data layer's unit: class registrations for component streaming.

#include "platform/db/db_unit.h"

#include <vector>

#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/class_registry.h"

namespace db {

namespace {

// Registering and unregistering both walk this one list, so a class added here needs no second
// edit. It holds every class DefaultFieldClass can return, and a class newly returned there
// belongs here too if files are to name it.
const std::vector<const rtl::TClass*>& StreamedClasses() {
  // Built on the first call, so it does not depend on the order in which static objects of other
  // source files are set up. TField, TNumericField and TBinaryField are listed although
  // DefaultFieldClass picks them for no type.
  static const std::vector<const rtl::TClass*> classes = {
      TField::StaticClass(),           TStringField::StaticClass(),
      TWideStringField::StaticClass(), TGuidField::StaticClass(),
      TNumericField::StaticClass(),    TIntegerField::StaticClass(),
      TSmallintField::StaticClass(),   TShortintField::StaticClass(),
      TByteField::StaticClass(),       TWordField::StaticClass(),
      TLongWordField::StaticClass(),   TAutoIncField::StaticClass(),
      TLargeintField::StaticClass(),   TFloatField::StaticClass(),
      TCurrencyField::StaticClass(),   TSingleField::StaticClass(),
      TExtendedField::StaticClass(),   TBCDField::StaticClass(),
      TFMTBCDField::StaticClass(),     TBooleanField::StaticClass(),
      TDateTimeField::StaticClass(),   TSQLTimeStampField::StaticClass(),
      TDateField::StaticClass(),       TTimeField::StaticClass(),
      TBinaryField::StaticClass(),     TBytesField::StaticClass(),
      TVarBytesField::StaticClass(),   TBlobField::StaticClass(),
      TMemoField::StaticClass(),       TWideMemoField::StaticClass(),
      TGraphicField::StaticClass(),    TVariantField::StaticClass(),
      TMemoryDataSet::StaticClass()};
  return classes;
}

}  // namespace

void InitializeDb() {
  for (const rtl::TClass* cls : StreamedClasses()) rtl::RegisterClass(cls);
}

// Undoes InitializeDb class by class, from the same list.
void FinalizeDb() {
  for (const rtl::TClass* cls : StreamedClasses()) rtl::UnRegisterClass(cls);
}

}  // namespace db
