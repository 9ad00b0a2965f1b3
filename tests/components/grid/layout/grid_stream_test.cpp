// The cell sizes through component streaming: when they are stored, and that they come
// back as written.

#include <gtest/gtest.h>

#include "components/grid/grid.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/streams.h"

namespace {

using namespace vd;

// Sends grids and their settings objects through component streaming and checks which values get
// stored and which come back. The first test hands a recording filer to the grid's
// DefineProperties, so it sees the stored flags without a stream. The others write a component to
// a memory stream, rewind it, read it into a fresh object and compare the two. TStreamGrid makes
// DefineProperties public so that a test can call it directly.
class TStreamGrid : public TCustomGridVd {
 public:
  explicit TStreamGrid(rtl::TComponent* AOwner) : TCustomGridVd(AOwner) {}
  using TCustomGridVd::DefineProperties;
};

// Writes nothing: it remembers which properties were defined and whether each is stored.
class TDefinitionRecorder : public rtl::TFiler {
 public:
  TDefinitionRecorder() : rtl::TFiler(nullptr) {}
  std::vector<std::pair<rtl::String, bool>> Defined;
  // The reader and writer are never called here. HasData is the grid's own verdict, so a property
  // can be on record with false: defined, but not to be stored.
  void DefineProperty(const rtl::String& Name, const rtl::TReaderProc&, const rtl::TWriterProc&, bool HasData) override {
    Defined.emplace_back(Name, HasData);
  }
  void DefineBinaryProperty(const rtl::String&, const rtl::TStreamProc&, const rtl::TStreamProc&, bool) override {}
};

// Ancestor is the grid whose sizes count as inherited; null means there is nothing to compare
// with.
std::vector<std::pair<rtl::String, bool>> Definitions(TStreamGrid* Grid, TStreamGrid* Ancestor) {
  TDefinitionRecorder filer;
  filer.SetAncestor(Ancestor);
  Grid->DefineProperties(&filer);
  return filer.Defined;
}

using TDefs = std::vector<std::pair<rtl::String, bool>>;

TEST(GridStreaming, CellSizesAreStoredOnlyWhenAskedAndWhenTheyDiffer) {
  rtl::Owned<TStreamGrid> grid(rtl::Create<TStreamGrid>(nullptr));
  rtl::Owned<TStreamGrid> ancestor(rtl::Create<TStreamGrid>(nullptr));
  // With saving off the properties are not defined at all, which is not the same as two entries
  // with false.
  EXPECT_EQ(Definitions(grid.get(), nullptr), TDefs{});
  grid->SetSaveCellExtents(true);
  // Without an ancestor both lists are stored, even though no size has been changed yet.
  EXPECT_EQ(Definitions(grid.get(), nullptr), (TDefs{{u"ColWidths", true}, {u"RowHeights", true}}));
  EXPECT_EQ(Definitions(grid.get(), ancestor.get()), (TDefs{{u"ColWidths", false}, {u"RowHeights", false}}));
  // One changed height flips RowHeights alone, so widths and heights are compared separately.
  grid->SetRowHeights(3, 44);
  EXPECT_EQ(Definitions(grid.get(), ancestor.get()), (TDefs{{u"ColWidths", false}, {u"RowHeights", true}}));
  // This changes the ancestor, not the grid: a difference on either side makes the widths stored.
  ancestor->SetContraColCount(1);
  EXPECT_EQ(Definitions(grid.get(), ancestor.get()), (TDefs{{u"ColWidths", true}, {u"RowHeights", true}}));
}

TEST(GridStreaming, DifferingLengthsComeBackAsWritten) {
  rtl::Owned<TStreamGrid> grid(rtl::Create<TStreamGrid>(nullptr));
  grid->SetSaveCellExtents(true);
  grid->SetColWidths(0, 12);
  grid->SetColWidths(4, 77);
  grid->SetRowHeights(5, 33);
  rtl::TMemoryStream stream;
  rtl::WriteComponent(&stream, grid.get());

  rtl::Owned<TStreamGrid> copy(rtl::Create<TStreamGrid>(nullptr));
  // The copy needs the flag before it reads, because with saving off DefineProperties defines
  // neither property.
  copy->SetSaveCellExtents(true);
  // Writing leaves the position at the end of the data, and the read starts from the current
  // position.
  stream.SetPosition(0);
  rtl::ReadComponent(&stream, copy.get());
  // The columns left at their default are compared too, so sizes that came back shifted by one
  // place would show.
  for (rtl::Integer i = 0; i < grid->ColCount(); ++i) EXPECT_EQ(copy->ColWidths(i), grid->ColWidths(i)) << i;
  for (rtl::Integer i = 0; i < grid->RowCount(); ++i) EXPECT_EQ(copy->RowHeights(i), grid->RowHeights(i)) << i;
}

// A grid that publishes its settings objects, as the grids built on it do.
class TPublishedGrid : public TCustomGridVd {
  // BackgroundData is published without a setter, yet its values must come back, so they have to
  // land in the object the copy already has.
  RTL_CLASS(TPublishedGrid, TCustomGridVd)
  RTL_PUBLISHED(TPublishedGrid, TCustomGridVd, RTL_PROP(HorzScrollBar), RTL_PROP_READONLY(BackgroundData),
                RTL_PROP(SelectionDrawParams))
 public:
  explicit TPublishedGrid(rtl::TComponent* AOwner) : TCustomGridVd(AOwner) {}
};

TEST(GridStreaming, SettingsObjectsStreamTheirPublishedValues) {
  rtl::Owned<TPublishedGrid> grid(rtl::Create<TPublishedGrid>(nullptr));
  grid->HorzScrollBar()->SetTracking(false);
  grid->HorzScrollBar()->SetVisible(false);
  grid->BackgroundData()->SetPlacement(ipTileVd);
  grid->BackgroundData()->SetVertMargin(4);
  grid->SelectionDrawParams()->SetDrawFocusFrame(false);
  rtl::TMemoryStream stream;
  rtl::WriteComponent(&stream, grid.get());

  rtl::Owned<TPublishedGrid> copy(rtl::Create<TPublishedGrid>(nullptr));
  stream.SetPosition(0);
  rtl::ReadComponent(&stream, copy.get());
  EXPECT_FALSE(copy->HorzScrollBar()->Tracking());
  // SetVisible(false) on the source is seen here as a mode: the boolean and VisibleMode share one
  // setting.
  EXPECT_EQ(copy->HorzScrollBar()->VisibleMode(), sbNeverShowVd);
  EXPECT_EQ(copy->BackgroundData()->Placement(), ipTileVd);
  EXPECT_EQ(copy->BackgroundData()->VertMargin(), 4);
  // Whether a value was assigned is checked apart from the value itself, as a false that came from
  // a default would look the same.
  EXPECT_TRUE(copy->SelectionDrawParams()->DrawFocusFrameStored());
  EXPECT_FALSE(copy->SelectionDrawParams()->DrawFocusFrame());
}

TEST(GridStreaming, ADrawStyleKeepsAStoredFocusFrameAndItsSelectionStyle) {
  rtl::Owned<TGridDrawStyleVd> style(rtl::Create<TGridDrawStyleVd>(nullptr));
  style->SetDrawFocusFrame(false);
  style->SetSelectionStyle(gsdsClassicVd);
  rtl::TMemoryStream stream;
  rtl::WriteComponent(&stream, style.get());
  rtl::Owned<TGridDrawStyleVd> copy(rtl::Create<TGridDrawStyleVd>(nullptr));
  stream.SetPosition(0);
  rtl::ReadComponent(&stream, copy.get());
  EXPECT_TRUE(copy->DrawFocusFrameStored());
  EXPECT_FALSE(copy->DrawFocusFrame());
  EXPECT_EQ(copy->SelectionStyle(), gsdsClassicVd);
}

}  // namespace
