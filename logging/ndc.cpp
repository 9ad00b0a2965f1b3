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

TNDCStore* Store = nullptr;

// The calling thread's stack, or null when it has none (or the store is gone).
TContextStack* FindStack() {
  auto It = Store->Stacks.find(sys::GetCurrentThreadId());
  return It != Store->Stacks.end() ? &It->second : nullptr;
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
  if (Store == nullptr) return;
  sys::TLockGuard Guard(Store->Lock);
  Store->Stacks[sys::GetCurrentThreadId()].push_back(Context);
}

String TLogNDC::Pop() {
  if (Store == nullptr) return String();
  sys::TLockGuard Guard(Store->Lock);
  TContextStack* Stack = FindStack();
  String Result = Joined(Stack);
  if (Stack != nullptr && !Stack->empty()) Stack->pop_back();
  return Result;
}

String TLogNDC::Peek() {
  if (Store == nullptr) return String();
  sys::TLockGuard Guard(Store->Lock);
  return Joined(FindStack());
}

void TLogNDC::Clear() {
  if (Store == nullptr) return;
  sys::TLockGuard Guard(Store->Lock);
  if (TContextStack* Stack = FindStack()) Stack->clear();
}

Integer TLogNDC::GetDepth() {
  if (Store == nullptr) return 0;
  sys::TLockGuard Guard(Store->Lock);
  const TContextStack* Stack = FindStack();
  return Stack != nullptr ? static_cast<Integer>(Stack->size()) : 0;
}

void TLogNDC::SetMaxDepth(Integer MaxDepth) {
  if (Store == nullptr) return;
  sys::TLockGuard Guard(Store->Lock);
  TContextStack* Stack = FindStack();
  if (Stack == nullptr) return;
  const size_t Keep = MaxDepth > 0 ? static_cast<size_t>(MaxDepth) : 0;
  if (Stack->size() > Keep) Stack->resize(Keep);
}

void TLogNDC::CloneStack(rtl::TStrings* Context) {
  if (Context == nullptr || Store == nullptr) return;
  sys::TLockGuard Guard(Store->Lock);
  Context->Clear();
  if (const TContextStack* Stack = FindStack())
    for (const String& Entry : *Stack) Context->Add(Entry);
}

void TLogNDC::Inherit(rtl::TStrings* Context) {
  if (Context == nullptr || Store == nullptr) return;
  sys::TLockGuard Guard(Store->Lock);
  TContextStack& Stack = Store->Stacks[sys::GetCurrentThreadId()];
  Stack.clear();
  for (Integer I = 0; I < Context->Count(); ++I) Stack.push_back(Context->Strings(I));
}

void TLogNDC::Remove() {
  if (Store == nullptr) return;
  sys::TLockGuard Guard(Store->Lock);
  Store->Stacks.erase(sys::GetCurrentThreadId());
}

void InitializeNDC() {
  if (Store == nullptr) Store = new TNDCStore;
}

void FinalizeNDC() {
  delete Store;
  Store = nullptr;
}

}  // namespace logging
