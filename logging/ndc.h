#pragma once
// The nested diagnostic context: one stack of texts per thread, kept in a process-wide
// store under one lock. Every operation works on the calling thread's stack.

#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"

namespace logging {

using rtl::Integer;
using rtl::String;

class TLogNDC {
 public:
  TLogNDC() = delete;

  // Adds Context at the newest end, creating the thread's stack on first use.
  static void Push(const String& Context);
  // The text Peek gives, then drops the newest entry.
  static String Pop();
  // Every entry from oldest to newest joined by "|"; '' without a stack.
  static String Peek();
  static void Clear();
  // 0 without a stack.
  static Integer GetDepth();
  // Drops entries from the newest end until at most MaxDepth remain.
  static void SetMaxDepth(Integer MaxDepth);
  // Copies the thread's entries, oldest first, into Context (emptied first).
  static void CloneStack(rtl::TStrings* Context);
  // Makes the thread's stack a copy of Context; a null Context does nothing.
  static void Inherit(rtl::TStrings* Context);
  // Frees the thread's stack.
  static void Remove();
};

// The lock and the store: created by the framework's initialization, freed at its end.
void InitializeNDC();
void FinalizeNDC();

}  // namespace logging
