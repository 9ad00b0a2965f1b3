// The watch a walk holds over its dataset: it hears of the dataset's freeing and closing and
// names the walk in its error.

#include "platform/db/dataset_watch.h"
#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

TEST(DataSetWatchTest, TellsAKeptAClosedAndAFreedDataSetApart) {
  auto* data = rtl::Create<TMemoryDataSet>(nullptr);
  DefinePeople(*data);
  data->SetName(u"People");
  data->Open();
  TDataSetWatch kept(data);
  TDataSetWatch closed(data);
  EXPECT_FALSE(kept.Lost());
  kept.Check(u"Export");
  data->Next();
  EXPECT_FALSE(kept.Lost());

  data->Close();
  EXPECT_TRUE(closed.Lost());
  EXPECT_FALSE(closed.Freed());
  EXPECT_EQ(DatabaseErrorText([&] { closed.Check(u"Export"); }),
            u"People: Export stopped: its dataset was closed while it ran");
  // Opened again, it stays lost: what the walk held of it (its fields, the grid's columns
  // made for them) went with the close.
  data->Open();
  EXPECT_TRUE(closed.Lost());
  EXPECT_TRUE(kept.Lost());

  // A dataset closed when the watch began has nothing to lose until it is freed.
  data->Close();
  TDataSetWatch fromClosed(data);
  EXPECT_FALSE(fromClosed.Lost());

  rtl::Free(data);
  for (TDataSetWatch* watch : {&kept, &closed, &fromClosed}) {
    EXPECT_TRUE(watch->Freed());
    EXPECT_EQ(watch->DataSet(), nullptr);
    EXPECT_EQ(DatabaseErrorText([&] { watch->Check(u"Search"); }), u"Search stopped: its dataset was freed while it ran");
  }
}

// The controls a walk disabled come back however it ends, and not at all from a dataset a
// handler freed (the sanitizers watch that nothing reaches it).
TEST(DataSetWatchTest, DisabledControlsComeBackUnlessTheDataSetWasFreed) {
  auto* data = rtl::Create<TMemoryDataSet>(nullptr);
  DefinePeople(*data);
  data->Open();
  {
    const TControlsDisabled controls(data);
    EXPECT_TRUE(data->ControlsDisabled());
  }
  EXPECT_FALSE(data->ControlsDisabled());
  try {
    const TControlsDisabled controls(data);
    data->Close();
    throw rtl::Exception(u"the walk failed");
  } catch (const rtl::Exception&) {
  }
  EXPECT_FALSE(data->ControlsDisabled());
  {
    const TControlsDisabled controls(data);
    rtl::Free(data);
    EXPECT_TRUE(controls.Watch().Freed());
  }
}

}  // namespace
}  // namespace db::testing
