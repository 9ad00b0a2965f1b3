#pragma once
// Lookup grids over a list of doctors on a shown form: the list has an integer key "Id", a
// text "Name" and a number "Fee" in Count records (Id i + 1, Fee 10 × Id, the names below in
// order, "Doctor <Id>" past them); the edited table of visits has the key fields "DoctorId"
// and "RoomId" and the lookup field "Doctor" (DoctorId -> Id, showing Name). The fixed text
// engine measures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/addons/dblookup_grid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/utf.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

inline const std::vector<const char16_t*>& LookupListNames() {
  static const std::vector<const char16_t*> names = {
      u"Adams",  u"Baker",  u"Abbott", u"Carter", u"Abel",   u"Davis",  u"Evans", u"Fisher",
      u"Garcia", u"Harris", u"Irwin",  u"Jones",  u"Keller", u"Lewis",  u"Moore", u"Nash",
      u"Owens",  u"Parker", u"Quinn",  u"Reed",   u"Stone",  u"Turner", u"Unger", u"Vance"};
  return names;
}

class TLookupGridTest : public TStdTest {
 protected:
  explicit TLookupGridTest(int Count = 40) {
    List->SetName(u"Doctors");
    List->FieldDefs()->Add(u"Id", db::ftInteger);
    List->FieldDefs()->Add(u"Name", db::ftString, 30);
    List->FieldDefs()->Add(u"Fee", db::ftInteger);
    const auto& names = LookupListNames();
    for (int i = 0; i < Count; ++i) {
      const rtl::String name = static_cast<size_t>(i) < names.size()
                                   ? rtl::String(names[static_cast<size_t>(i)])
                                   : u"Doctor " + rtl::Utf8ToString(std::to_string(i + 1));
      List->AddRecordData({rtl::Variant(i + 1), rtl::Variant(name), rtl::Variant((i + 1) * 10)});
    }
    ListSource->SetDataSet(List.get());
    List->Open();

    Visits->SetName(u"Visits");
    AddField<db::TIntegerField>(Visits.get(), u"VisitsDoctorId", u"DoctorId");
    AddField<db::TIntegerField>(Visits.get(), u"VisitsRoomId", u"RoomId");
    auto* doctor = AddField<db::TStringField>(Visits.get(), u"VisitsDoctor", u"Doctor");
    doctor->SetSize(30);
    doctor->SetFieldKind(db::fkLookup);
    doctor->SetLookupDataSet(List.get());
    doctor->SetKeyFields(u"DoctorId");
    doctor->SetLookupKeyFields(u"Id");
    doctor->SetLookupResultField(u"Name");
    VisitsSource->SetDataSet(Visits.get());
  }

  ~TLookupGridTest() override {
    // The grid goes before the tables it shows.
    for (vd::TDBLookupGridVd* grid : Grids) rtl::Free(grid);
  }

  // A visit per (DoctorId, RoomId), then the table open at its first record.
  void OpenVisits(const std::vector<std::pair<rtl::Variant, rtl::Variant>>& Rows) {
    for (const auto& [doctor, room] : Rows) Visits->AddRecordData({doctor, room});
    Visits->Open();
  }

  // A lookup grid of the test's class with a window, at 10, 10 in the form.
  template <class TGrid = vd::TDBLookupGridVd>
  TGrid* MakeGrid(int Width = 200, int Height = 150) {
    auto* grid = rtl::Create<TGrid>(nullptr);
    grid->SetParent(Form);
    grid->SetBounds(10, 10, Width, Height);
    grid->HandleNeeded();
    Grids.push_back(grid);
    return grid;
  }

  // A grid showing List by Id with Name (and Fee when asked), its key unbound.
  template <class TGrid = vd::TDBLookupGridVd>
  TGrid* MakeListGrid(const rtl::String& ListField = u"Name", int Width = 200, int Height = 150) {
    TGrid* grid = MakeGrid<TGrid>(Width, Height);
    grid->SetListSource(ListSource.get());
    grid->SetKeyField(u"Id");
    grid->SetListField(ListField);
    return grid;
  }

  // The list's current Id; Null while the list is closed.
  rtl::Variant ListId() const { return List->Active() ? List->FieldByName(u"Id")->Value() : rtl::Variant::Null(); }

  template <class T>
  static T* AddField(db::TDataSet* DataSet, const char16_t* Name, const char16_t* FieldName) {
    T* field = rtl::Create<T>(DataSet);
    field->SetName(Name);
    field->SetFieldName(FieldName);
    field->SetDataSet(DataSet);
    return field;
  }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<db::TMemoryDataSet> List{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> ListSource{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<db::TMemoryDataSet> Visits{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> VisitsSource{rtl::Create<db::TDataSource>(nullptr)};
  std::vector<vd::TDBLookupGridVd*> Grids;
};

}  // namespace vd_test
