// The navigation toolbar of a panel's graph and the menu the definition marks with the role graphView.
#pragma once

#include "core/panel_table.h"

namespace runtime {

void AttachGraphToolBar(Panel &panel);

} // namespace runtime
