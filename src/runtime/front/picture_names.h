// The picture formats a graph is exported in, by their extensions: the graph's table of writers
// (graph/picture_formats.cpp) has a row for each, in this order, and the command line names them
// without Qt.
#pragma once

#include <cstddef>

namespace runtime {

// Lower case, without the dot.
inline constexpr const char *pictureExtensions[] = {"png", "pdf", "svg"};
inline constexpr size_t pictureExtensionCount = sizeof pictureExtensions / sizeof pictureExtensions[0];

} // namespace runtime
