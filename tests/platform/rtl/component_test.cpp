/*
 * Checks component ownership, naming, ordering, state flags and the notices sent when components
 * come and go. TProbe writes its notifications, its destruction and its loading to one shared log,
 * and the tests compare that log line by line, so the order of calls is part of what is checked.
 * Setup also writes to the log, which is why tests clear it just before the step they examine. An
 * owner frees what it owns, so tests hold the owner in rtl::Owned or free it by hand and keep
 * plain pointers to the children.
 */
#include "platform/rtl/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace {

// Shared by all probes and kept between tests, so a test has to clear it before comparing.
std::vector<std::string> g_componentLog;

// Names in these tests are ASCII.
std::string Utf8(const rtl::String& s) { return std::string(s.begin(), s.end()); }

// Logs what happens to it under its name.
class TProbe : public rtl::TComponent {
  RTL_CLASS(TProbe, rtl::TComponent)
 public:
  explicit TProbe(rtl::TComponent* AOwner) : TComponent(AOwner) {}
  // The name is set only after creation, so the owner's insert notice arrives while the new
  // component is still unnamed and is logged with "?".
  static TProbe* Make(rtl::TComponent* AOwner, const char16_t* AName) {
    TProbe* p = rtl::Create<TProbe>(AOwner);
    p->SetName(AName);
    return p;
  }
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override {
    // The base call comes first and passes the notice on to owned components, so children log
    // before their owner: freeing A gives "B -A", "A -A", then "Owner -A".
    TComponent::Notification(AComponent, Operation);
    g_componentLog.push_back(Utf8(Name()) + (Operation == rtl::opInsert ? " +" : " -") +
                    (AComponent->Name().empty() ? std::string("?") : Utf8(AComponent->Name())));
  }
  void Destroy() override {
    // csDestroying must already be set when Destroy runs. If it is not, the extra text makes the
    // log comparison fail.
    g_componentLog.push_back("free " + Utf8(Name()) + (ComponentState().Contains(rtl::csDestroying) ? "" : " (not marked)"));
    TComponent::Destroy();
  }
  void Loaded() override {
    TComponent::Loaded();
    g_componentLog.push_back("loaded " + Utf8(Name()));
  }
};

// The owner's opInsert notification reaches an override of the new component.
class TKindAware : public rtl::TComponent {
  RTL_CLASS(TKindAware, rtl::TComponent)
 public:
  using TComponent::TComponent;
  virtual std::string Kind() const { return "aware"; }
};

class TRecordingOwner : public rtl::TComponent {
 public:
  using TComponent::TComponent;
  std::vector<std::string> Seen;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation != rtl::opInsert) return;
    // The cast succeeds only once the derived object is fully constructed. A notice sent from
    // inside the base constructor would see the base type and record "plain".
    auto* aware = dynamic_cast<TKindAware*>(AComponent);
    Seen.push_back(aware != nullptr ? aware->Kind() : "plain");
  }
};

// A holder that forgets to call the base Notification: freeing what it watches must end.
class TCarelessHolder : public rtl::TComponent {
 public:
  using TComponent::TComponent;
  int Removals = 0;
  void Notification(rtl::TComponent*, rtl::TOperation Operation) override {
    if (Operation == rtl::opRemove) ++Removals;
  }
};

TEST(Component, OwnerJoinsInConstructSoNotificationSeesTheDerivedClass) {
  rtl::Owned<TRecordingOwner> owner(rtl::Create<TRecordingOwner>(nullptr));
  auto* child = rtl::Create<TKindAware>(owner.get());
  EXPECT_EQ(owner->Seen, std::vector<std::string>{"aware"});
  EXPECT_EQ(child->Owner(), owner.get());
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(child->ComponentIndex(), 0);
}

TEST(Component, OwnerFreesOwnedComponentsNewestFirstAndNotifiesHolders) {
  g_componentLog.clear();
  auto* owner = TProbe::Make(nullptr, u"Owner");
  TProbe::Make(owner, u"A");
  TProbe::Make(owner, u"B");
  TProbe::Make(owner, u"C");
  rtl::Owned<TProbe> watcher(TProbe::Make(nullptr, u"Watcher"));
  // The watcher lives outside the owner, so it outlasts the owner and can record the removal.
  owner->Components(0)->FreeNotification(watcher.get());
  g_componentLog.clear();
  rtl::Free(owner);
  // A is watched, so the owner announces it (to what is left: A itself) before freeing it.
  EXPECT_EQ(g_componentLog,
            (std::vector<std::string>{"free Owner", "free C", "free B", "A -A", "Owner -A", "free A", "Watcher -A"}));
  // The watcher's csFreeNotification flag stays set even after the component it watched is gone.
  EXPECT_TRUE(watcher->ComponentState().Contains(rtl::csFreeNotification));
}

TEST(Component, FreeingAnOwnedComponentTellsItsOwnerAndSiblings) {
  g_componentLog.clear();
  rtl::Owned<TProbe> owner(TProbe::Make(nullptr, u"Owner"));
  auto* a = TProbe::Make(owner.get(), u"A");
  TProbe::Make(owner.get(), u"B");
  g_componentLog.clear();
  // A is still in its owner's list when the notice goes out, so A hears of its own removal,
  // between its sibling B and the owner.
  rtl::Free(a);
  EXPECT_EQ(g_componentLog, (std::vector<std::string>{"free A", "B -A", "A -A", "Owner -A"}));
  ASSERT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0)->Name(), u"B");
}

TEST(Component, OwnerFreeingAWatchedComponentTellsTheSiblingsWatchingIt) {
  g_componentLog.clear();
  auto* owner = TProbe::Make(nullptr, u"Owner");
  auto* watcher = TProbe::Make(owner, u"Watcher");
  auto* menu = TProbe::Make(owner, u"Menu");
  TProbe::Make(owner, u"Plain");
  // Watcher is older than Menu and owned components are freed newest first, so Watcher is still
  // alive to be told. It hears of Menu once, from the owner, and no second notice follows "free
  // Menu".
  menu->FreeNotification(watcher);
  g_componentLog.clear();
  rtl::Free(owner);
  // The sibling hears of the watched one before it goes; the unwatched one goes quietly.
  EXPECT_EQ(g_componentLog, (std::vector<std::string>{"free Owner", "free Plain", "Menu -Menu", "Watcher -Menu", "Owner -Menu",
                                             "free Menu", "free Watcher"}));
}

TEST(Component, FreeNotificationIsMutualAndCanBeWithdrawn) {
  g_componentLog.clear();
  rtl::Owned<TProbe> a(TProbe::Make(nullptr, u"A"));
  rtl::Owned<TProbe> b(TProbe::Make(nullptr, u"B"));
  a->FreeNotification(b.get());
  // Withdrawing removes the link on both sides, so freeing b leaves no trace at a.
  a->RemoveFreeNotification(b.get());
  g_componentLog.clear();
  b.reset();
  EXPECT_EQ(g_componentLog, std::vector<std::string>{"free B"});

  rtl::Owned<TProbe> c(TProbe::Make(nullptr, u"C"));
  c->FreeNotification(a.get());
  g_componentLog.clear();
  c.reset();  // either side going away tells the other
  EXPECT_EQ(g_componentLog, (std::vector<std::string>{"free C", "A -C"}));
}

TEST(Component, HolderNotCallingTheBaseNotificationStillEndsTheLoop) {
  rtl::Owned<TCarelessHolder> holder(rtl::Create<TCarelessHolder>(nullptr));
  auto* watched = rtl::Create<rtl::TComponent>(nullptr);
  watched->FreeNotification(holder.get());
  rtl::Free(watched);
  // The holder never reaches the base code, yet it must be told exactly once and the freeing must
  // finish.
  EXPECT_EQ(holder->Removals, 1);
}

TEST(Component, NamesAreIdentifiersUniqueAmongSiblings) {
  rtl::Owned<rtl::TComponent> owner(rtl::Create<rtl::TComponent>(nullptr));
  auto* a = rtl::Create<rtl::TComponent>(owner.get());
  auto* b = rtl::Create<rtl::TComponent>(owner.get());
  a->SetName(u"SearchPanel");
  EXPECT_EQ(owner->FindComponent(u"searchpanel"), a);
  // b has no name at this point, but an empty search must not match an unnamed component.
  EXPECT_EQ(owner->FindComponent(u""), nullptr);
  EXPECT_EQ(owner->FindComponent(u"Missing"), nullptr);
  a->SetName(u"SEARCHPANEL");  // a case change of one's own name is not a clash
  try {
    b->SetName(u"SearchPanel");
    FAIL() << "duplicate name accepted";
  } catch (const rtl::EComponentError& e) {
    EXPECT_EQ(e.Message(), u"A component named SearchPanel already exists");
  }
  // A leading digit, a space, a dot and a hyphen each make a name invalid.
  for (const char16_t* bad : {u"1st", u"has space", u"dot.ted", u"-x"})
    EXPECT_THROW(b->SetName(bad), rtl::EComponentError) << Utf8(bad);
  b->SetName(u"_Row2");
  // An empty name is allowed and simply clears the old one; it is exempt from the identifier
  // check.
  b->SetName(u"");
  EXPECT_EQ(b->Name(), u"");
  EXPECT_EQ(a->GetNamePath(), u"SEARCHPANEL");
}

TEST(Component, InsertAndRemoveMoveOwnership) {
  rtl::Owned<rtl::TComponent> first(rtl::Create<rtl::TComponent>(nullptr));
  rtl::Owned<rtl::TComponent> second(rtl::Create<rtl::TComponent>(nullptr));
  auto* c = rtl::Create<rtl::TComponent>(first.get());
  c->SetName(u"C");
  // Inserting a component that already has an owner first takes it away from that owner, so it is
  // never in two lists.
  second->InsertComponent(c);
  EXPECT_EQ(first->ComponentCount(), 0);
  EXPECT_EQ(c->Owner(), second.get());
  auto* clash = rtl::Create<rtl::TComponent>(first.get());
  clash->SetName(u"C");
  EXPECT_THROW(second->InsertComponent(clash), rtl::EComponentError);
  // The clash must be found before anything moves, so the component still belongs to its first
  // owner, which will free it.
  EXPECT_EQ(clash->Owner(), first.get());
  second->RemoveComponent(c);
  EXPECT_EQ(c->Owner(), nullptr);
  EXPECT_EQ(c->ComponentIndex(), -1);
  // After RemoveComponent nobody owns c, so the test has to free it.
  rtl::Free(c);
}

TEST(Component, ComponentsIndexIsCheckedAndReorderable) {
  rtl::Owned<rtl::TComponent> owner(rtl::Create<rtl::TComponent>(nullptr));
  auto* a = rtl::Create<rtl::TComponent>(owner.get());
  auto* b = rtl::Create<rtl::TComponent>(owner.get());
  // Moving b to the front pushes a from index 0 to 1.
  b->SetComponentIndex(0);
  EXPECT_EQ(owner->Components(0), b);
  EXPECT_EQ(a->ComponentIndex(), 1);
  try {
    // Two components have indexes 0 and 1, so 2 is the first one out of range.
    owner->Components(2);
    FAIL();
  } catch (const rtl::EListError& e) {
    EXPECT_EQ(e.Message(), u"List index out of bounds (2)");
  }
}

TEST(Component, LoadedClearsLoadingAndStateFlagsAreKept) {
  g_componentLog.clear();
  rtl::Owned<TProbe> p(TProbe::Make(nullptr, u"P"));
  // Sets the flag by hand to stand for a component being read in; Loaded must clear it.
  p->IncludeState(rtl::csLoading);
  EXPECT_TRUE(p->ComponentState().Contains(rtl::csLoading));
  p->Loaded();
  EXPECT_FALSE(p->ComponentState().Contains(rtl::csLoading));
  EXPECT_EQ(g_componentLog.back(), "loaded P");
  EXPECT_FALSE(p->ComponentState().Contains(rtl::csDesigning));
  p->SetSubComponent(true);
  EXPECT_TRUE(p->ComponentStyle().Contains(rtl::csSubComponent));
  // Both calls return -1 because components are not reference counted; their lifetime is decided
  // by the owner or by Free.
  EXPECT_EQ(p->_AddRef(), -1);
  EXPECT_EQ(p->_Release(), -1);
}

}  // namespace
