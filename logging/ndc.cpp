/*
 * Keeps a stack of context strings for each thread and joins them into one text. The calls work on
 * the calling thread's own stack under the single store lock; contexts reach another thread when
 * one calls CloneStack and the other hands that list to Inherit. Without a store, before
 * InitializeNDC or after FinalizeNDC, they do nothing or return empty results. A stack stays in
 * the map until Remove or finalization.
 */
#include "logging/ndc.h"

#include <map>
#include <vector>

#include "platform/sys/process.h"
#include "platform/sys/sync.h"

namespace logging {

namespace {

using TContextStack = std::vector<String>;

// One stack per thread, keyed by the thread id; the lock guards the whole store.
struct TNDCStore {
  sys::TCriticalSection Lock;
  std::map<rtl::Cardinal, TContextStack> Stacks;
};

TNDCStore* NdcStore = nullptr;

// The calling thread's stack, or null when it has none (or the store is gone).
TContextStack* FindStack() {
  // Callers have checked NdcStore and hold its lock; the returned pointer is good only while they
  // do.
  auto It = NdcStore->Stacks.find(sys::GetCurrentThreadId());
  return It != NdcStore->Stacks.end() ? &It->second : nullptr;
}

String Joined(const TContextStack* Stack) {
  String Result;
  if (Stack == nullptr) return Result;
  for (size_t I = 0; I < Stack->size(); ++I) {
    if (I > 0) Result += u'|';
    Result += (*Stack)[I];
  }
  return Result;
}

}  // namespace

void TLogNDC::Push(const String& Context) {
  if (NdcStore == nullptr) return;
  sys::TLockGuard Guard(NdcStore->Lock);
  NdcStore->Stacks[sys::GetCurrentThreadId()].push_back(Context);
}

String TLogNDC::Pop() {
  if (NdcStore == nullptr) return String();
  sys::TLockGuard Guard(NdcStore->Lock);
  TContextStack* Stack = FindStack();
  // Joined before the pop: with "a" and "b" stacked, the result is "a|b" and "a" remains.
  String Result = Joined(Stack);
  if (Stack != nullptr && !Stack->empty()) Stack->pop_back();
  return Result;
}

String TLogNDC::Peek() {
  if (NdcStore == nullptr) return String();
  sys::TLockGuard Guard(NdcStore->Lock);
  return Joined(FindStack());
}

void TLogNDC::Clear() {
  if (NdcStore == nullptr) return;
  sys::TLockGuard Guard(NdcStore->Lock);
  // The emptied stack stays in the map; Remove drops the entry itself.
  if (TContextStack* Stack = FindStack()) Stack->clear();
}

Integer TLogNDC::GetDepth() {
  if (NdcStore == nullptr) return 0;
  sys::TLockGuard Guard(NdcStore->Lock);
  const TContextStack* Stack = FindStack();
  return Stack != nullptr ? static_cast<Integer>(Stack->size()) : 0;
}

void TLogNDC::SetMaxDepth(Integer MaxDepth) {
  if (NdcStore == nullptr) return;
  sys::TLockGuard Guard(NdcStore->Lock);
  TContextStack* Stack = FindStack();
  if (Stack == nullptr) return;
  const size_t Keep = MaxDepth > 0 ? static_cast<size_t>(MaxDepth) : 0;
  // Cuts from the newest end: depth 5 with MaxDepth 2 keeps the two oldest. Zero or a negative
  // value empties the stack, and later pushes are not limited.
  if (Stack->size() > Keep) Stack->resize(Keep);
}

void TLogNDC::CloneStack(rtl::TStrings* Context) {
  if (Context == nullptr || NdcStore == nullptr) return;
  sys::TLockGuard Guard(NdcStore->Lock);
  // Emptied even when the thread has no stack, so no stale lines remain.
  Context->Clear();
  if (const TContextStack* Stack = FindStack())
    for (const String& Entry : *Stack) Context->Add(Entry);
}

void TLogNDC::Inherit(rtl::TStrings* Context) {
  if (Context == nullptr || NdcStore == nullptr) return;
  sys::TLockGuard Guard(NdcStore->Lock);
  TContextStack& Stack = NdcStore->Stacks[sys::GetCurrentThreadId()];
  Stack.clear();
  for (Integer I = 0; I < Context->Count(); ++I) Stack.push_back(Context->Strings(I));
}

void TLogNDC::Remove() {
  if (NdcStore == nullptr) return;
  sys::TLockGuard Guard(NdcStore->Lock);
  NdcStore->Stacks.erase(sys::GetCurrentThreadId());
}

void InitializeNDC() {
  if (NdcStore == nullptr) NdcStore = new TNDCStore;
}

void FinalizeNDC() {
  // The lock is freed with the store, so no thread may still be inside these calls.
  delete NdcStore;
  NdcStore = nullptr;
}

}  // namespace logging
