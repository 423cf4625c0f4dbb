// The panel loader: reads a panel file, checks it, makes its window and binds it, wiring each room.
#pragma once

namespace runtime {

// LoadPanel's work: the new panel's handle, or a negative status told in one line on standard error.
int LoadPanelFile(int parent, const char *fileName, int panelNumber);

} // namespace runtime
