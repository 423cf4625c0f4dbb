// The progress of a long piece of work the program does on the one thread, such as a load: nothing
// for its first half second, then a window-modal dialog with a bar and Cancel, the window drawn
// meanwhile. A load, an import, anything that reads in pieces can report through it.
#pragma once

namespace runtime {

// How long work runs before its progress is shown, in milliseconds (tests show it at once).
void SetProgressDelay(int milliseconds);

} // namespace runtime
