// The command line: `ondavel [FILE]`, --help and --version. Read before any display is reached, so
// that --help and --version work without one.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ground_panel_table.h"
#include "ground_translation.h"
#include "middle_command_line.h"
#include "middle_control_events.h"

namespace runtime {

namespace {

// The file named on the command line, delivered once the event loop runs.
QByteArray commandLineFile; // the system's bytes: a name that is not UTF-8 keeps them

// The usage, in the user's language.
QByteArray usage()
{
    return (Translated("CommandLine", "Usage: %1 [FILE]").arg(QStringLiteral(APPLICATION_DESKTOP_NAME)) + u'\n'
            + Translated("Application", APPLICATION_DESCRIPTION) + u'\n'
            + Translated("CommandLine",
                         "\n"
                         "  FILE        a data file to load once the signal is shown, as File > Open does\n"
                         "  --help      show this help and exit\n"
                         "  --version   show the version and exit\n"
                         "\n"
                         "Qt's own options (-platform NAME, -display NAME, -style NAME, ...) are taken as well.\n"))
        .toLocal8Bit();
}

// Qt's own options, which QApplication takes out of the arguments later; those in the first list take
// a value.
const char *const qtOptionsWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "display",
                                          "geometry", "qwindowgeometry", "qwindowicon", "qwindowtitle", "style",
                                          "stylesheet", "session", "name", "title", "visual", nullptr};
const char *const qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", nullptr};

bool listed(const char *const *names, const char *name)
{
    for (; *names; names++)
        if (std::strcmp(*names, name) == 0)
            return true;
    return false;
}

} // namespace

bool ReadCommandLine(char **argv)
{
    commandLineFile.clear();
    if (!argv || !argv[0])
        return true;
    const char *file = nullptr;
    bool optionsEnded = false;
    for (int i = 1; argv[i]; i++) {
        const char *arg = argv[i];
        if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
            if (file) {
                std::fputs(usage().constData(), stderr);
                return false; // one file at most
            }
            file = arg;
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(usage().constData(), stdout);
            std::fflush(stdout);
            std::exit(0);
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf("%s %s\n", APPLICATION_NAME, APPLICATION_VERSION);
            std::fflush(stdout);
            std::exit(0);
        } else {
            // Qt takes its options with one dash or two, some as -style=NAME.
            const char *name = arg + (arg[1] == '-' ? 2 : 1);
            char bare[64];
            std::snprintf(bare, sizeof bare, "%.*s", int(std::strcspn(name, "=")), name);
            if (listed(qtOptionsWithValue, bare) && (std::strchr(name, '=') || argv[i + 1])) {
                if (!std::strchr(name, '='))
                    i++;
            } else if (!listed(qtFlags, bare) && std::strncmp(name, "qmljsdebugger=", 14) != 0) {
                const QByteArray unknown =
                    Translated("CommandLine", "unknown option %1").arg(QString::fromLocal8Bit(arg)).toLocal8Bit();
                std::fprintf(stderr, "%s: %s\n%s", APPLICATION_DESKTOP_NAME, unknown.constData(), usage().constData());
                return false;
            }
        }
    }
    if (file)
        commandLineFile = QDir::isAbsolutePath(QFile::decodeName(file))
                              ? QByteArray(file)
                              : QFile::encodeName(QDir::currentPath()) + '/' + QByteArray(file);
    return true;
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
