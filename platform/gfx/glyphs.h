#pragma once
// The bitmaps and glyph lists the library paints with, drawn by this layer: the system
// check-box bitmap, the named bitmap resources of the grid's sort markers, drop-down sign
// and indicator marks, and the glyph image lists (grid, indicator marks, navigator and
// search panel). Everything is drawn from the same small shapes as the frame controls, so
// the pictures are the same on every machine.

#include <cstddef>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace gfx {

// The system check-box bitmap: 4 x 3 cells at a 14-pixel stride, each a 13 x 13 box.
// Row 0: unchecked, checked, pushed unchecked, pushed checked; row 1: the same inactive,
// with three-state checked and pushed three-state last; row 2: the flat look of row 0.
constexpr int OBM_CHECKBOXES = 32759;
constexpr int kCheckBoxCellStride = 14;
constexpr int kCheckBoxGlyphSize = 13;

// A system bitmap by number, or a bitmap resource by name. The caller owns the bitmap. An
// unknown one raises rtl::EResNotFound. The named ones:
// - 9 x 9, the sort markers "DBSMDOWNVD", "DBSMUPVD", "DBSMDOWNVD_1", "DBSMUPVD_1" on
//   fuchsia and the drop-down sign "DROPDOWNVD" on white;
// - 6 x 11, the indicator's marks in black on white: "DBGARROWVD" (current record),
//   "DBEDITVD" (editing), "DBINSERTVD" (inserting), "DBMULTIDOTVD" (selected),
//   "DBMULTIARROWVD" (current and selected); and "DBGARROWVDW", the current-record arrow
//   outlined in black with a white body on teal.
rtl::Owned<TBitmap> LoadBitmap(std::nullptr_t Instance, int Id);
rtl::Owned<TBitmap> LoadBitmap(std::nullptr_t Instance, const rtl::String& Name);
// Bitmap takes the named resource's size and pixels; raises rtl::EResNotFound for an
// unknown name and leaves Bitmap as it was.
void LoadBitmapFromResourceNameVd(TBitmap* Bitmap, const rtl::String& Name);

// The indicator marks, in the order the grid asks for them.
enum TIndicatorMark { imCurrent, imCurrentSelected, imEditing, imInserting, imIncrementalSearch };
// The grid list's glyph of a filtered column.
constexpr int kFilteredColumnGlyph = 17;

// Fill List (emptied, resized) with a named glyph list:
// - "SortMarkerImages": 9 x 9, images 0-4 from "DBSMDOWNVD", "DBSMUPVD", "DROPDOWNVD",
//   "DBSMDOWNVD_1", "DBSMUPVD_1" (fuchsia the markers' mask colour, white the sign's);
// - "GridImages": 12 x 12, 18 images, image 17 the filtered-column funnel;
// - "IndicatorImages": 10 x 10, the five TIndicatorMark glyphs;
// - the grid resource lists "IMList10" (17), "IMList10D" (16), "IMList12" (19),
//   "IMList12_D" (17), "IMList10Bmp" (16), "IMList10DBmp" (16): images 0-9 the navigator
//   buttons in button order, the rest the search panel's; "D" lists are the disabled look.
// An unknown name raises rtl::EResNotFound.
void LoadGlyphList(TCustomImageList* List, const rtl::String& Name);

}  // namespace gfx
