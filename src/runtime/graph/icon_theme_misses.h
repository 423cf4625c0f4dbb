// The icon names the desktop's icon theme was found not to have. Looking a name up that a theme lacks
// searches the theme and every theme it inherits from, hicolor's hundreds of folders included, at each
// start; once missed, a name is not looked up again until the themes change.
#pragma once

#include <QIcon>
#include <QSet>
#include <QString>

namespace runtime {

class IconThemeMisses
{
public:
    IconThemeMisses();  // what an earlier start found, if it was of the same themes
    ~IconThemeMisses(); // what this one found, kept for the next
    Q_DISABLE_COPY_MOVE(IconThemeMisses)

    // The theme's icon of that name, or a null icon where the theme has none.
    QIcon themeIcon(const QString &name);

private:
    QString key; // the themes as they are now; empty: nothing is kept
    QSet<QString> missing;
    bool changed = false;
};

} // namespace runtime
