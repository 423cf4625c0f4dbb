// What every room may ask of the application: whether it is up, how to say why the run-time cannot go
// on, the application's icon, and a way to keep Qt's plug-ins out of reach.
#pragma once

#include <QCoreApplication>
#include <QIcon>
#include <QStringList>

class QWidget;

namespace runtime {

// True once InitRunTime has brought up the application.
bool RunTimeReady();
void MarkRunTimeReady();
// Says on standard error, in one line after the program's name, why the run-time cannot go on.
void ReportFailure(const QString &why);
// The name those lines begin with: the executable's, else the desktop name.
void SetProgramName(const QByteArray &name);
// The application's icon in its sizes up to `largest` pixels.
QIcon ApplicationIcon(int largest);
// The largest of those sizes.
int LargestApplicationIcon();
// Gives every window the application's icon once `window` has shown its first frame: the icon is not
// part of the frame, and decoding it and sending each size to the display need not delay it.
void SetApplicationIconAfterFirstFrame(QWidget *window);
// The sizes a window manager shows go to every window up to this one; the desktop takes larger ones
// from the installed icon theme. The About box shows the icon at its own size.
inline constexpr int largestWindowIcon = 64;
inline constexpr int aboutBoxIcon = 64;

// Qt's plug-ins out of reach while it lives: what is made meanwhile uses only what Qt has built in.
// Asked for an image, Qt otherwise loads every image-format plug-in to learn which one reads it, and
// a plug-in loader that has once seen a plug-in keeps it. Qt's icon loader learns once, when first
// used, whether an icon engine reads SVG: it is asked first with the plug-ins in reach, or an SVG icon
// theme (Breeze) would seem to have no icons for as long as the program runs.
class PluginsOutOfReach
{
public:
    PluginsOutOfReach() : libraryPaths(QCoreApplication::libraryPaths())
    {
        QIcon::themeName();
        QCoreApplication::setLibraryPaths({});
    }
    ~PluginsOutOfReach() { QCoreApplication::setLibraryPaths(libraryPaths); }
    Q_DISABLE_COPY_MOVE(PluginsOutOfReach)

private:
    const QStringList libraryPaths;
};

} // namespace runtime
