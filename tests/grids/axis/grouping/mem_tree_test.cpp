/*
 * Tests an in-memory tree by building small trees of nodes with one- or two-character texts,
 * changing them, and comparing the joined texts with an expected string. The fixture gives each
 * test its own tree, whose subclass logs every attach hook call, so a test can count notices or
 * show that a refused change sent none. Children reads one level and also checks stored indexes
 * and parents, while Walk reads the whole tree in pre-order. Tests that look at notices clear the
 * log after building, because the building itself goes through the same hook.
 */
#include "grids/axis/grouping/mem_tree.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/exceptions.h"

namespace {

using vd::TBaseTreeNodeVd;
using vd::TTreeListVd;

// Records the attach hook's calls, so attach and extract notices can be counted.
class TRecordingTreeVd : public TTreeListVd {
 public:
  TRecordingTreeVd() : TTreeListVd(TBaseTreeNodeVd::StaticClass()) {}
  void NodeAttachChanged(TBaseTreeNodeVd* Node, rtl::Integer Operation, TBaseTreeNodeVd* OldParent,
                         rtl::Integer OldIndex) override {
    Calls.push_back({Node, Operation, OldParent, OldIndex});
  }
  // The pointers are not owned, and a logged node may have been freed since, so compare them but
  // do not dereference them.
  struct Call {
    TBaseTreeNodeVd* Node;
    rtl::Integer Operation;
    TBaseTreeNodeVd* OldParent;
    rtl::Integer OldIndex;
  };
  std::vector<Call> Calls;
};

class MemTreeTest : public ::testing::Test {
 protected:
  // Also called by hand inside a loop when each pass needs a fresh tree; node pointers from the
  // earlier tree must not be used after that.
  void SetUp() override { Tree = rtl::MakeOwned<TRecordingTreeVd>(); }

  // A null Parent adds under the root, so such a node gets level 1.
  TBaseTreeNodeVd* Add(const char16_t* Text, TBaseTreeNodeVd* Parent = nullptr) {
    return Tree->AddChild(Text, Parent, nullptr);
  }
  // The texts of a node's children, joined, with the stored index checked against the position.
  std::u16string Children(TBaseTreeNodeVd* Node) {
    if (Node == nullptr) Node = Tree->Root();
    std::u16string out;
    for (rtl::Integer i = 0; i < Node->Count(); ++i) {
      out += Node->Items(i)->Text();
      // Holds only while indexes are up to date. After an extract or attach that passes false,
      // read Items directly instead, as the stale index test does.
      EXPECT_EQ(Node->Items(i)->Index(), i);
      EXPECT_EQ(Node->Items(i)->Parent(), Node);
    }
    return out;
  }
  // Pre-order texts from GetFirst with GetNext.
  std::u16string Walk() {
    std::u16string out;
    for (TBaseTreeNodeVd* n = Tree->GetFirst(); n != nullptr; n = Tree->GetNext(n)) out += n->Text();
    return out;
  }

  rtl::Owned<TRecordingTreeVd> Tree;
};

TEST_F(MemTreeTest, AttachModesPlaceTheNodeRelativeToTheDestination) {
  struct Case {
    vd::TNodeAttachModeVd Mode;
    const char16_t* Expected;  // root's children after attaching X at b, then b's children
    const char16_t* UnderB;
    // Hook calls expected from creating and attaching X: two for the modes that add beside b, one
    // for inserting before b or adding under it.
    rtl::Integer Notices;
  };
  const Case cases[] = {
      {vd::naAddVd, u"abcX", u"", 2},       {vd::naAddFirstVd, u"Xabc", u"", 2},
      {vd::naAddChildVd, u"abc", u"X", 1},  {vd::naAddChildFirstVd, u"abc", u"X", 1},
      {vd::naInsertVd, u"aXbc", u"", 1},    {vd::naAddAfterVd, u"abXc", u"", 2},
  };
  for (const Case& c : cases) {
    SetUp();
    Add(u"a");
    TBaseTreeNodeVd* b = Add(u"b");
    Add(u"c");
    Tree->Calls.clear();
    TBaseTreeNodeVd* x = Tree->NewNode(u"X", nullptr);
    // The destination b sits in the middle, so every placement gives a different string: insert
    // lands before it (aXbc), add-after lands behind it (abXc), and plain add goes to the end of
    // b's siblings (abcX).
    Tree->AttachNode(x, b, true, c.Mode);
    SCOPED_TRACE(static_cast<int>(c.Mode));
    EXPECT_EQ(Children(nullptr), c.Expected);
    EXPECT_EQ(Children(b), c.UnderB);
    EXPECT_EQ(static_cast<rtl::Integer>(Tree->Calls.size()), c.Notices);
    EXPECT_EQ(x->Level(), c.UnderB[0] == 0 ? 1 : 2);
  }
}

TEST_F(MemTreeTest, AttachToTheLastChildAfterAndIntoAnEmptyParent) {
  TBaseTreeNodeVd* a = Add(u"a");
  Tree->AttachNode(Tree->NewNode(u"X", nullptr), a, true, vd::naAddAfterVd);
  EXPECT_EQ(Children(nullptr), u"aX");
  Tree->AttachNode(Tree->NewNode(u"c", nullptr), a, true, vd::naAddChildFirstVd);
  // Each node goes to the front, so d, attached second, ends up before c.
  Tree->AttachNode(Tree->NewNode(u"d", nullptr), a, true, vd::naAddChildFirstVd);
  EXPECT_EQ(Children(a), u"dc");
  EXPECT_TRUE(a->HasChildren());
}

TEST_F(MemTreeTest, OnlyChildModesAttachUnderTheRoot) {
  // These modes place a node beside the destination. With a null destination there is no sibling
  // to stand beside, so the node stays unattached, with index -1 and no parent.
  for (auto mode : {vd::naAddVd, vd::naAddFirstVd, vd::naInsertVd, vd::naAddAfterVd}) {
    TBaseTreeNodeVd* x = Tree->NewNode(u"X", nullptr);
    Tree->AttachNode(x, nullptr, true, mode);
    EXPECT_EQ(x->Index(), -1);
    EXPECT_EQ(x->Parent(), nullptr);
    // The node never joined the tree, so the test has to free it.
    rtl::Free(x);
  }
  Tree->AttachNode(Tree->NewNode(u"a", nullptr), nullptr, true, vd::naAddChildVd);
  Tree->AttachNode(Tree->NewNode(u"b", nullptr), Tree->Root(), true, vd::naAddChildFirstVd);
  EXPECT_EQ(Children(nullptr), u"ba");
}

TEST_F(MemTreeTest, ExtractDeleteAndClear) {
  TBaseTreeNodeVd* a = Add(u"a");
  TBaseTreeNodeVd* b = Add(u"b");
  Add(u"c");
  Add(u"b1", b);
  Tree->Calls.clear();
  // With true the later siblings are renumbered at once: c goes from index 2 to 1, which Children
  // verifies.
  Tree->ExtractNode(b, true);
  EXPECT_EQ(Children(nullptr), u"ac");
  ASSERT_EQ(Tree->Calls.size(), 1u);
  EXPECT_EQ(Tree->Calls[0].Operation, 1);
  EXPECT_EQ(Tree->Calls[0].OldParent, Tree->Root());
  // The notice reports the place b had before removal, between a at 0 and c at 2.
  EXPECT_EQ(Tree->Calls[0].OldIndex, 1);
  EXPECT_EQ(Children(b), u"b1");  // the extracted node keeps its children
  rtl::Free(b);

  TBaseTreeNodeVd* a1 = Add(u"a1", a);
  Tree->DeleteNode(a1, true);
  EXPECT_FALSE(a->HasChildren());
  Tree->DeleteNode(a, true);
  EXPECT_EQ(Children(nullptr), u"c");
  Tree->Clear();
  EXPECT_EQ(Tree->GetFirst(), nullptr);
}

TEST_F(MemTreeTest, MovingUnderItselfOrADescendantRaisesAndLeavesTheTree) {
  TBaseTreeNodeVd* a = Add(u"a");
  TBaseTreeNodeVd* a1 = Add(u"1", a);
  TBaseTreeNodeVd* a11 = Add(u"2", a1);
  // Covers the node itself, its child and its grandchild; the walk afterwards shows that no failed
  // move had already detached a.
  for (TBaseTreeNodeVd* dest : {a, a1, a11}) {
    try {
      Tree->MoveTo(a, dest, vd::naAddChildVd, true);
      FAIL() << "no raise";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), u"Reference-loop found");
    }
  }
  EXPECT_EQ(Walk(), u"a12");
}

TEST_F(MemTreeTest, MoveRelocatesASubtreeAndRenumbersLevels) {
  TBaseTreeNodeVd* a = Add(u"a");
  TBaseTreeNodeVd* b = Add(u"b");
  TBaseTreeNodeVd* b1 = Add(u"1", b);
  // The whole subtree shifts down: b goes from level 1 to 2 and its child from 2 to 3.
  Tree->MoveTo(b, a, vd::naAddChildVd, true);
  EXPECT_EQ(Walk(), u"ab1");
  EXPECT_EQ(b1->Level(), 3);
  Tree->MoveTo(b, a, vd::naInsertVd, true);
  EXPECT_EQ(Children(nullptr), u"ba");
  EXPECT_FALSE(a->HasChildren());
}

TEST_F(MemTreeTest, MoveAttachesAnUnattachedNode) {
  Add(u"a");
  TBaseTreeNodeVd* x = Tree->NewNode(u"X", nullptr);
  Tree->MoveTo(x, nullptr, vd::naAddChildFirstVd, true);
  EXPECT_EQ(Children(nullptr), u"Xa");
}

// Builds a chain of Depth nodes below the root and answers the deepest.
TBaseTreeNodeVd* MemTreeChain(TTreeListVd& Tree, int Depth) {
  // Starting from null puts the first node under the root at level 1, so the deepest one has level
  // Depth. A Depth of 0 answers null.
  TBaseTreeNodeVd* node = nullptr;
  for (int i = 0; i < Depth; ++i) node = Tree.AddChild(u"n", node, nullptr);
  return node;
}

TEST_F(MemTreeTest, DepthLimitIsCheckedBeforeAnythingChanges) {
  TBaseTreeNodeVd* deepest = MemTreeChain(*Tree, 1000);
  EXPECT_EQ(deepest->Level(), 1000);
  // Level 1000 is still allowed and 1001 is not; the count below shows that the refused child was
  // not left half attached.
  EXPECT_THROW(Add(u"x", deepest), rtl::Exception);
  EXPECT_EQ(deepest->Count(), 0);

  // A two-level subtree moved under level 999 would reach 1001: refused, nothing moved.
  TBaseTreeNodeVd* top = Add(u"t");
  TBaseTreeNodeVd* child = Add(u"c", top);
  Tree->Calls.clear();
  try {
    Tree->MoveTo(top, deepest->Parent(), vd::naAddChildVd, true);
    FAIL() << "no raise";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"TBaseTreeNodeVd.SetLevel: Max level exceed - 1000");
  }
  EXPECT_EQ(top->Parent(), Tree->Root());
  // Still second under the root, after the first node of the chain.
  EXPECT_EQ(top->Index(), 1);
  EXPECT_EQ(child->Level(), 2);
  EXPECT_TRUE(Tree->Calls.empty());
  // Without its parent the child fits: under level 999 it lands exactly on 1000.
  Tree->MoveTo(child, deepest->Parent(), vd::naAddChildVd, true);
  EXPECT_EQ(child->Level(), 1000);
}

TEST_F(MemTreeTest, ANodeOfAnotherTreeIsRefusedUnchanged) {
  TBaseTreeNodeVd* a = Add(u"a");
  auto other = rtl::MakeOwned<TRecordingTreeVd>();
  TBaseTreeNodeVd* foreign = other->AddChild(u"f", nullptr, nullptr);
  for (auto mode : {vd::naAddChildVd, vd::naInsertVd, vd::naAddAfterVd}) {
    try {
      Tree->MoveTo(foreign, a, mode, true);
      FAIL() << "no raise";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), u"TBaseTreeNodeVd.Add: Tree nodes can not has different Owners");
    }
  }
  EXPECT_EQ(Children(nullptr), u"a");
  EXPECT_EQ(other->GetFirst(), foreign);
  EXPECT_EQ(foreign->Parent(), other->Root());
}

TEST_F(MemTreeTest, StaleIndexesDoNotMisplaceOrDeleteTheWrongNode) {
  TBaseTreeNodeVd* a = Add(u"a");
  TBaseTreeNodeVd* b = Add(u"b");
  TBaseTreeNodeVd* c = Add(u"c");
  Tree->ExtractNode(a, false);  // b and c keep indexes 1 and 2
  rtl::Free(a);
  // After the extract c is at position 1 but still stores 2. Trusting the stored index would put X
  // behind c instead of before it.
  Tree->AttachNode(Tree->NewNode(u"X", nullptr), c, false, vd::naInsertVd);
  ASSERT_EQ(Tree->Root()->Count(), 3);
  EXPECT_EQ(Tree->Root()->Items(0), b);
  EXPECT_EQ(Tree->Root()->Items(1)->Text(), u"X");
  EXPECT_EQ(Tree->Root()->Items(2), c);
  Tree->ExtractNode(c, false);
  EXPECT_EQ(Tree->Root()->Count(), 2);
  EXPECT_EQ(Tree->Root()->Items(0), b);
  EXPECT_EQ(Tree->Root()->Items(1)->Text(), u"X");
  rtl::Free(c);
}

TEST_F(MemTreeTest, SortWithManyEqualKeysEndsWithIndexesAtPositions) {
  const char16_t keys[] = u"3131213113222111";
  for (const char16_t* k = keys; *k != 0; ++k) Add(std::u16string(1, *k).c_str());
  // Texts alone decide the order, so the sixteen nodes hold just three distinct keys: eight 1s,
  // four 2s and four 3s.
  Tree->SortData([](TBaseTreeNodeVd* x, TBaseTreeNodeVd* y, std::intptr_t) { return x->Text().compare(y->Text()); },
                 0, true);
  EXPECT_EQ(Children(nullptr), u"1111111122223333");
}

TEST_F(MemTreeTest, WalksNeverAnswerTheRoot) {
  TBaseTreeNodeVd* a = Add(u"a");
  Add(u"1", a);
  Add(u"2", a);
  TBaseTreeNodeVd* b = Add(u"b");
  EXPECT_EQ(Walk(), u"a12b");
  EXPECT_EQ(Tree->GetNext(Tree->Root()), a);
  EXPECT_EQ(Tree->GetPrevious(Tree->Root()), nullptr);
  EXPECT_EQ(Tree->GetNext(nullptr), nullptr);
  EXPECT_EQ(Tree->GetPrevious(nullptr), nullptr);
  std::u16string back;
  // Starting from null means the last node of the whole tree, and stepping back gives the exact
  // reverse of the pre-order walk.
  for (TBaseTreeNodeVd* n = Tree->GetLastDescendant(nullptr); n != nullptr; n = Tree->GetPrevious(n)) back += n->Text();
  EXPECT_EQ(back, u"b21a");
  EXPECT_EQ(Tree->GetLastDescendant(b), nullptr);
}

TEST_F(MemTreeTest, NextVisibleSkipsHiddenAndCollapsedBranches) {
  // a(expanded){a1, a2(hidden){a21}, a3}, b(collapsed){b1}, c(hidden), d
  TBaseTreeNodeVd* a = Add(u"a");
  // The digits 1, 2 and 3 are the texts of a1, a2 and a3; 4 is a21 and 5 is b1.
  Add(u"1", a);
  TBaseTreeNodeVd* a2 = Add(u"2", a);
  TBaseTreeNodeVd* a21 = Add(u"4", a2);
  Add(u"3", a);
  TBaseTreeNodeVd* b = Add(u"b");
  Add(u"5", b);
  Add(u"c")->SetVisible(false);
  Add(u"d");
  a->SetExpanded(true);
  a2->SetVisible(false);
  // Expanded on purpose, so that a21 can be skipped only because its parent is hidden, not because
  // it is collapsed.
  a2->SetExpanded(true);

  auto walk = [&](bool considerCollapsed) {
    std::u16string out;
    for (TBaseTreeNodeVd* n = Tree->GetFirstVisible(); n != nullptr; n = Tree->GetNextVisible(n, considerCollapsed))
      out += n->Text();
    return out;
  };
  EXPECT_EQ(walk(true), u"a13bd");
  // Ignoring collapsed state brings back b's child 5, but 4 stays out because a hidden node takes
  // its branch with it either way.
  EXPECT_EQ(walk(false), u"a13b5d");
  // Item 3 is d: the step from b passes over the hidden c at index 2.
  EXPECT_EQ(Tree->GetNextVisible(b, true), Tree->Root()->Items(3));

  EXPECT_TRUE(Tree->GetPathVisible(a2, true));  // its own flag does not count
  EXPECT_FALSE(Tree->GetPathVisible(a21, false));
  EXPECT_FALSE(Tree->GetPathVisible(b->Items(0), true));
  EXPECT_TRUE(Tree->GetPathVisible(b->Items(0), false));
  EXPECT_FALSE(Tree->GetPathVisible(Tree->Root(), false));
  EXPECT_EQ(Tree->GetNextVisible(Tree->Root(), true), nullptr);
}

TEST_F(MemTreeTest, ExpandAndCollapseFlags) {
  TBaseTreeNodeVd* a = Add(u"a");
  TBaseTreeNodeVd* a1 = Add(u"1", a);
  Add(u"2", a1);
  TBaseTreeNodeVd* leaf = Add(u"b");

  Tree->Root()->SetExpanded(true);
  Tree->Collapse(nullptr, false);
  EXPECT_FALSE(Tree->Root()->Expanded());
  Tree->Expand(nullptr, false);
  // Not symmetric: without recursion, collapsing null clears the root's own flag, but expanding
  // null does not set it.
  EXPECT_FALSE(Tree->Root()->Expanded());

  Tree->Expand(nullptr, true);
  EXPECT_TRUE(a->Expanded());
  EXPECT_TRUE(a1->Expanded());
  EXPECT_FALSE(leaf->Expanded());  // nothing to expand

  std::vector<TBaseTreeNodeVd*> changed;
  // Answering false vetoes the change for that node alone. The collapse still goes on to its
  // descendants, so a1 is collapsed and is the only node reported as changed.
  Tree->OnExpandedChanging = [&](TBaseTreeNodeVd* Node) { return Node != a; };
  Tree->OnExpandedChanged = [&](TBaseTreeNodeVd* Node) { changed.push_back(Node); };
  Tree->Collapse(a, true);
  EXPECT_TRUE(a->Expanded());  // vetoed
  EXPECT_FALSE(a1->Expanded());
  EXPECT_EQ(changed, std::vector<TBaseTreeNodeVd*>{a1});
}

}  // namespace
