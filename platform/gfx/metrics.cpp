/*
 * Keeps the system metrics and the double-click time in process-wide storage that is built when
 * first asked for. Readers and writers go through Table() or DoubleClickTime(), so neither can
 * meet an unfilled table. Each value is its own atomic: threads may read while another one sets,
 * but a reset is not a single step to them. ResetSystemMetrics runs the same Fill as the first
 * use, which undoes whatever SetSystemMetric changed.
 */
#include "platform/gfx/metrics.h"

#include <array>
#include <atomic>

namespace gfx {

namespace {

struct TMetric {
  int Index;
  int Value;
};

// Fixed values, so layouts come out the same on every machine.
constexpr TMetric kDefaults[] = {
    {SM_CXSCREEN, 1920},
    {SM_CYSCREEN, 1080},
    {SM_CXVSCROLL, 17},
    {SM_CYHSCROLL, 17},
    {SM_CYCAPTION, 19},
    {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},
    {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},
    {SM_CYVTHUMB, 17},
    {SM_CXHTHUMB, 17},
    {SM_CXICON, 32},
    {SM_CYICON, 32},
    {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},
    {SM_CYMENU, 19},
    {SM_CXFULLSCREEN, 1920},
    {SM_CYFULLSCREEN, 1041},
    {SM_MOUSEPRESENT, 1},
    {SM_CYVSCROLL, 17},
    {SM_CXHSCROLL, 17},
    {SM_SWAPBUTTON, 0},
    {SM_CXMIN, 112},
    {SM_CYMIN, 27},
    {SM_CXSIZE, 18},
    {SM_CYSIZE, 18},
    {SM_CXFRAME, 4},
    {SM_CYFRAME, 4},
    {SM_CXMINTRACK, 112},
    {SM_CYMINTRACK, 27},
    {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},
    {SM_CXICONSPACING, 75},
    {SM_CYICONSPACING, 75},
    {SM_MENUDROPALIGNMENT, 0},
    {SM_CMOUSEBUTTONS, 3},
    {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},
    {SM_CXSMICON, 16},
    {SM_CYSMICON, 16},
    {SM_CYSMCAPTION, 20},
    {SM_CXSMSIZE, 19},
    {SM_CYSMSIZE, 19},
    {SM_CXMENUSIZE, 19},
    {SM_CYMENUSIZE, 19},
    {SM_CXMAXTRACK, 1932},
    {SM_CYMAXTRACK, 1092},
    {SM_CXMAXIMIZED, 1928},
    {SM_CYMAXIMIZED, 1049},
    {SM_CXDRAG, 4},
    {SM_CYDRAG, 4},
    {SM_CXMENUCHECK, 13},
    {SM_CYMENUCHECK, 13},
    {SM_MOUSEWHEELPRESENT, 1},
    {SM_XVIRTUALSCREEN, 0},
    {SM_YVIRTUALSCREEN, 0},
    {SM_CXVIRTUALSCREEN, 1920},
    {SM_CYVIRTUALSCREEN, 1080},
    {SM_CMONITORS, 1},
    {SM_CXFOCUSBORDER, 1},
    {SM_CYFOCUSBORDER, 1},
};

constexpr unsigned kDefaultDoubleClickTime = 500;

using TTable = std::array<std::atomic<int>, SM_CMETRICS>;

// Zeroing comes first so that an index without an entry in kDefaults reads 0, also after somebody
// had set it.
void Fill(TTable& t) {
  for (auto& v : t) v.store(0);
  for (const TMetric& m : kDefaults) t[m.Index].store(m.Value);
}

// The language runs a local static's initializer once, even when several threads arrive together.
// The table must be declared before the flag, whose initializer fills it.
TTable& Table() {
  static TTable table;
  static const bool filled = (Fill(table), true);
  (void)filled;
  return table;
}

std::atomic<unsigned>& DoubleClickTime() {
  static std::atomic<unsigned> time{kDefaultDoubleClickTime};
  return time;
}

}  // namespace

int GetSystemMetrics(int Index) {
  // Valid indices run from 0 to 96; 97, which is SM_CMETRICS itself, already answers 0.
  if (Index < 0 || Index >= SM_CMETRICS) return 0;
  return Table()[Index].load();
}

void SetSystemMetric(int Index, int Value) {
  if (Index < 0 || Index >= SM_CMETRICS) return;
  Table()[Index].store(Value);
}

void ResetSystemMetrics() {
  Fill(Table());
  DoubleClickTime().store(kDefaultDoubleClickTime);
}

unsigned GetDoubleClickTime() { return DoubleClickTime().load(); }

// The answer is true for every argument.
bool SetDoubleClickTime(unsigned Milliseconds) {
  // As the classic call does, zero restores the default.
  DoubleClickTime().store(Milliseconds == 0 ? kDefaultDoubleClickTime : Milliseconds);
  return true;
}

}  // namespace gfx
