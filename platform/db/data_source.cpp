// TDataSource: passes the dataset's events on to its links and keeps their states.

#include "platform/db/data_source.h"

#include <algorithm>

#include "platform/db/db_errors.h"

namespace db {

void TDataSource::Destroy() {
  // RemoveDataLink takes the link off the list before telling it, so the loop advances even when a
  // handler raises.
  while (!FDataLinks.empty()) {
    TDataLink* link = FDataLinks.back();
    // Links are told their source is gone; what their handlers raise cannot escape here.
    try {
      RemoveDataLink(link);
    } catch (...) {
    }
  }
  try {
    SetDataSet(nullptr);
  } catch (...) {
    FDataSet = nullptr;
  }
  rtl::TComponent::Destroy();
}

void TDataSource::SetDataSet(TDataSet* ADataSet) {
  if (ADataSet == FDataSet) return;
  // Checked before anything is changed, so a refused dataset leaves the old connection intact.
  if (IsLinkedTo(ADataSet)) DatabaseError(SCircularDataLink, this);
  if (FDataSet != nullptr) {
    FDataSet->RemoveFreeNotification(this);
    FDataSet->RemoveDataSource(this);
  }
  FDataSet = ADataSet;
  if (FDataSet != nullptr) {
    // Asks the dataset to announce its destruction, which arrives in Notification and clears
    // FDataSet before it can dangle.
    FDataSet->FreeNotification(this);
    FDataSet->AddDataSource(this);
  }
  UpdateState();
}

bool TDataSource::IsLinkedTo(TDataSet* ADataSet) const {
  if (ADataSet == nullptr) return false;
  // ADataSet depends on this source when a chain of master sources from it reaches here.
  const TDataSource* source = ADataSet->DataSource();
  // The limit ends the walk when the master sources form a loop that does not include this one.
  for (int hops = 0; source != nullptr && hops < 1000; ++hops) {
    if (source == this) return true;
    TDataSet* dataset = source->DataSet();
    if (dataset == nullptr) return false;
    source = dataset->DataSource();
  }
  return false;
}

void TDataSource::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateState();
}

void TDataSource::Edit() {
  if (FAutoEdit && FState == dsBrowse && FDataSet != nullptr) FDataSet->Edit();
}

void TDataSource::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FDataSet) {
    FDataSet->RemoveDataSource(this);
    FDataSet = nullptr;
    UpdateState();
  }
}

// The dataset's buffers are adjusted before the link's UpdateState, which may place its window
// over them and call ActiveChanged.
void TDataSource::AddDataLink(TDataLink* Link) {
  FDataLinks.push_back(Link);
  Link->FDataSource = this;
  if (FDataSet != nullptr) FDataSet->UpdateBufferCount();
  Link->UpdateState();
}

// The reverse of AddDataLink. The link is already without a source when UpdateState runs, so it
// goes inactive and stops editing.
void TDataSource::RemoveDataLink(TDataLink* Link) {
  Link->FDataSource = nullptr;
  FDataLinks.erase(std::remove(FDataLinks.begin(), FDataLinks.end(), Link), FDataLinks.end());
  Link->UpdateState();
  if (FDataSet != nullptr) FDataSet->UpdateBufferCount();
}

// A disabled source reports dsInactive whatever the dataset's state, which makes its links
// inactive as well.
void TDataSource::UpdateState() { SetState(FEnabled && FDataSet != nullptr ? FDataSet->State() : dsInactive); }

void TDataSource::SetState(TDataSetState Value) {
  if (Value == FState) return;
  // Stored before the links are told, because each reads State() back from this source.
  FState = Value;
  NotifyDataLinks(deUpdateState, 0);
  if (FOnStateChange) FOnStateChange(this);
}

void TDataSource::NotifyLinkTypes(TDataEvent Event, std::intptr_t Info, bool LinkType) {
  // Newest first; a link may leave while it hears the event.
  for (std::size_t i = FDataLinks.size(); i-- > 0;) {
    // Handlers may have removed several links, leaving i past the end; the walk goes on down until
    // it is in range again.
    if (i >= FDataLinks.size()) continue;
    TDataLink* link = FDataLinks[i];
    if (link->FVisualControl == LinkType) link->DataEvent(Event, Info);
  }
}

// Links of visual controls hear each event before the others.
void TDataSource::NotifyDataLinks(TDataEvent Event, std::intptr_t Info) {
  NotifyLinkTypes(Event, Info, true);
  NotifyLinkTypes(Event, Info, false);
}

void TDataSource::DataEvent(TDataEvent Event, std::intptr_t Info, bool NonVisualOnly) {
  if (Event == deUpdateState) {
    const TDataSetState state = FEnabled && FDataSet != nullptr ? FDataSet->State() : dsInactive;
    if (NonVisualOnly) {
      // The visual links catch up when the controls are enabled again: their
      // deUpdateState comes then, and each link compares with its own state.
      const bool changed = state != FState;
      // Set directly, since SetState would also notify the visual links.
      FState = state;
      NotifyLinkTypes(deUpdateState, 0, false);
      if (changed && FOnStateChange) FOnStateChange(this);
      return;
    }
    if (state != FState) {
      SetState(state);
    } else {
      // Sent although FState is unchanged: visual links may have missed a change while controls
      // were disabled. Links already up to date do nothing, as their setters return when the value
      // is the same.
      NotifyDataLinks(deUpdateState, 0);
    }
    return;
  }
  // An inactive source passes on state updates only, which were handled above.
  if (FState == dsInactive) return;
  if (NonVisualOnly) {
    NotifyLinkTypes(Event, Info, false);
    return;
  }
  // The links go first, so OnDataChange and OnUpdateData run after the controls have reacted.
  NotifyDataLinks(Event, Info);
  switch (Event) {
    case deFieldChange:
      // Info carries the changed field here; the events below pass nullptr, meaning no single
      // field.
      if (FOnDataChange) FOnDataChange(this, reinterpret_cast<TField*>(Info));
      break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
      if (FOnDataChange) FOnDataChange(this, nullptr);
      break;
    case deUpdateRecord:
      if (FOnUpdateData) FOnUpdateData(this);
      break;
    default:
      break;
  }
}

}  // namespace db
