// The command line as Qt is to see it: read by the run-time's Qt-free reader (front/options), the
// FILE it names made absolute and delivered to the first panel shown, Qt's own options handed to Qt.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <vector>

#include "app/command_line.h"
#include "core/panel_table.h"
#include "front/options.h"
#include "panel_runtime.h"
#include "window/control_events.h"

namespace runtime {

namespace {

// The file named on the command line, delivered once the event loop runs.
QByteArray commandLineFile; // the system's bytes: a name that is not UTF-8 keeps them

} // namespace

bool ReadArguments(char **argv)
{
    commandLineFile.clear();
    if (!ReadOptions(argv))
        return false;
    if (const char *given = GetCommandLineFile())
        commandLineFile = QDir::isAbsolutePath(QFile::decodeName(given))
                              ? QByteArray(given)
                              : QFile::encodeName(QDir::currentPath()) + '/' + given;
    return true;
}

char **ArgumentsForQt(char **argv)
{
    static std::vector<char *> kept;
    kept.clear();
    if (argv && argv[0]) {
        kept.push_back(argv[0]);
        for (int place : QtArgumentPlaces())
            kept.push_back(argv[place]);
    }
    kept.push_back(nullptr);
    return kept.data();
}

void DeliverCommandLineFile()
{
    if (commandLineFile.isEmpty())
        return;
    const QByteArray file = commandLineFile;
    commandLineFile.clear();
    if (Panel *panel = FirstShownPanel())
        DeliverFileToPanel(panel->handle, file);
}

} // namespace runtime
