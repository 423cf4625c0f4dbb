// The panel file's custom widgets under the names the file gives them, for the code uic writes from a
// panel file and for Qt Designer's custom widget header: the run-time makes these itself.
#pragma once

#include "graph/graph_control.h"

using GraphControl = runtime::GraphControl;
