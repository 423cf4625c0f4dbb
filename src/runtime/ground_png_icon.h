// Icons from PNG files in the resources, decoded only when first drawn, and each size only when a
// screen of that scale asks for it.
#pragma once

#include <QIcon>
#include <QString>

namespace runtime {

// The icon of `file` (":/toolbar/go-home.png") and its twice-as-large `@2x` file beside it.
QIcon PngIcon(const QString &file);

} // namespace runtime
