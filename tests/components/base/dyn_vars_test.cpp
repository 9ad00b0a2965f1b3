/*
 * Exercises a collection of named variant values in which looking up an unknown name hands out a
 * stand-by variable, the dummy, that becomes a member once it is given a value or a new name. The
 * fixture holds one collection and counts its change notifications, so the tests can check what is
 * reported as well as what is stored. Names are matched without regard to case in look-ups and
 * duplicate checks, but equality of two collections does distinguish case. The rest covers object
 * references, display texts, refused duplicates and copying between collections.
 */
#include "components/base/dyn_vars.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"

namespace {

using rtl::String;
using rtl::Variant;
using vd::TDynVarsVd;
using vd::TDynVarVd;

class DynVars : public ::testing::Test {
 protected:
  DynVars() {
    // The handler captures the fixture, and it also checks that the collection itself, not the
    // changed variable, is passed as sender.
    Vars->SetOnChange([this](rtl::TObject* Sender) {
      EXPECT_EQ(Sender, Vars.get());
      ++Changes;
    });
  }
  // Lists the members by index; a dummy that has not joined the collection does not appear.
  static std::vector<String> Names(TDynVarsVd* V) {
    std::vector<String> names;
    for (int i = 0; i < V->Count(); ++i) names.push_back(V->GetItem(i)->Name());
    return names;
  }
  // Name is the spelling that was asked for, not the one already stored: creating "X" beside an
  // existing "x" must report 'X'.
  static String DuplicateText(const String& Name) {
    return u"A Variable named '" + Name + u"' already exists in the Collection";
  }

  rtl::Owned<TDynVarsVd> Vars{rtl::Create<TDynVarsVd>(nullptr)};
  int Changes = 0;
};

TEST_F(DynVars, StepsThroughTheDummyAndItsMembers) {
  // One action and the state expected right after it.
  struct Step {
    const char* What;
    std::function<TDynVarVd*(TDynVarsVd*)> Do;  // answers the variable to look at
    const char16_t* Name;
    bool Exists;  // VarExists(Name)
    bool IsNull;
    Variant Value;
    int Changes;  // OnChange so far
  };
  // The steps share one collection and build on each other, so their order matters and Changes is
  // a running total. Inserting or removing a step shifts the totals of those after it.
  const Step steps[] = {
      {"a missing name answers a dummy", [](TDynVarsVd* v) { return v->GetDynVar(u"X"); }, u"X", false, true,
       Variant(), 0},
      {"setting AsInteger makes it a member", [](TDynVarsVd* v) {
         TDynVarVd* x = v->GetDynVar(u"X");
         // The total goes from 0 to 2 here, one for joining and one for the value.
         x->SetAsInteger(5);
         return x;
       },
       u"X", true, false, Variant(5), 2},  // joining the collection is a change, and so is the value
      {"a second look-up finds the member", [](TDynVarsVd* v) { return v->GetDynVar(u"x"); }, u"X", true, false,
       Variant(5), 2},
      {"another missing name is a new dummy", [](TDynVarsVd* v) {
         TDynVarVd* y = v->GetDynVar(u"Y");
         // X is a member by now, so the dummy for Y has to be another object; a write to Y must
         // not land in X.
         EXPECT_NE(y, v->FindDynVar(u"X"));
         return y;
       },
       u"Y", false, true, Variant(), 2},
      {"AsString on a dummy: only the joining is reported", [](TDynVarsVd* v) {
         TDynVarVd* y = v->GetDynVar(u"Y");
         // On a dummy this raises the total from 2 to 3. Compare SetAsInteger above, which adds
         // two in the same situation.
         y->SetAsString(u"text");
         return y;
       },
       u"Y", true, false, Variant(u"text"), 3},
      {"AsFloat reports once", [](TDynVarsVd* v) {
         TDynVarVd* y = v->GetDynVar(u"Y");
         y->SetAsFloat(1.5);
         return y;
       },
       u"Y", true, false, Variant(1.5), 4},
      {"AsString on a member reports nothing", [](TDynVarsVd* v) {
         TDynVarVd* y = v->GetDynVar(u"Y");
         // The value changes but the total stays at 4, so a listener does not hear of a text set
         // on an existing member.
         y->SetAsString(u"again");
         return y;
       },
       u"Y", true, false, Variant(u"again"), 4},
      {"Null is null", [](TDynVarsVd* v) {
         TDynVarVd* y = v->GetDynVar(u"Y");
         y->SetValue(Variant::Null());
         return y;
       },
       u"Y", true, true, Variant::Null(), 5},
      {"renaming a dummy makes a member under the new name", [](TDynVarsVd* v) {
         TDynVarVd* z = v->GetDynVar(u"Q");
         // Setting the name alone is enough to join. The total goes from 5 to 7, and the value
         // stays empty, which IsNull also answers with true.
         z->SetName(u"Z");
         return z;
       },
       u"Z", true, true, Variant(), 7},
  };
  for (const Step& s : steps) {
    TDynVarVd* var = s.Do(Vars.get());
    EXPECT_EQ(var->Name(), s.Name) << s.What;
    EXPECT_EQ(Vars->VarExists(s.Name), s.Exists) << s.What;
    EXPECT_EQ(var->IsNull(), s.IsNull) << s.What;
    // Comparing the type separately tells an empty value from Null, which IsNull treats alike.
    EXPECT_EQ(rtl::VarType(var->Value()), rtl::VarType(s.Value)) << s.What;
    // Values are compared only where there is content; for empty and Null the type check above has
    // already settled it.
    if (!rtl::VarIsEmpty(s.Value) && !rtl::VarIsNull(s.Value)) {
      EXPECT_EQ(var->Value(), s.Value) << s.What;
    }
    EXPECT_EQ(Changes, s.Changes) << s.What;
  }
  EXPECT_EQ(Names(Vars.get()), (std::vector<String>{u"X", u"Y", u"Z"}));
  // A dummy reads as empty in every type.
  TDynVarVd* dummy = Vars->GetDynVar(u"none");
  EXPECT_EQ(dummy->AsInteger(), 0);
  EXPECT_FALSE(dummy->AsBoolean());
  EXPECT_EQ(dummy->AsString(), u"");
  EXPECT_EQ(dummy->AsRefObject(), nullptr);
  EXPECT_EQ(dummy->AsDateTime(), 0.0);
}

// The collection keeps a single stand-by, so a second look-up of a missing name renames the one
// handed out before. Holding on to a dummy across another look-up is therefore unreliable: a ends
// up named "B".
TEST_F(DynVars, OutstandingDummiesAreOneVariable) {
  TDynVarVd* a = Vars->GetDynVar(u"A");
  TDynVarVd* b = Vars->GetDynVar(u"B");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->Name(), u"B");
}

TEST_F(DynVars, AReferenceAbove4GiBRoundTripsAndIsNoInteger) {
  // Heap addresses on this target lie above 2^32; the value must keep all 64 bits.
  auto holder = std::make_unique<rtl::TObject>();
  // A made-up address that is stored and compared but never dereferenced. It needs more than 32
  // bits: cut to its low half it would read 0x12345678 and the comparison below would fail.
  rtl::TObject* high = reinterpret_cast<rtl::TObject*>(std::uintptr_t{0x7F12345678});
  TDynVarVd* var = Vars->CreateDynVar(u"Ref", high);
  EXPECT_EQ(var->AsRefObject(), high);
  // Reading a reference as an integer has to raise an error instead of returning a shortened
  // address.
  EXPECT_THROW(var->AsInteger(), rtl::Exception);
  var->SetAsRefObject(holder.get());
  EXPECT_EQ(var->AsRefObject(), holder.get());
  var->SetAsInteger(42);
  EXPECT_EQ(var->AsInteger(), 42);
  EXPECT_THROW(Vars->CreateDynVar(u"Bad", u"text")->AsInteger(), rtl::EConvertError);
}

TEST_F(DynVars, DuplicateNamesAreRefusedOnCreateAddAndRename) {
  Vars->CreateDynVar(u"x", Variant(1));
  // Runs the action and demands an exception with the exact duplicate text. An action that raises
  // nothing is recorded as a failure, and the test goes on.
  auto expectDuplicate = [&](const std::function<void()>& Action, const String& Name) {
    try {
      Action();
      ADD_FAILURE() << "no error for " << rtl::StringToUtf8(Name);
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), DuplicateText(Name));
    }
  };
  expectDuplicate([&] { Vars->CreateDynVar(u"X", Variant(2)); }, u"X");
  Vars->CreateDynVar(u"y", Variant(2));
  expectDuplicate([&] { Vars->FindDynVar(u"y")->SetName(u"X"); }, u"X");
  rtl::Owned<TDynVarsVd> other(rtl::Create<TDynVarsVd>(nullptr));
  TDynVarVd* stranger = other->CreateDynVar(u"X", Variant(3));
  expectDuplicate([&] { Vars->AddDynVar(stranger); }, u"X");
  // A refused variable stays with the collection it came from, so its ownership has not moved.
  EXPECT_EQ(stranger->Collection(), other.get());
  // A variable renamed to its own name in another case is no duplicate.
  Vars->FindDynVar(u"x")->SetName(u"X");
  // The rename changed the stored spelling from "x" to "X" and kept the position.
  EXPECT_EQ(Names(Vars.get()), (std::vector<String>{u"X", u"y"}));
}

TEST_F(DynVars, AForeignDummyCannotBecomeAMember) {
  // A stand-by made for the collection that is not the one the collection keeps.
  rtl::Owned<vd::TCustomDynVarVd> foreign(vd::TCustomDynVarVd::CreateAsDummy(Vars.get()));
  // Makes sure that the object really differs from the collection's own dummy; otherwise the
  // assignment below would be allowed to succeed.
  ASSERT_NE(foreign.get(), Vars->DummyVar());
  try {
    static_cast<TDynVarVd*>(foreign.get())->SetAsInteger(2);
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"DummyVar must be same as collection DummyVar");
  }
  // The refusal comes before anything is added, so the collection is still empty.
  EXPECT_EQ(Vars->Count(), 0);
}

TEST_F(DynVars, DisplayNames) {
  struct Case {
    const char16_t* Name;
    Variant Value;
    const char16_t* Display;
  };
  const Case cases[] = {{u"", Variant(7), u"(EmptyName)=7"},
                        {u"A", Variant(), u"A=(Empty)"},
                        {u"A", Variant::Null(), u"A=(Null)"},
                        {u"A", Variant(u"v"), u"A=v"},
                        {u"A", rtl::VarArrayOf({Variant(1)}), u"A=?"}};
  for (const Case& c : cases) {
    // The name "A" recurs in the cases, and without clearing, the second one would be refused as a
    // duplicate.
    Vars->Clear();
    TDynVarVd* var = Vars->CreateDynVar(c.Name, c.Value);
    EXPECT_EQ(var->DisplayName(), c.Display);
  }
  Vars->Clear();
  // With neither a name nor a value to show, the display name falls back to the class name.
  EXPECT_EQ(Vars->CreateDynVar(u"", Variant())->DisplayName(), u"TDynVarVd");
}

TEST_F(DynVars, AssignValuesFillsOnlyTheNamesThisCollectionHas) {
  rtl::Owned<TDynVarsVd> source(rtl::Create<TDynVarsVd>(nullptr));
  source->CreateDynVar(u"A", Variant(1));
  source->CreateDynVar(u"B", Variant(2));
  Vars->CreateDynVar(u"b", Variant(0));
  Vars->CreateDynVar(u"D", Variant(4));
  // The source has A=1 and B=2, this side b=0 and D=4. B matches b regardless of case, so the
  // member takes the value 2 and also the source's spelling. A is not added, and D keeps 4 because
  // the source has no such name.
  Vars->AssignValues(source.get());
  EXPECT_EQ(Names(Vars.get()), (std::vector<String>{u"B", u"D"}));
  EXPECT_EQ(Vars->FindDynVar(u"B")->AsInteger(), 2);
  EXPECT_EQ(Vars->FindDynVar(u"D")->AsInteger(), 4);
}

TEST_F(DynVars, EqualityIsPositionalAndCaseSensitive) {
  rtl::Owned<TDynVarsVd> other(rtl::Create<TDynVarsVd>(nullptr));
  Vars->CreateDynVar(u"A", Variant(1));
  Vars->CreateDynVar(u"B", Variant(2));
  other->CreateDynVar(u"B", Variant(2));
  other->CreateDynVar(u"A", Variant(1));
  // Both sides hold the same two pairs, but in opposite order, which is enough to make them
  // unequal.
  EXPECT_FALSE(Vars->IsEqual(other.get()));
  other->Clear();
  other->CreateDynVar(u"A", Variant(1));
  other->CreateDynVar(u"b", Variant(2));
  EXPECT_FALSE(Vars->IsEqual(other.get()));
  // Now that the order agrees, a change from "b" to "B" alone turns the answer from unequal to
  // equal.
  other->FindDynVar(u"b")->SetName(u"B");
  EXPECT_TRUE(Vars->IsEqual(other.get()));
  // An empty value on this side matches any value of the same type: none but empty.
  rtl::Owned<TDynVarsVd> empty(rtl::Create<TDynVarsVd>(nullptr));
  empty->CreateDynVar(u"E", Variant());
  rtl::Owned<TDynVarsVd> alsoEmpty(rtl::Create<TDynVarsVd>(nullptr));
  alsoEmpty->CreateDynVar(u"E", Variant());
  EXPECT_TRUE(empty->IsEqual(alsoEmpty.get()));
}

TEST_F(DynVars, AssignCopiesBetweenCollectionsOnly) {
  Vars->CreateDynVar(u"A", Variant(1));
  Vars->CreateDynVar(u"B", Variant(u"two"));
  rtl::Owned<TDynVarsVd> copy(rtl::Create<TDynVarsVd>(nullptr));
  // A member that the source lacks. It must be gone after Assign, or the equality check would find
  // an extra variable.
  copy->CreateDynVar(u"old", Variant(0));
  copy->Assign(Vars.get());
  EXPECT_TRUE(copy->IsEqual(Vars.get()));
  // The copy has variables of its own, so the two collections do not share objects.
  EXPECT_NE(copy->GetItem(0), Vars->GetItem(0));
  rtl::Owned<rtl::TStringList> list(rtl::Create<rtl::TStringList>());
  // A string list is no valid target for the collection or for a single variable; both attempts
  // end in a conversion error.
  EXPECT_THROW(list->Assign(Vars.get()), rtl::EConvertError);
  EXPECT_THROW(list->Assign(Vars->GetItem(0)), rtl::EConvertError);
}

}  // namespace
