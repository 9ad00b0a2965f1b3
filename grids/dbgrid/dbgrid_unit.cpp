#include "grids/dbgrid/dbgrid_unit.h"

namespace vd {

namespace {

TDBGridVdStyle* g_defaultStyle = nullptr;
TDBGridVdCenter* g_defaultCenter = nullptr;

}  // namespace

TFindDialogProcVd FindDialogProcVd = nullptr;

TDBGridVdStyle* DefaultDBGridVdStyle() { return g_defaultStyle; }
TDBGridVdCenter* DefaultDBGridVdCenter() { return g_defaultCenter; }
void SetDefaultDBGridVdStyle(TDBGridVdStyle* Value) { g_defaultStyle = Value; }
void SetDefaultDBGridVdCenter(TDBGridVdCenter* Value) { g_defaultCenter = Value; }

void InitDBGridVd() {}

void FinalizeDBGridVd() {}

}  // namespace vd
