#pragma once
// The axis grid's link to its data source: the field map (which dataset field each data
// position shows), the dataset's notifications turned into calls of the grid, the bookmark
// and state last seen, whether the current record was modified through the grid, and the
// grid's steps over the data.

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/passkey.h"

namespace vd {

// A program's handler may close or free the grid's dataset from any event the grid fires:
// a paint, a key, a click, an edit, a search, a footer's sums, an export, a grouping change.
// The grid's work is done in steps (a message to the grid, or a walk the program asks for),
// and every handler the grid calls is called through the steps: once it returns, a step
// whose data went while it ran ends there, before it reads a record, a column or a group
// node that went with the data. What a step ends with is its own: a paint draws the grid
// again as it now stands, a key or a click is simply over, an export or a search raises
// the clear error it always gave. The enclosing steps end with it, so none of them reads
// on after a nested step (a paint during a key) lost the data; the outermost ends quietly.
//
// The data link bumps a generation whenever the link's dataset goes or comes (a close, a
// free, another dataset), and adds the dataset's own count of closes, which a close while
// the dataset's controls are disabled (a walk's) leaves unsaid to the link: a step compares
// the stamp with the one it began with.
//
// The grid's own structures that a close frees (its default columns) may be held by the
// walk that called the handler; while a step runs, their freeing waits for the outermost
// step to end. What a walk began on the dataset (a record read, a change of structure) is
// not ended on a dataset that a handler freed.
//
// The rule for a new event: call the program's handler through CallHandler of the grid (or
// the steps' Check right after it), and begin a step (Run) in any entry point that reaches
// the grid's data other than through a message to the grid.

// Thrown by a check that finds the step's data gone; only a step catches it.
struct TDataStepLostVd {};

class TDataStepsVd {
 public:
  // Stamp adds what the link does not hear of to its generation (the dataset's closes).
  explicit TDataStepsVd(std::function<std::uint64_t()> Stamp = nullptr) : FStamp(std::move(Stamp)) {}
  TDataStepsVd(const TDataStepsVd&) = delete;
  TDataStepsVd& operator=(const TDataStepsVd&) = delete;
  ~TDataStepsVd() { RunDeferred(); }

  // The link's dataset went or another came.
  void DataGone() { ++FGeneration; }
  [[nodiscard]] std::uint64_t Stamp() const { return (FStamp ? FStamp() : 0) + (std::uint64_t{FGeneration} << 32); }
  [[nodiscard]] bool InStep() const { return FDepth > 0; }
  // The innermost step's data went since it began.
  [[nodiscard]] bool Lost() const { return FDepth > 0 && Stamp() != FBaseline; }
  // The data went since the outermost step began: a walk of any step under way may hold
  // what went with it.
  [[nodiscard]] bool DataWentInSteps() const { return FDepth > 0 && Stamp() != FOutermostBaseline; }
  // After a program's handler: the step ends here when its data went.
  void Check() const {
    if (Lost()) throw TDataStepLostVd{};
  }

  // Frees what Free frees once no step runs: at once outside any step.
  void FreeAfterSteps(std::function<void()> Free) {
    if (FDepth == 0) return Free();
    FDeferred.push_back(std::move(Free));
  }

  // Runs Body as a step. True when it ran to its end; false when it ended because its data
  // went, after OnLost (which runs as a fresh step over the grid as it now stands, once). An
  // error raised on the way once the data went is the loss showing (a closed dataset's,
  // an index past the columns that went): it ends the step in the same way and reaches
  // nobody. A nested step that lost its data ends the enclosing steps too.
  template <class F, class L>
  bool Run(F&& Body, L&& OnLost) {
    {
      TStep step(*this);
      try {
        Body();
        return true;
      } catch (const TDataStepLostVd&) {
      } catch (const rtl::Exception&) {
        if (!Lost()) throw;
      }
    }
    // OnLost may lose the data again (a handler that frees it during the redraw): it ends
    // there in the same way, and is not run once more, so no step loops on a handler that
    // takes the data at every turn.
    {
      TStep again(*this);
      try {
        OnLost();
      } catch (const TDataStepLostVd&) {
      } catch (const rtl::Exception&) {
        if (!Lost()) throw;
      }
    }
    if (FDepth > 0) throw TDataStepLostVd{};
    return false;
  }
  template <class F>
  bool Run(F&& Body) {
    return Run(std::forward<F>(Body), [] {});
  }

 private:
  // A step's span: the baseline it compares with, and the deferred frees run when the
  // outermost ends.
  class TStep {
   public:
    explicit TStep(TDataStepsVd& Steps) : S(Steps), FOuterBaseline(Steps.FBaseline) {
      S.FBaseline = S.Stamp();
      if (S.FDepth++ == 0) S.FOutermostBaseline = S.FBaseline;
    }
    TStep(const TStep&) = delete;
    TStep& operator=(const TStep&) = delete;
    ~TStep() {
      S.FBaseline = FOuterBaseline;
      if (--S.FDepth == 0) S.RunDeferred();
    }

   private:
    TDataStepsVd& S;
    std::uint64_t FOuterBaseline;
  };

  void RunDeferred() noexcept {
    // A free may defer nothing further: no step runs now.
    std::vector<std::function<void()>> deferred;
    deferred.swap(FDeferred);
    for (auto& free : deferred) free();
  }

  std::function<std::uint64_t()> FStamp;
  std::uint32_t FGeneration = 0;
  std::uint64_t FBaseline = 0;
  std::uint64_t FOutermostBaseline = 0;
  int FDepth = 0;
  std::vector<std::function<void()>> FDeferred;
};

// A program's handler called by a part of a grid that may stand without one (a column, a
// group level): checked as the grid's own calls are, where there is a grid.
template <class TGrid, class E, class... A>
void CallGridHandler(TGrid* Grid, const E& Handler, A&&... Args) {
  if (!Handler) return;
  Handler(std::forward<A>(Args)...);
  if (Grid != nullptr) Grid->DataSteps().Check();
}

class TCustomDBAxisGridVd;

class TAxisGridDataLinkVd : public db::TDataLink {
  RTL_CLASS(TAxisGridDataLinkVd, db::TDataLink)
 public:
  // Positions the map holds at most.
  static constexpr rtl::Integer kMaxMapSize = 0x0FFFFFFF;

  // A control: while the dataset's controls are disabled it hears nothing, so a walk over
  // the records (a search, a width fitting) does not scroll and repaint it at every record.
  explicit TAxisGridDataLinkVd(TCustomDBAxisGridVd* AGrid) : FGrid(AGrid) { SetVisualControl(true); }
  void Destroy() override;

  // Raises EInvalidGridOperationVd once the map is full; a name that matches no field
  // maps to -1 with SparseMap, else raises the dataset's field-not-found error.
  bool AddMapping(const rtl::String& FieldName);
  // Maps position I of a sparse map, one already mapped, to the field of that name now, as
  // AddMapping would have; other positions are left alone.
  void RemapField(rtl::Integer I, const rtl::String& FieldName);
  void ClearMapping();
  db::TField* Fields(rtl::Integer I) const { return GetFields(I); }
  db::TField* GetFields(rtl::Integer I) const;
  rtl::Integer GetMappedFieldIndex(rtl::Integer I) const;
  bool IsFieldMapped(db::TField* Field) const;
  bool DefaultFields() const;
  rtl::Integer FieldCount() const { return FFieldCount; }
  TCustomDBAxisGridVd* Grid() const { return FGrid; }
  bool SparseMap() const { return FSparseMap; }
  void SetSparseMap(bool Value) { FSparseMap = Value; }
  bool InUpdateData() const { return FInUpdateData; }
  void SetInUpdateData(bool Value) { FInUpdateData = Value; }
  // The grid's own record of a modification; the framework's Modified query is another.
  void Modified() { FModified = true; }
  bool IsModified() const { return FModified; }
  // Reloads the modified record into the editor, or cancels the grid's editing.
  void Reset();
  const db::TBookmark& LastBookmark() const { return FLastBookmark; }
  // The grid asks for the layout the dataset would, when what it allows changes.
  void GridLayoutChanged(rtl::Passkey<TCustomDBAxisGridVd>) { LayoutChanged(); }
  db::TDataSetState LastDataSetState() const { return FLastDataSetState; }
  // The grid's steps over the data this link shows.
  [[nodiscard]] TDataStepsVd& Steps() { return FSteps; }
  // Repaints what a change of the current record as a whole (no field named) makes look
  // different, where the grid's rows tell it; false leaves the whole grid to repaint, as any
  // row may show the record.
  virtual bool InvalidateCurrentRecord() { return false; }

 protected:
  void ActiveChanged() override;
  void CheckBrowseMode() override;
  void DataSetChanged() override;
  void DataSetScrolled(rtl::Integer Distance) override;
  void EditingChanged() override;
  void FocusControl(db::TField** Field) override;
  void LayoutChanged() override;
  void RecordChanged(db::TField* Field) override;
  void UpdateData() override;

  rtl::Integer FFieldCount = 0;
  std::vector<rtl::Integer> FFieldMap;
  rtl::Integer FFieldMapSize = 0;

 private:
  void RememberBookmark();

  TCustomDBAxisGridVd* FGrid;
  bool FInUpdateData = false;
  bool FSparseMap = false;
  bool FModified = false;
  db::TBookmark FLastBookmark;
  db::TDataSetState FLastDataSetState = db::dsInactive;
  TDataStepsVd FSteps{[this] { return std::uint64_t{DataSet() != nullptr ? DataSet()->CloseCount() : 0u}; }};
};

}  // namespace vd
