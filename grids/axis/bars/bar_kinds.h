#pragma once
// What each kind of bar does. GetBarType names the kind a bar is; this table says what
// that kind means to every concern that cares: how its cells are drawn, what its text is,
// which list its editor drops down, how its value steps, what its buttons do, how its
// value travels through the clipboard and how its filter list names its values. The
// concerns ask the bar's entry; none of them tests the kind itself.

#include "grids/axis/bars/axis_bar.h"

namespace vd {

// How a cell of the kind is drawn.
enum class TBarKindDrawingVd {
  Text,      // the cell's text, wrapped as the bar says
  KeyImage,  // the image the value picks, centred, without text
  Checkbox,  // a check box centred in the cell
  Picture    // the field's picture fitted into the cell
};

// How SetNextFieldValue moves the value on.
enum class TBarKindValueStepVd {
  Number,    // adds the increment to a numeric field; other fields stay
  Checkbox,  // checked and unchecked in turn
  KeyList,   // the next key of the key list, else the next image of the list
  PickList,  // the next text of the pick list, wrapping round
  Lookup     // the next record of the lookup's list
};

// How an up/down cell button turns its half into a step.
enum class TBarKindButtonStepVd {
  Increment,          // the bar's increment, up or down
  ListIndex,          // exactly one entry: lists count only 1 as forward
  ListIndexWhenKeyed  // one entry while a key list is used, else the increment
};

// Which list the editor drops down for the kind when the button style leaves it open.
enum class TBarKindListVd {
  None,
  PickList,  // the pick list, unless the bar is read-only
  DataList   // the drop-down box's own data source
};

// How the editor's text is written back to the field.
enum class TBarKindWriteVd {
  Text,      // as text
  PickText,  // as text, after the bar's not-in-list handler had its say on a new text
  Key        // the key the text stands for
};

// What a cell's data hint shows.
enum class TBarKindHintVd {
  Text,             // the display text
  PickOfKey,        // the pick-list entry at the value's place in the key list
  PickOfCheckState  // the pick-list entry at the check state's ordinal
};

// What the default action of an edit button does for the kind.
enum class TBarKindButtonActionVd {
  None,
  Picture,  // the picture editor and menus, unless the bar edits text
  Text      // the memo editor or drop-down form over a text field
};

struct TAxisBarKindVd {
  TAxisBarVdType Type;
  TBarKindDrawingVd Drawing;
  // Whether the cell has a text at all; a key-image cell shows only its image.
  bool HasText;
  // Whether the edit text and value are the display text (the looked-up value).
  bool EditsDisplayText;
  // The default of TextEditing.
  bool TextEditingByDefault;
  // The value is a key the text stands for; text outside the list is refused by default.
  bool ValueIsKey;
  // Typing completes from the pick list.
  bool CompletesFromPickList;
  // The text is a list's value: a backspace edits the value, not the text.
  bool TextIsListValue;
  // A backspace in the text edits the value through its list (a plain pick list does not).
  bool BackspaceEditsValue;
  // The list is the drop-down box's own source, and its value is the listed text.
  bool ListIsBoxSource;
  // The list is a dataset (the lookup's or the box's): a pasted text is looked up in it.
  bool ListIsDataSet;
  // The editor shows the pick-list text of the key, not the field's text.
  bool EditorShowsPickText;
  TBarKindListVd List;
  TBarKindWriteVd Write;
  TBarKindValueStepVd Step;
  TBarKindButtonStepVd ButtonStep;
  // The editor's up/down button steps by the increment; other kinds step through a list,
  // the upper half backward.
  bool EditorStepsByIncrement;
  TBarKindHintVd Hint;
  TBarKindButtonActionVd ButtonAction;
  // The value is a picture: the clipboard and files carry pictures, the cell places its
  // own buttons, and no memo form opens over it.
  bool IsPicture;
  // The value steps where it is drawn: a click, Space and Delete change it, and the cell
  // editor does not open over it.
  bool StepsInPlace;
  // The in-place editor may change the value; a check box changes only by its toggle.
  bool EditorCanModify;
  // The cell shows the pick-list text at the key's place, not the field's text: an export
  // writes the shown text, and the field's own order does not sort it.
  bool ShowsPickTextOfKey;
  // The filter's list names each key by its pick-list text: a filtered key is checked
  // through the text at its place.
  bool FilterListNamesKeysByPick;
};

// The entry of the kind Bar is now.
const TAxisBarKindVd& BarKindOfVd(TAxisBarVd* Bar);
// The entry of a kind.
const TAxisBarKindVd& BarKindVd(TAxisBarVdType Type);

}  // namespace vd
