/*
 * Exercises reference counting where the count lives in the object: RefPtr raises and lowers it,
 * and the object is destroyed when it falls back to zero. Destroy overrides write to a shared log,
 * which a test clears before relying on it, so that it can tell exactly when an object died. Later
 * tests reach the same count through interface pointers, and ask objects for interfaces by GUID
 * and by type.
 */
#include "platform/rtl/refptr.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/exceptions.h"

namespace {

std::vector<std::string> g_refLog;

class TCounted : public rtl::TInterfacedObject {
  RTL_CLASS(TCounted, rtl::TInterfacedObject)
 public:
  void Destroy() override { g_refLog.push_back("destroy"); }
};

// An interface and a class that implements it, as the JSON and component code declare them.
class IGreeter : public virtual rtl::IInterface {
 public:
  virtual rtl::String Greet() = 0;
};

class TGreeter : public rtl::TInterfacedObject, public IGreeter {
 public:
  rtl::String Greet() override { return u"hello"; }
  void Destroy() override { g_refLog.push_back("greeter"); }
};

class TUncountedGreeter : public rtl::TNoRefCountObject, public IGreeter {
 public:
  rtl::String Greet() override { return u"hi"; }
};

// Hands itself to a counted pointer during construction, which must not free it.
class TSelfReferencing : public rtl::TInterfacedObject {
 public:
  // If Create held no count of its own during this call, self would take the count from 0 to 1 and
  // back to 0, destroying the object while it is still being built.
  void Construct() override { rtl::RefPtr<TSelfReferencing> self(this); }
};

TEST(RefPtr, CountsReferencesAndFreesAtZero) {
  g_refLog.clear();
  TCounted* raw = rtl::Create<TCounted>();
  EXPECT_EQ(raw->RefCount(), 0);
  {
    rtl::RefPtr<TCounted> a(raw);
    EXPECT_EQ(raw->RefCount(), 1);
    rtl::RefPtr<TCounted> b = a;
    EXPECT_EQ(raw->RefCount(), 2);
    // A move hands over b's reference instead of adding one, so the count stays at 2 and b is left
    // empty.
    rtl::RefPtr<TCounted> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(raw->RefCount(), 2);
    EXPECT_TRUE(c == a);
    EXPECT_TRUE(c == raw);
    c.reset();
    EXPECT_EQ(raw->RefCount(), 1);
    EXPECT_TRUE(g_refLog.empty());
  }
  EXPECT_EQ(g_refLog, std::vector<std::string>{"destroy"});
}

TEST(RefPtr, AdoptAndDetachMoveAReferenceWithoutCounting) {
  g_refLog.clear();
  rtl::RefPtr<TCounted> a(rtl::Create<TCounted>());
  // Detach lets go without lowering the count, so held now carries one reference that somebody
  // must release. Adopt takes it over at 1; an ordinary RefPtr made from held would count to 2 and
  // the object would never be freed.
  TCounted* held = a.Detach();
  EXPECT_EQ(held->RefCount(), 1);
  EXPECT_TRUE(a == nullptr);
  rtl::RefPtr<TCounted> b = rtl::RefPtr<TCounted>::Adopt(held);
  EXPECT_EQ(held->RefCount(), 1);
  b = nullptr;
  EXPECT_EQ(g_refLog, std::vector<std::string>{"destroy"});
}

TEST(RefPtr, FreeingAReferencedObjectIsRefused) {
  g_refLog.clear();
  rtl::RefPtr<TCounted> a(rtl::Create<TCounted>());
  try {
    rtl::Free(a.get());
    FAIL() << "Free of a referenced object succeeded";
  } catch (const rtl::EInvalidPointer& e) {
    EXPECT_EQ(e.Message(), u"Invalid pointer");
  }
  EXPECT_TRUE(g_refLog.empty());
  // The refusal must leave the count at 1, because a still releases its reference at the end of
  // the test.
  EXPECT_EQ(a->RefCount(), 1);
}

TEST(RefPtr, UnreferencedObjectIsFreedDirectly) {
  g_refLog.clear();
  rtl::Free(rtl::Create<TCounted>());
  EXPECT_EQ(g_refLog, std::vector<std::string>{"destroy"});
}

TEST(RefPtr, ConstructionHoldsTheCountSoSelfReferenceDoesNotFree) {
  TSelfReferencing* obj = rtl::Create<TSelfReferencing>();
  EXPECT_EQ(obj->RefCount(), 0);
  rtl::RefPtr<TSelfReferencing> p(obj);
  EXPECT_EQ(obj->RefCount(), 1);
}

TEST(RefPtr, InterfacePointerSharesTheObjectCount) {
  g_refLog.clear();
  rtl::RefPtr<TGreeter> obj(rtl::Create<TGreeter>());
  {
    rtl::RefPtr<IGreeter> intf = obj;
    EXPECT_EQ(intf->Greet(), u"hello");
    EXPECT_EQ(obj->RefCount(), 2);
  }
  EXPECT_EQ(obj->RefCount(), 1);
  rtl::RefPtr<IGreeter> last = std::move(obj);
  last.reset();
  EXPECT_EQ(g_refLog, std::vector<std::string>{"greeter"});
}

TEST(RefPtr, UncountedImplementationAnswersMinusOneAndStaysAlive) {
  // This class does not count, so the interface pointer below frees nothing when it goes and the
  // Owned pointer alone decides the lifetime.
  rtl::Owned<TUncountedGreeter> owner(rtl::Create<TUncountedGreeter>());
  EXPECT_EQ(owner->_AddRef(), -1);
  EXPECT_EQ(owner->_Release(), -1);
  { rtl::RefPtr<IGreeter> intf(owner.get()); }
  EXPECT_EQ(owner->Greet(), u"hi");
}

TEST(Interfaces, QueryInterfaceAndSupports) {
  rtl::RefPtr<TGreeter> obj(rtl::Create<TGreeter>());
  // Starts as non-null so that the check after the failed query proves that out was cleared.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(obj->QueryInterface(rtl::TGUID{1, 2, 3, {4}}, &out), rtl::E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(obj->QueryInterface(rtl::IID_IInterface, &out), rtl::S_OK);
  EXPECT_EQ(obj->RefCount(), 2);
  // The successful query added a reference for the caller. A raw pointer cannot give it back by
  // itself, so without this call the object would outlive obj.
  static_cast<rtl::IInterface*>(out)->_Release();

  IGreeter* g = nullptr;
  rtl::TObject* as_object = obj.get();
  EXPECT_TRUE(rtl::Supports(as_object, g));
  EXPECT_EQ(g->Greet(), u"hello");
  rtl::Owned<TCounted> plain(rtl::Create<TCounted>());
  EXPECT_FALSE(rtl::Supports<IGreeter>(static_cast<rtl::TObject*>(plain.get())));
  EXPECT_FALSE(rtl::Supports(static_cast<rtl::TObject*>(plain.get()), g));
  // g still pointed to the greeter from the first query, so null here shows that a failed one
  // overwrites it.
  EXPECT_EQ(g, nullptr);
}

TEST(Interfaces, GuidsCompareByValue) {
  const rtl::TGUID a{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  rtl::TGUID b = a;
  EXPECT_TRUE(a == b);
  b.D4[7] = 9;
  EXPECT_FALSE(a == b);
}

}  // namespace
