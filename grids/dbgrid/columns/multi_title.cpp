#include "grids/dbgrid/columns/multi_title.h"

#include <algorithm>
#include <vector>

#include "components/base/text_drawing.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

constexpr char16_t kMultiTitleAToNotInLevel[] = u"ATo not in level";
// The band a super-title starts with; the title geometry measures the real one.
constexpr rtl::Integer kMultiTitleSuperTitleHeight = 20;
// Kept free at a leaf's right for its sort marker.
constexpr rtl::Integer kMultiTitleSortMarkerIndent = 16;

}  // namespace

// ---- word routines ----

rtl::Integer WordStartPosition(rtl::Integer N, const rtl::String& Text, const rtl::TSysCharSet& Delimiters) {
  if (N <= 0) return 0;
  const size_t length = Text.size();
  rtl::Integer count = 0;
  size_t i = 0;
  while (i < length) {
    while (i < length && rtl::CharInSet(Text[i], Delimiters)) ++i;
    if (i == length) break;
    if (++count == N) return static_cast<rtl::Integer>(i) + 1;
    while (i < length && !rtl::CharInSet(Text[i], Delimiters)) ++i;
  }
  return 0;
}

rtl::String ExtractWordWithPosition(rtl::Integer N, const rtl::String& Text, const rtl::TSysCharSet& Delimiters,
                                    rtl::Integer& Position) {
  Position = WordStartPosition(N, Text, Delimiters);
  if (Position == 0) return {};
  const size_t start = static_cast<size_t>(Position) - 1;
  size_t end = start;
  while (end < Text.size() && !rtl::CharInSet(Text[end], Delimiters)) ++end;
  return Text.substr(start, end - start);
}

rtl::String ExtractWordByNumber(rtl::Integer N, const rtl::String& Text, const rtl::TSysCharSet& Delimiters) {
  rtl::Integer position = 0;
  return ExtractWordWithPosition(N, Text, Delimiters, position);
}

// ---- node ----

void TDBGridMultiTitleNodeVd::CreateText(const rtl::String& AText, rtl::Integer AHeight, rtl::Integer AWidth) {
  SetText(AText);
  Height = AHeight;
  Width = AWidth;
}

TDBGridMultiTitleNodeVd* TDBGridMultiTitleNodeVd::NextSibling() const {
  TDBGridMultiTitleNodeVd* parent = Parent();
  if (parent == nullptr) return nullptr;
  const rtl::Integer position = parent->PositionOf(this);
  return position + 1 < parent->Count() ? parent->GetItem(position + 1) : parent->FirstChild();
}

// ---- tree ----

void TDBGridMultiTitleTreeListVd::Construct() {
  TTreeListVd::Construct();
  Root()->NodeType = gmtnRootVd;
}

TDBGridMultiTitleNodeVd* TDBGridMultiTitleTreeListVd::CreateChild(const rtl::String& Text, rtl::Integer Height,
                                                                  rtl::Integer Width) {
  auto* node = static_cast<TDBGridMultiTitleNodeVd*>(NewNode(u"", nullptr));
  node->CreateText(Text, Height, Width);
  return node;
}

TDBGridMultiTitleNodeVd* TDBGridMultiTitleTreeListVd::AddChild(TDBGridMultiTitleNodeVd* Node, const rtl::String& Text,
                                                               rtl::Integer Height, rtl::Integer Width,
                                                               TNodeAttachModeVd Mode) {
  // Held until it hangs in the tree, which then frees it; a refused attach frees it here.
  rtl::Owned<TDBGridMultiTitleNodeVd> node{CreateChild(Text, Height, Width)};
  AttachNode(node.get(), Node, true, Mode);
  if (node->Parent() == nullptr) return nullptr;
  return node.release();
}

TDBGridMultiTitleNodeVd* TDBGridMultiTitleTreeListVd::Add(TDBGridMultiTitleNodeVd* Sibling, const rtl::String& Text,
                                                          rtl::Integer Height, rtl::Integer Width) {
  return AddChild(Sibling, Text, Height, Width, naAddAfterVd);
}

TDBGridMultiTitleNodeVd* TDBGridMultiTitleTreeListVd::Union(TDBGridMultiTitleNodeVd* AFrom,
                                                            TDBGridMultiTitleNodeVd* ATo, const rtl::String& AText,
                                                            rtl::Integer AHeight) {
  TDBGridMultiTitleNodeVd* parent = AFrom->Parent();
  // The root has no level to share.
  if (parent == nullptr || (AFrom != ATo && parent->PositionOf(ATo) < 0))
    throw rtl::Exception(kMultiTitleAToNotInLevel);
  TDBGridMultiTitleNodeVd* node = Add(ATo, AText, AHeight, 0);
  node->VLineWidth = ATo->VLineWidth;
  // Taken before the first move, which re-indexes the siblings behind it.
  std::vector<TDBGridMultiTitleNodeVd*> members;
  const rtl::Integer last = parent->PositionOf(ATo);
  for (rtl::Integer i = parent->PositionOf(AFrom); i <= last; ++i) members.push_back(parent->GetItem(i));
  rtl::Integer width = 0;
  for (TDBGridMultiTitleNodeVd* member : members) {
    MoveTo(member, node, naAddChildVd, true);
    member->Height -= AHeight;
    width += member->Width + node->VLineWidth;
  }
  // The lines between the members belong to it, the one at its right edge does not.
  node->Width = node->VLineWidth > 0 ? width - node->VLineWidth : width;
  return node;
}

void TDBGridMultiTitleTreeListVd::CreateFieldTree(TCustomDBGridVd* Grid) {
  Clear();
  std::vector<TLeafFieldVd>& leaves = Grid->LeafFieldArr();
  const bool colLines = Grid->Options().Contains(dgColLines);
  const bool vertLines = Grid->TitleParams()->VertLines();
  const rtl::Integer titleHeight = Grid->RowCount() > 0 ? Grid->RowHeights(0) : 0;
  TDBGridColumnsVd* columns = Grid->Columns();
  const auto count = static_cast<rtl::Integer>(std::min<size_t>(leaves.size(), columns->Count()));
  for (rtl::Integer i = 0; i < count; ++i) {
    TColumnVd* column = columns->Columns(i);
    rtl::Integer width = column->Visible() ? column->FullWidth() : (colLines ? -1 : 0);
    TDBGridMultiTitleNodeVd* leaf = AddChild(Root(), column->Title()->Caption(), titleHeight, width, naAddChildVd);
    leaf->Column = column;
    leaf->NodeType = gmtnColumnTitleVd;
    if (column->Title()->SortMarker() != smNoneVd) leaf->WIndent = kMultiTitleSortMarkerIndent;
    const rtl::Integer filterButton = column->Title()->GetFilterButtonAreaWidth();
    if (filterButton > 0 && Grid->STFilter()->FilterButtonDrawTime() == fbdtAlwaysVd) leaf->WIndent += filterButton;
    // Width + VLineWidth is what the leaf covers, so a hidden column covers nothing.
    if (vertLines) {
      leaf->VLineWidth = 1;
      if (!colLines) --width;
    } else {
      leaf->VLineWidth = 0;
      if (colLines) ++width;
    }
    leaf->Width = width;
    leaves[static_cast<size_t>(i)].Leaf = leaf;
  }

  // Each pass makes one super-title: over the leftmost leaf still holding a "|" and the leaves
  // after it that begin with the same word on its level. A leaf is thus split down to its last
  // part before the next column's first part is joined.
  auto textOf = [&](rtl::Integer Index) -> const rtl::String& {
    return leaves[static_cast<size_t>(Index)].Leaf->Text();
  };
  auto levelOf = [&](rtl::Integer Index) { return leaves[static_cast<size_t>(Index)].Leaf->Level(); };
  // Every leaf drops its own first word with the delimiters after it: A|Y beside A||X keeps
  // its Y, which cutting at the first leaf's second word would take away.
  auto dropFirstWord = [&](rtl::Integer Index) {
    TDBGridMultiTitleNodeVd* leaf = leaves[static_cast<size_t>(Index)].Leaf;
    const rtl::Integer second = WordStartPosition(2, leaf->Text(), kMultiTitleDelimiters);
    leaf->SetText(second == 0 ? rtl::String() : leaf->Text().substr(static_cast<size_t>(second) - 1));
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (rtl::Integer i = 0; i < count && !changed; ++i) {
      if (WordStartPosition(2, textOf(i), kMultiTitleDelimiters) == 0) continue;
      const rtl::String word = ExtractWordByNumber(1, textOf(i), kMultiTitleDelimiters);
      const rtl::Integer level = levelOf(i);
      rtl::Integer j = i;
      while (j + 1 < count && levelOf(j + 1) == level &&
             ExtractWordByNumber(1, textOf(j + 1), kMultiTitleDelimiters) == word)
        dropFirstWord(j++);
      dropFirstWord(j);
      Union(leaves[static_cast<size_t>(i)].Leaf, leaves[static_cast<size_t>(j)].Leaf, word,
            kMultiTitleSuperTitleHeight);
      changed = true;
    }
  }
  // A leaf shows the last part of its caption, without the bars around it (|X shows X).
  for (rtl::Integer i = 0; i < count; ++i) {
    TDBGridMultiTitleNodeVd* leaf = leaves[static_cast<size_t>(i)].Leaf;
    const rtl::String& text = leaf->Text();
    if (std::any_of(text.begin(), text.end(), [](rtl::Char c) { return rtl::CharInSet(c, kMultiTitleDelimiters); }))
      leaf->SetText(ExtractWordByNumber(1, text, kMultiTitleDelimiters));
  }
}

}  // namespace vd
