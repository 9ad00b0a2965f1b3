#pragma once
// What the axis grid's data hint is made of: the data grid fills one of these from the
// framework's hint query, lets its events and the grid's default change it, and hands
// the result back to the framework.

#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/types.h"
#include "platform/rtl/object.h"

namespace vd {

class TEditButtonVd;

class TDBAxisGridDataHintParamsVd : public rtl::TObject {
  RTL_CLASS(TDBAxisGridDataHintParamsVd, rtl::TObject)
 public:
  // Where the hint window goes, in client coordinates.
  gfx::TPoint HintPos{};
  // The widest a word-wrapped hint may be.
  rtl::Integer HintMaxWidth = 0;
  gfx::TColor HintColor = 0;
  // Borrowed.
  gfx::TFont* HintFont = nullptr;
  // The area in which the hint stays valid; on entry the cell's client rectangle.
  gfx::TRect CursorRect{};
  rtl::Integer ReshowTimeout = 0;
  rtl::Integer HideTimeout = 0;
  // Empty: no hint.
  rtl::String HintStr;
  // The in-cell edit button the hint belongs to, if any.
  TEditButtonVd* EditButtonControl = nullptr;
};

}  // namespace vd
