// The command line: one table of options, the program's and the run-time's, from which --help is
// printed. Read before any display is reached, so that --help, --version and a program's batch use
// work without one.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "app/command_line.h"
#include "core/panel_table.h"
#include "core/translation.h"
#include "panel_runtime.h"
#include "window/control_events.h"

namespace runtime {

namespace {

// The program's options, as last given; and what the last reading found.
const CommandLineOption *programOptions = nullptr;
QHash<QByteArray, QList<QByteArray>> optionValues;
QByteArray fileGiven;
// The file named on the command line, delivered once the event loop runs.
QByteArray commandLineFile; // the system's bytes: a name that is not UTF-8 keeps them
// Where Qt's own options stand in argv: Qt is given these alone.
QList<int> qtArgumentPlaces;

// The run-time's own, listed after the program's.
const CommandLineOption ownOptions[] = {
    {"help", nullptr, QT_TRANSLATE_NOOP("CommandLine", "show this help and exit")},
    {"version", nullptr, QT_TRANSLATE_NOOP("CommandLine", "show the version and exit")},
    {nullptr, nullptr, nullptr},
};

// The usage, in the user's language.
QByteArray usage()
{
    QString text = Translated("CommandLine", "Usage: %1 [OPTION]... [FILE]").arg(QStringLiteral(APPLICATION_DESKTOP_NAME))
                   + u'\n' + Translated("Application", APPLICATION_DESCRIPTION) + QStringLiteral("\n\n");
    auto line = [&text](const QString &left, const char *help) {
        text += QStringLiteral("  ") + left.leftJustified(18)
                + (left.size() > 18 ? QStringLiteral("\n") + QString(22, u' ') : QStringLiteral("  "))
                + Translated("CommandLine", help) + u'\n';
    };
    line(Translated("CommandLine", "FILE"),
         QT_TRANSLATE_NOOP("CommandLine",
                           "a data file or a table to load once the signal is shown, as File > Open does"));
    for (const CommandLineOption *tables[] = {programOptions, ownOptions}; const CommandLineOption *table : tables)
        for (const CommandLineOption *o = table; o && o->name; o++)
            line(QStringLiteral("--") + QLatin1String(o->name)
                     + (o->valueName ? u' ' + Translated("CommandLine", o->valueName) : QString()),
                 o->help);
    const CommandLineOption *last = programOptions;
    while (last && last->name)
        last++;
    if (last && last->help)
        text += u'\n' + Translated("CommandLine", last->help) + u'\n';
    text += u'\n'
            + Translated("CommandLine",
                         "Qt's own options (-platform NAME, -display NAME, -style NAME, ...) are taken as well.")
            + u'\n';
    return text.toLocal8Bit();
}

// Qt's own options, which QApplication takes out of the arguments later; those in the first list take
// a value.
const char *const qtOptionsWithValue[] = {"platform",
                                          "platformpluginpath",
                                          "platformtheme",
                                          "plugin",
                                          "display",
                                          "geometry",
                                          "qwindowgeometry",
                                          "qwindowicon",
                                          "qwindowtitle",
                                          "style",
                                          "stylesheet",
                                          "session",
                                          "name",
                                          "title",
                                          "visual",
                                          nullptr};
const char *const qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", nullptr};

bool listed(const char *const *names, const char *name)
{
    for (; *names; names++)
        if (std::strcmp(*names, name) == 0)
            return true;
    return false;
}

const CommandLineOption *findOption(const CommandLineOption *table, const QByteArray &name)
{
    for (const CommandLineOption *o = table; o && o->name; o++)
        if (name == o->name)
            return o;
    return nullptr;
}

// line for standard error: a control character, or a byte that is no UTF-8, as \xNN (a C1 control
// as \u0080 to \u009f), so that no name can move the cursor or change the terminal.
QByteArray escapedLine(const QByteArray &line)
{
    QByteArray out;
    const auto hex = [&out](const char *format, unsigned value) {
        char code[8];
        std::snprintf(code, sizeof code, format, value);
        out += code;
    };
    for (qsizetype i = 0; i < line.size();) {
        const uchar c = uchar(line[i]);
        if (c < 0x20 || c == 0x7F) {
            hex("\\x%02x", c);
            i++;
            continue;
        }
        if (c < 0x80) {
            out += char(c);
            i++;
            continue;
        }
        const int size = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        const QByteArray character = line.mid(i, size);
        const QString decoded = QString::fromUtf8(character);
        if (size == 0 || character.size() != size || c > 0xF4 || decoded.contains(QChar::ReplacementCharacter)) {
            hex("\\x%02x", c);
            i++;
        } else if (decoded.size() == 1 && decoded[0].unicode() < 0xA0) {
            hex("\\u%04x", decoded[0].unicode());
            i += size;
        } else {
            out += character;
            i += size;
        }
    }
    return out;
}

// One line, as for every other problem with what the command line asks.
bool refuse(const QString &problem)
{
    const QByteArray line = Translated("CommandLine", "%1: %2 (%1 --help lists the options)")
                                .arg(QStringLiteral(APPLICATION_DESKTOP_NAME), problem)
                                .toUtf8();
    std::fprintf(stderr, "%s\n", escapedLine(line).constData());
    return false;
}

// An argument's bytes as they are: a name that is not UTF-8 has its other bytes escaped when shown.
QString shown(const QByteArray &arg)
{
    return QString::fromUtf8(arg);
}

// Whether a value given apart from its option is, in fact, the next option: "--period", "-platform".
// A negative number ("-5", "-.5", "-,5") is a value.
bool looksLikeOption(const QByteArray &value)
{
    return value.size() > 1 && value[0] == '-'
           && !(std::isdigit(uchar(value[1])) || value[1] == '.' || value[1] == ',');
}

} // namespace

bool ReadArguments(char **argv)
{
    commandLineFile.clear();
    optionValues.clear();
    fileGiven.clear();
    qtArgumentPlaces.clear();
    if (!argv || !argv[0])
        return true;
    bool filed = false, optionsEnded = false, help = false, version = false;
    for (int i = 1; argv[i]; i++) {
        const QByteArray arg = argv[i];
        if (optionsEnded || arg.isEmpty() || arg[0] != '-' || arg.size() == 1) {
            if (filed)
                return refuse(Translated("CommandLine", "one FILE at most: %1 and %2 were given")
                                  .arg(shown(fileGiven), shown(arg)));
            filed = true;
            fileGiven = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h")
            help = true;
        if (arg.startsWith("--")) {
            const qsizetype equals = arg.indexOf('=');
            const QByteArray name = arg.mid(2, equals < 0 ? -1 : equals - 2);
            const CommandLineOption *option = findOption(programOptions, name);
            if (!option)
                option = findOption(ownOptions, name);
            if (option) {
                if (optionValues.contains(name) && !option->repeatable)
                    return refuse(Translated("CommandLine", "option --%1 is given twice").arg(shown(name)));
                QByteArray value;
                if (option->valueName) {
                    const QString valueName = Translated("CommandLine", option->valueName);
                    if (equals >= 0) {
                        value = arg.mid(equals + 1);
                    } else if (argv[i + 1] && looksLikeOption(argv[i + 1])) {
                        return refuse(Translated("CommandLine", "option --%1 needs a value (%2), not an option: %3")
                                          .arg(shown(name), valueName, shown(argv[i + 1])));
                    } else if (argv[i + 1]) {
                        value = argv[++i];
                    }
                    if (value.isEmpty())
                        return refuse(
                            Translated("CommandLine", "option --%1 needs a value (%2)").arg(shown(name), valueName));
                } else if (equals >= 0) {
                    return refuse(Translated("CommandLine", "option --%1 takes no value").arg(shown(name)));
                }
                optionValues[name].append(value);
                help |= name == "help";
                version |= name == "version";
                continue;
            }
        }
        if (arg == "-h")
            continue;
        // Qt takes its options with one dash or two, some as -style=NAME.
        const char *bare = arg.constData() + (arg[1] == '-' ? 2 : 1);
        const QByteArray name = QByteArray(bare).split('=').first();
        if (listed(qtOptionsWithValue, name.constData()) && (std::strchr(bare, '=') || argv[i + 1])) {
            qtArgumentPlaces << i;
            if (!std::strchr(bare, '='))
                qtArgumentPlaces << ++i;
        } else if (listed(qtFlags, name.constData()) || name.startsWith("qmljsdebugger")) {
            qtArgumentPlaces << i;
        } else {
            return refuse(Translated("CommandLine", "unknown option %1").arg(shown(arg)));
        }
    }
    if (help) {
        std::fputs(usage().constData(), stdout);
        std::fflush(stdout);
        std::exit(0);
    }
    if (version) {
        std::printf("%s %s\n", APPLICATION_NAME, APPLICATION_VERSION);
        std::fflush(stdout);
        std::exit(0);
    }
    if (filed)
        commandLineFile = QDir::isAbsolutePath(QFile::decodeName(fileGiven))
                              ? fileGiven
                              : QFile::encodeName(QDir::currentPath()) + '/' + fileGiven;
    return true;
}

char **ArgumentsForQt(char **argv)
{
    static std::vector<char *> kept;
    kept.clear();
    if (argv && argv[0]) {
        kept.push_back(argv[0]);
        for (int place : std::as_const(qtArgumentPlaces))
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

using namespace runtime;

int ReadCommandLineOptions(char **argv, const CommandLineOption *options)
{
    programOptions = options;
    return ReadArguments(argv) ? 1 : 0;
}

const char *GetCommandLineOption(const char *name)
{
    return GetCommandLineOptionAt(name, 0);
}

const char *GetCommandLineOptionAt(const char *name, int index)
{
    auto found = optionValues.constFind(QByteArray(name));
    if (found == optionValues.constEnd() || index < 0 || index >= found->size())
        return nullptr;
    return found->at(index).constData();
}

const char *GetCommandLineFile(void)
{
    return fileGiven.isEmpty() ? nullptr : fileGiven.constData();
}

void ReportCommandLineProblem(const char *problem)
{
    std::fprintf(stderr, "%s: %s\n", APPLICATION_DESKTOP_NAME, escapedLine(problem).constData());
}
