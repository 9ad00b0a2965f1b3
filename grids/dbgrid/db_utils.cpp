#include "grids/dbgrid/db_utils.h"

#include "grids/axis/dataset_features.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

bool g_dbUtilsStarted = false;

rtl::String PreparedText(const rtl::String& S) { return TextPrepareHookVd != nullptr ? TextPrepareHookVd(S) : S; }

}  // namespace

TTextPosHookVd TextPosHookVd = nullptr;
TTextCompareHookVd TextCompareHookVd = nullptr;
TTextPrepareHookVd TextPrepareHookVd = nullptr;

rtl::Integer DefaultTextPosVd(const rtl::String& SubStr, const rtl::String& S, rtl::Integer Offset) {
  return rtl::Pos(PreparedText(SubStr), PreparedText(S), Offset);
}

rtl::Integer DefaultTextSearchVd(const rtl::String& SubStr, const rtl::String& S, bool IgnoreCase, bool WholeWords,
                                 rtl::Integer StartPos) {
  return FindSubstringVd(PreparedText(SubStr), PreparedText(S), IgnoreCase, WholeWords, StartPos);
}

rtl::Integer DefaultTextCompareVd(const rtl::String& S1, const rtl::String& S2) {
  return rtl::AnsiCompareText(PreparedText(S1), PreparedText(S2));
}

void InitDBUtilsVd() {
  if (g_dbUtilsStarted) return;
  g_dbUtilsStarted = true;
  CreateDataSetFeaturesRegistry();
  TextPosHookVd = &DefaultTextPosVd;
  TextSearchHookVd = &DefaultTextSearchVd;
  TextCompareHookVd = &DefaultTextCompareVd;
  TextPrepareHookVd = nullptr;
}

void FinalizeDBUtilsVd() {
  if (!g_dbUtilsStarted) return;
  g_dbUtilsStarted = false;
  // The searches stop going through this unit before the objects they might reach go.
  TextPrepareHookVd = nullptr;
  TextCompareHookVd = nullptr;
  TextSearchHookVd = nullptr;
  TextPosHookVd = nullptr;
  FreeDataSetFeaturesRegistry();
}

}  // namespace vd
