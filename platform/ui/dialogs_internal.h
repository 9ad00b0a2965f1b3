#pragma once
// What the message dialog files share: the caption a dialog type gives.

#include "platform/ui/dialogs.h"

namespace ui::detail {

// "Warning", "Error", "Information", "Confirm"; the application's title for mtCustom.
String MessageDialogCaption(TMsgDlgType DlgType);

}  // namespace ui::detail
