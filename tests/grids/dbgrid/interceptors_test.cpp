/*
 * Checks the objects that stand in for a grid's column collection or a single column while
 * settings are stored and loaded: one turns the column order into quoted text and back, the other
 * applies a stored width. Most tests build a small grid with named columns, wrap its collection or
 * one column in an interceptor, write through the interceptor and then look at the grid itself.
 * The last tests cover how an interceptor is made from a class reference, starting from the
 * registry that pairs target classes with interceptor classes.
 */
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/interceptors.h"

#include <gtest/gtest.h>

#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/published.h"
#include "platform/rtl/utf.h"
#include "platform/win/headless/headless.h"

namespace {

// A grid whose columns show the fields named, in that order.
class TNamedColumnsGrid {
 public:
  explicit TNamedColumnsGrid(const std::vector<rtl::String>& Names) {
    for (const rtl::String& name : Names) Grid->Columns()->Add()->SetFieldName(name);
  }
  // Reads the names back by column index, so a test sees the order the grid holds now, not the one
  // it was built with.
  [[nodiscard]] std::vector<rtl::String> Order() const {
    std::vector<rtl::String> result;
    for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i)
      result.push_back(Grid->Columns()->Columns(i)->FieldName());
    return result;
  }

  // Must stay declared before Grid: members are built in order and destroyed in reverse, so the
  // headless platform is there for the grid's whole life.
  win::headless::THeadless Headless;
  rtl::Owned<vd::TCustomDBGridVd> Grid{rtl::Create<vd::TCustomDBGridVd>(nullptr)};
};

// Text for failure messages. The brackets keep an empty name visible and a name with a comma in
// one piece.
std::string Joined(const std::vector<rtl::String>& Names) {
  std::string result;
  for (const rtl::String& name : Names) result += "[" + rtl::StringToUtf8(name) + "]";
  return result;
}

TEST(ColumnsIndexInterceptor, ReadsTheFieldNamesQuotedInColumnOrder) {
  struct Case {
    std::vector<rtl::String> Columns;
    rtl::String Expected;
  };
  const Case cases[] = {
      {{u"a", u"b", u"c"}, uR"("a","b","c")"},
      {{}, u""},
      {{u"only"}, uR"("only")"},
      {{u"New York", u"", u"x,y"}, uR"("New York","","x,y")"},
      // Inner quotes doubled, as reading the text back undoes.
      {{u"say \"hi\"", u"\""}, uR"("say ""hi""","""")"},
  };
  for (const Case& c : cases) {
    TNamedColumnsGrid g(c.Columns);
    rtl::Owned<vd::TColumnsVdPropertyInterceptor> interceptor(
        rtl::Create<vd::TColumnsVdPropertyInterceptor>(g.Grid->Columns()));
    EXPECT_EQ(interceptor->ColumnsIndex(), c.Expected) << Joined(c.Columns);
  }
}

TEST(ColumnsIndexInterceptor, WritingMovesTheNamedColumnsAndPassesOverUnknownNames) {
  struct Case {
    rtl::String Text;
    std::vector<rtl::String> Expected;
  };
  // A name's position in the text is the place its column moves to, and an unknown name still uses
  // up its position. With "x","c" on a, b, c, the x at 0 moves nothing and c goes to place 1,
  // giving a, c, b. In the five-name case a stands at 4, beyond the last place 2, and ends up
  // last.
  const Case cases[] = {
      {uR"("c","a")", {u"c", u"a", u"b"}},
      {uR"("c","b","a")", {u"c", u"b", u"a"}},
      {uR"("a","b","c")", {u"a", u"b", u"c"}},
      {u"c,a", {u"c", u"a", u"b"}},
      {uR"("x","c")", {u"a", u"c", u"b"}},
      {uR"("x","y")", {u"a", u"b", u"c"}},
      {u"", {u"a", u"b", u"c"}},
      // Names are compared exactly.
      {uR"("C","A")", {u"a", u"b", u"c"}},
      // Names past the last place, left by columns taken away since: the column goes last.
      {uR"("x","y","z","w","a")", {u"b", u"c", u"a"}},
  };
  for (const Case& c : cases) {
    TNamedColumnsGrid g({u"a", u"b", u"c"});
    rtl::Owned<vd::TColumnsVdPropertyInterceptor> interceptor(
        rtl::Create<vd::TColumnsVdPropertyInterceptor>(g.Grid->Columns()));
    interceptor->SetColumnsIndex(c.Text);
    EXPECT_EQ(g.Order(), c.Expected) << rtl::StringToUtf8(c.Text);
    // The text is kept just as written, even where it has unknown names or no quotes; it is not
    // rebuilt from the resulting order.
    EXPECT_EQ(interceptor->StoredColumnsIndex(), c.Text);
  }
}

TEST(ColumnsIndexInterceptor, NamesWithQuotesAndCommasRoundTrip) {
  TNamedColumnsGrid from({u"say \"hi\"", u"a", u"x,y", u"New York"});
  // The same names in exactly the reverse order, so no column starts out in its final place.
  TNamedColumnsGrid to({u"New York", u"x,y", u"a", u"say \"hi\""});
  rtl::Owned<vd::TColumnsVdPropertyInterceptor> reader(
      rtl::Create<vd::TColumnsVdPropertyInterceptor>(from.Grid->Columns()));
  rtl::Owned<vd::TColumnsVdPropertyInterceptor> writer(
      rtl::Create<vd::TColumnsVdPropertyInterceptor>(to.Grid->Columns()));
  // Through the published property, as the storage service writes it.
  const rtl::TPropInfo* prop = rtl::GetPropInfo(writer.get(), u"ColumnsIndex");
  // Fatal on purpose, as the next step goes through the pointer.
  ASSERT_NE(prop, nullptr);
  prop->SetStr(writer.get(), reader->ColumnsIndex());
  EXPECT_EQ(to.Order(), from.Order());
  EXPECT_EQ(writer->ColumnsIndex(), reader->ColumnsIndex());
}

TEST(ColumnWidthInterceptor, AStoredWidthUnderAutoFitChangesOnlyTheInitialWidth) {
  for (bool autoFit : {true, false}) {
    TNamedColumnsGrid g({u"a", u"b"});
    vd::TColumnVd* column = g.Grid->Columns()->Columns(0);
    column->SetWidth(80);
    g.Grid->SetAutoFitColWidths(autoFit);
    // Set after the auto-fit switch, because switching it on copies the current widths into the
    // initial ones and would replace the 50 with 80. The distinct values 80, 50 and 120 show which
    // width a write reached.
    column->SetInitWidth(50);
    // Taken after the switch, since fitting may already have changed the 80.
    const rtl::Integer width = column->Width();
    const rtl::Integer otherWidth = g.Grid->Columns()->Columns(1)->Width();

    rtl::Owned<vd::TColumnVdPropertyInterceptor> interceptor(rtl::Create<vd::TColumnVdPropertyInterceptor>(column));
    const rtl::TPropInfo* prop = rtl::GetPropInfo(interceptor.get(), u"Width");
    ASSERT_NE(prop, nullptr);
    // Applied, never written from here.
    EXPECT_FALSE(prop->IsStored(interceptor.get()));
    prop->SetOrd(interceptor.get(), 120);
    if (autoFit) {
      EXPECT_EQ(column->InitWidth(), 120);
      EXPECT_EQ(column->Width(), width);
    } else {
      EXPECT_EQ(column->Width(), 120);
      EXPECT_EQ(column->InitWidth(), 50);
    }
    // The neighbour keeps its width in both modes, so applying a stored width does not share the
    // space out again.
    EXPECT_EQ(g.Grid->Columns()->Columns(1)->Width(), otherWidth);
    // Reading gives the column's actual width, so under auto-fit it is not the 120 just written.
    EXPECT_EQ(interceptor->Width(), column->Width());
  }
}

// With a null target the width write is dropped and reads give 0, while the order interceptor
// still remembers the text it was given.
TEST(ColumnWidthInterceptor, WithoutAColumnNothingHappens) {
  rtl::Owned<vd::TColumnVdPropertyInterceptor> width(rtl::Create<vd::TColumnVdPropertyInterceptor>(nullptr));
  width->SetWidth(10);
  EXPECT_EQ(width->Width(), 0);
  rtl::Owned<vd::TColumnsVdPropertyInterceptor> index(rtl::Create<vd::TColumnsVdPropertyInterceptor>(nullptr));
  index->SetColumnsIndex(u"\"a\"");
  EXPECT_EQ(index->ColumnsIndex(), u"");
  EXPECT_EQ(index->StoredColumnsIndex(), u"\"a\"");
}

// An interceptor class declared as a plain class: its reference cannot make one of it.
class TPlainColumnInterceptor : public vd::TColumnVdPropertyInterceptor {
  RTL_CLASS(TPlainColumnInterceptor, vd::TColumnVdPropertyInterceptor)
 public:
  using vd::TColumnVdPropertyInterceptor::TColumnVdPropertyInterceptor;
};

// The interceptor class the registry pairs with Target's class or its nearest ancestor;
// nullptr when none.
const rtl::TClass* RegisteredInterceptorClass(const rtl::TClass* Target) {
  const vd::TPropertyInterceptorRegistryVd* registry = vd::PropertyInterceptorRegistryVd();
  if (registry == nullptr) return nullptr;
  // Climbs from the class itself towards its ancestors, so the closest pairing wins. The two
  // registry lists are parallel: the same index holds a target class and its interceptor class.
  for (; Target != nullptr; Target = Target->ClassParent())
    for (size_t i = 0; i < registry->TargetClasses.size(); ++i)
      if (registry->TargetClasses[i] == Target) return registry->InterceptorClasses[i];
  return nullptr;
}

TEST(InterceptorClassReference, TheRegisteredClassMakesAnInterceptorOfItselfForTheTarget) {
  TNamedColumnsGrid g({u"a", u"b"});
  vd::TColumnVd* column = g.Grid->Columns()->Columns(1);
  struct Case {
    rtl::TPersistent* Target;
    const rtl::TClass* Expected;
  };
  for (const Case& c : {Case{column, vd::TColumnVdPropertyInterceptor::StaticClass()},
                        Case{g.Grid->Columns(), vd::TColumnsVdPropertyInterceptor::StaticClass()}}) {
    // Looked up from the object's runtime class, so the pairing is tested together with the
    // creation that follows.
    const rtl::TClass* cls = RegisteredInterceptorClass(c.Target->ClassType());
    ASSERT_EQ(cls, c.Expected);
    rtl::Owned<vd::TStoragePropertyInterceptor> made = vd::TStoragePropertyInterceptor::CreateInstance(cls, c.Target);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassType(), c.Expected);
    EXPECT_EQ(made->Target(), c.Target);
  }
  // What it makes works on its target.
  auto* width = dynamic_cast<vd::TColumnVdPropertyInterceptor*>(
      vd::TStoragePropertyInterceptor::CreateInstance(vd::TColumnVdPropertyInterceptor::StaticClass(), column)
          .release());
  ASSERT_NE(width, nullptr);
  // Takes over the pointer released above, so the interceptor is freed when the test ends.
  rtl::Owned<vd::TColumnVdPropertyInterceptor> owned(width);
  width->SetWidth(77);
  EXPECT_EQ(column->Width(), 77);
}

// Two kinds of refusal: a null class or one that is no interceptor gives nullptr, whereas an
// interceptor class lacking its own reference raises an exception.
TEST(InterceptorClassReference, NoInterceptorComesOfAnotherClassOrOfAClassWithoutItsOwnReference) {
  TNamedColumnsGrid g({u"a"});
  EXPECT_EQ(vd::TStoragePropertyInterceptor::CreateInstance(nullptr, g.Grid->Columns()), nullptr);
  EXPECT_EQ(vd::TStoragePropertyInterceptor::CreateInstance(vd::TColumnVd::StaticClass(), g.Grid->Columns()),
            nullptr);
  // Made as its ancestor it would lose what the class adds: it is refused.
  EXPECT_THROW(vd::TStoragePropertyInterceptor::CreateInstance(TPlainColumnInterceptor::StaticClass(),
                                                               g.Grid->Columns()->Columns(0)),
               rtl::EAbstractError);
}

}  // namespace
