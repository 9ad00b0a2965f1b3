#pragma once
// The title filter's text language: a one-line condition typed under a column title
// ("> 100", "in (1,2,3)", "~abc%", "= Null", "<> 'x' AND > 'a'") turned into the structured
// record the grid, the filter texts and the filter dialog share. Classless on purpose: the
// filter dialog and the text builders parse without any grid.

#include "grids/dbgrid/column_parts.h"
#include "platform/rtl/types.h"

namespace vd {

// Fills Expression from Text; Expression.ExpressionType must be set beforehand and decides
// how operands are converted. DefaultOperator is the operator of a bare first operand.
// Parse errors raise rtl::Exception with the language text followed by the trimmed text;
// number and date conversion errors (rtl::EConvertError) pass through unchanged. On an
// error the expression holds what the parse had filled so far.
void ParseSTFilterExpression(const rtl::String& Text, TSTFilterExpressionVd& Expression,
                             TSTFilterDefaultOperatorVd DefaultOperator);
// Both conditions and the relation to foNon, both operands to Null; the type stays.
void ClearSTFilterExpression(TSTFilterExpressionVd& Expression);

}  // namespace vd
