#pragma once
// The multi-level title header: column captions split at "|" become a tree under one root,
// where adjacent columns whose captions begin alike share a super-title node spanning them and
// each column keeps one leaf for the rest of its caption. The word routines split the
// captions (and the comma lists of stored layouts).

#include "grids/axis/grouping/mem_tree.h"
#include "platform/rtl/chars.h"
#include "platform/rtl/types.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;
class TSuperTitleVd;

// The delimiters the captions split at.
inline constexpr rtl::TSysCharSet kMultiTitleDelimiters{static_cast<unsigned char>('|')};

// The 1-based start of the N-th word of Text, a word being a run of characters outside
// Delimiters (so delimiters in a row count as one); 0 when Text has fewer than N words.
rtl::Integer WordStartPosition(rtl::Integer N, const rtl::String& Text, const rtl::TSysCharSet& Delimiters);
// The N-th word and, in Position, its start; an empty word and 0 when there is none.
rtl::String ExtractWordWithPosition(rtl::Integer N, const rtl::String& Text, const rtl::TSysCharSet& Delimiters,
                                    rtl::Integer& Position);
// The N-th word, empty when there is none.
rtl::String ExtractWordByNumber(rtl::Integer N, const rtl::String& Text, const rtl::TSysCharSet& Delimiters);

enum TDBGridMultiTitleNodeTypeVd { gmtnSuperTitleVd, gmtnColumnTitleVd, gmtnRootVd };

class TDBGridMultiTitleNodeVd : public TBaseTreeNodeVd {
  RTL_CLASS(TDBGridMultiTitleNodeVd, TBaseTreeNodeVd)
 public:
  TDBGridMultiTitleNodeVd() = default;
  // The values a fresh node of the tree starts with.
  void CreateText(const rtl::String& AText, rtl::Integer AHeight, rtl::Integer AWidth);

  [[nodiscard]] TDBGridMultiTitleNodeVd* GetItem(rtl::Integer Index) const {
    return static_cast<TDBGridMultiTitleNodeVd*>(Items(Index));
  }
  [[nodiscard]] rtl::Integer GetLevel() const { return Level(); }
  [[nodiscard]] TDBGridMultiTitleNodeVd* Parent() const {
    return static_cast<TDBGridMultiTitleNodeVd*>(TBaseTreeNodeVd::Parent());
  }
  // Nil without children.
  [[nodiscard]] TDBGridMultiTitleNodeVd* FirstChild() const { return Count() > 0 ? GetItem(0) : nullptr; }
  // Wraps round: after the last child comes the parent's first one. Nil for the root.
  [[nodiscard]] TDBGridMultiTitleNodeVd* NextSibling() const;

  // Set by nothing in the grid; kept for the super-title settings that may name it.
  TSuperTitleVd* SuperTitle = nullptr;
  // The column of a leaf; nil for a super-title and the root.
  TColumnVd* Column = nullptr;
  TDBGridMultiTitleNodeTypeVd NodeType = gmtnSuperTitleVd;
  // Set by the title painting once it has painted a super-title in the running pass.
  bool Drawn = false;
  // The node's own band.
  rtl::Integer Height = 0;
  rtl::Integer HeightPrn = 0;
  rtl::Integer WidthPrn = 0;
  // For a super-title, the columns below it with the lines between them.
  rtl::Integer Width = 0;
  // Kept free at a leaf's right for the sort marker and the filter button.
  rtl::Integer WIndent = 0;
  // The vertical title line at the node's right edge: 1 or 0.
  rtl::Integer VLineWidth = 0;
};

// A column and its leaf, one per column of the grid in column order; the leaf is valid until
// the tree is rebuilt.
struct TLeafFieldVd {
  TColumnVd* Column = nullptr;
  TDBGridMultiTitleNodeVd* Leaf = nullptr;
};

class TDBGridMultiTitleTreeListVd : public TTreeListVd {
  RTL_CLASS(TDBGridMultiTitleTreeListVd, TTreeListVd)
 public:
  explicit TDBGridMultiTitleTreeListVd(TTreeNodeClassVd ItemClass) : TTreeListVd(ItemClass) {}
  void Construct() override;

  [[nodiscard]] TDBGridMultiTitleNodeVd* Root() const { return static_cast<TDBGridMultiTitleNodeVd*>(FRoot.get()); }

  // A node of this tree that hangs nowhere yet.
  TDBGridMultiTitleNodeVd* CreateChild(const rtl::String& Text, rtl::Integer Height, rtl::Integer Width);
  TDBGridMultiTitleNodeVd* AddChild(TDBGridMultiTitleNodeVd* Node, const rtl::String& Text, rtl::Integer Height,
                                    rtl::Integer Width, TNodeAttachModeVd Mode);
  TDBGridMultiTitleNodeVd* Add(TDBGridMultiTitleNodeVd* Sibling, const rtl::String& Text, rtl::Integer Height,
                               rtl::Integer Width);
  [[nodiscard]] rtl::Integer GetDepth(TDBGridMultiTitleNodeVd* Node) const { return Node->Level(); }
  // Puts the siblings AFrom through ATo under a new node AText of band AHeight, right where
  // ATo stood; raises when ATo is not a sibling of AFrom.
  TDBGridMultiTitleNodeVd* Union(TDBGridMultiTitleNodeVd* AFrom, TDBGridMultiTitleNodeVd* ATo, const rtl::String& AText,
                                 rtl::Integer AHeight);
  // Rebuilds the tree from the grid's columns, filling the leaf half of its LeafFieldArr,
  // whose column half the caller filled.
  void CreateFieldTree(TCustomDBGridVd* Grid);
};

}  // namespace vd
