// Icons made only when first drawn: the program's PNG files, each size only when a screen of that
// scale asks for it, and the icons the style draws for a toolbar's extension button.
#pragma once

#include <QIcon>
#include <QString>

namespace runtime {

// The icon of `file` (":/toolbar/go-home.png") and its twice-as-large `@2x` file beside it.
QIcon PngIcon(const QString &file);

// From now on the application's style, whichever it is, makes a toolbar's extension-button icon only
// when that button is first drawn: every toolbar has the button, and it shows only when the window is
// too narrow for the toolbar.
void MakeStyleIconsWhenFirstDrawn();

} // namespace runtime
