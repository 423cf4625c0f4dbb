// Undo and Redo of a panel's states: the actions the definition marks with the roles undo and redo,
// and the title's modified mark.
#pragma once

#include "core/panel_table.h"

namespace runtime {

void AttachUndo(Panel &panel);
// The title now names a file whose contents the buffer holds.
void PanelFileNamed(Panel &panel);

} // namespace runtime
