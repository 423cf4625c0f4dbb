// The application object and the event loop: InitRunTime, RunUserInterface, QuitUserInterface.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLocale>
#include <QPluginLoader>
#include <QSet>
#include <QTimer>

#include <clocale>
#include <cstring>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "app/command_line.h"
#include "app/display_probe.h"
#include "core/application_state.h"
#include "core/plain_text.h"
#include "core/first_frame.h"
#include "core/translation.h"
#include "graph/graph_control.h"
#include "graph/lazy_icons.h"
#include "window/settings.h"

namespace runtime {

namespace {

// QApplication keeps a reference to argc for its whole life.
int applicationArgc = 0;
// Lives until the process ends, as the panel table does (core/panel_table.h says why).
QApplication *application = nullptr;

// The value of `-name VALUE` on the command line, else the variable's.
QByteArray optionOrVariable(char **argv, const char *option, const char *variable)
{
    for (int i = 1; argv && argv[i]; i++)
        if (std::strcmp(argv[i], option) == 0 && argv[i + 1])
            return argv[i + 1];
    return qgetenv(variable);
}

// Qt aborts the process when it cannot find the platform plug-in it is asked for, so look first where
// Qt looks: the plug-ins built in, the installation's, QT_PLUGIN_PATH, beside the executable and the
// platform plug-in path. A plug-in is known by the keys in its metadata, read without loading it.
bool platformPluginInstalled(const QString &platform, char **argv, QStringList *lookedIn)
{
    const QString interface = QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface");
    auto offers = [&](const QJsonObject &metaData) {
        if (!metaData.value(QLatin1String("IID")).toString().startsWith(interface))
            return false;
        const QJsonArray
            keys = metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
        for (const QJsonValue &key : keys)
            if (key.toString().compare(platform, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (const QStaticPlugin &plugin : QPluginLoader::staticPlugins())
        if (offers(plugin.metaData()))
            return true;

    QStringList directories;
    QStringList libraryPaths = {QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    libraryPaths += qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    if (argv && argv[0] && std::strpbrk(argv[0], "/\\"))
        libraryPaths << QFileInfo(QFile::decodeName(argv[0])).absolutePath();
    for (const QString &path : libraryPaths)
        directories << QDir(path).filePath(QStringLiteral("platforms"));
    const QByteArray platformPath = optionOrVariable(argv, "-platformpluginpath", "QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!platformPath.isEmpty())
        directories << QFile::decodeName(platformPath);
    // A plug-in goes by its usual file name (libqxcb.so, qwindows.dll) almost always: that one first,
    // before every plug-in in every folder is read.
    const QString usual = platform.toLower();
    for (const QString &directory : std::as_const(directories))
        for (const QString &name : {QStringLiteral("libq%1.so").arg(usual), QStringLiteral("q%1.dll").arg(usual),
                                    QStringLiteral("libq%1.dylib").arg(usual)})
            if (const QString file = QDir(directory).filePath(name);
                QFileInfo(file).isFile() && offers(QPluginLoader(file).metaData()))
                return true;
    for (const QString &directory : directories) {
        const QString cleaned = QDir::cleanPath(directory);
        if (!lookedIn->contains(cleaned))
            lookedIn->append(cleaned);
        for (const QFileInfo &file : QDir(directory).entryInfoList(QDir::Files)) {
            if (!QLibrary::isLibrary(file.fileName()))
                continue;
            if (offers(QPluginLoader(file.filePath()).metaData()))
                return true;
        }
    }
    return false;
}

// Qt aborts the process when none of its platform plug-ins can be found or reach a display, and waits
// without end for a display that does not answer; so look first, trying the platforms in the order
// Qt itself would. When none will do, `why` says why.
bool platformReady(char **argv, QString *why)
{
    QByteArray platforms = optionOrVariable(argv, "-platform", "QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = DefaultPlatforms();
    if (platforms.isEmpty())
        return true; // the platform's own, built for it
    QStringList reasons;
    for (const QByteArray &entry : platforms.split(';')) {
        const QByteArray platform = entry.split(':').first().trimmed();
        if (platform.isEmpty())
            continue;
        QStringList lookedIn;
        if (!platformPluginInstalled(QString::fromLocal8Bit(platform), argv, &lookedIn)) {
            reasons << Translated("Application", "Qt platform plug-in \"%1\" is not installed (looked in: %2)")
                           .arg(QString::fromLocal8Bit(platform), lookedIn.join(QStringLiteral(", ")));
            continue;
        }
        QString unreachable;
        if (!DisplayAnswers(platform, &unreachable)) {
            reasons << unreachable;
            continue;
        }
        return true;
    }
    if (reasons.isEmpty())
        reasons << Translated("Application", "no Qt platform plug-in named");
    *why = reasons.join(QStringLiteral("; "));
    return false;
}

// Tells the bench when a graph has painted a frame that shows a plot (core/first_frame.h).
class FirstFrameProbe : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *graph = qobject_cast<GraphControl *>(watched);
        if (!graph)
            return false;
        if (!graphs.contains(graph)) {
            graphs.insert(graph);
            connect(graph, &QCustomPlot::afterReplot, this, [this, graph] { plotDrawn |= graph->plotCount() > 0; });
        }
        if (event->type() == QEvent::Paint && plotDrawn && !reported) {
            reported = true;
            ReportFirstFrameThenExit(this);
        }
        return false;
    }

private:
    QSet<QObject *> graphs;
    bool plotDrawn = false;
    bool reported = false;
};

} // namespace

#ifdef Q_OS_UNIX
// Written by the signal handler, read by the event loop: a handler may do little more than write.
static int signalSocket[2] = {-1, -1};

static void onEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    const ssize_t ignored = ::write(signalSocket[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

// SIGTERM, SIGINT and SIGHUP end the program as Exit does. The handler only wakes the event loop, so
// the callback that is running (a save, say) finishes first. A second signal ends the program at
// once, as the system would; a signal the program was started ignoring (nohup) stays ignored.
static void endOnSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalSocket[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [] {
        char bytes[16];
        while (::read(signalSocket[0], bytes, sizeof bytes) > 0) {
        }
        QuitUserInterface(0);
    });
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction previous = {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}
#else
static void endOnSignals() {}
#endif

} // namespace runtime

namespace {

// The fields and the graph write numbers in the locale the C library has, in which the program writes
// its status line. Qt knows every locale; where the C library lacks the one the environment names
// (not installed), it stays "C", and without this the fields would show "0,500" beside "0.5".
void useTheCLibrarysNumbers()
{
    const char *name = std::setlocale(LC_NUMERIC, nullptr);
    if (!name)
        return;
    const QLocale cLibrarys = std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0
                                  ? QLocale::c()
                                  : QLocale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0));
    const char *point = std::localeconv()->decimal_point;
    if (QLocale().decimalPoint() != QString::fromLatin1(point) && cLibrarys.decimalPoint() == QString::fromLatin1(point))
        QLocale::setDefault(cLibrarys);
}

} // namespace

using namespace runtime;

namespace {

// The application made with Qt's options qtArgv (null-ended, kept for the whole run), once the
// platform they name, or else the environment's, is found ready.
int startApplication(char **argv)
{
    if (QString why; !platformReady(argv, &why)) {
        ReportFailure(why);
        return 0;
    }
    applicationArgc = 0;
    while (argv[applicationArgc])
        applicationArgc++;
    QApplication::setOrganizationName(QStringLiteral(APPLICATION_NAME)); // where QSettings keeps its file
    QApplication::setApplicationName(QStringLiteral(APPLICATION_NAME));
    QApplication::setApplicationVersion(QStringLiteral(APPLICATION_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(APPLICATION_DESKTOP_NAME));
    application = new QApplication(applicationArgc, argv); // takes the environment's locale, as C does
    useTheCLibrarysNumbers();
    GuardPlainTexts(application);
    InstallTranslations();
    ChooseSettingsPlace();
    MakeStyleIconsWhenFirstDrawn();
    endOnSignals();
    MarkRunTimeReady();
    if (FirstFrameProbeWanted())
        application->installEventFilter(new FirstFrameProbe(application));
    return 1;
}

} // namespace

int InitRunTime(void *module, char **argv, int reserved)
{
    (void)module;
    (void)reserved;
    if (!ReadArguments(argv))
        return 0;
    if (application)
        return 1;
    if (argv && argv[0] && *argv[0])
        SetProgramName(QFileInfo(QFile::decodeName(argv[0])).fileName().toLocal8Bit());
    static char fallbackName[] = APPLICATION_DESKTOP_NAME;
    static char *fallbackArgv[] = {fallbackName, nullptr};
    // Qt sees its own options alone: a FILE or anything after "--" that looks like one of them is not.
    argv = argv && argv[0] ? ArgumentsForQt(argv) : fallbackArgv;
    return startApplication(argv);
}

int InitRunTimeWithoutDisplay(void)
{
    if (application)
        return 1;
    // Qt's offscreen platform, whatever the environment or the command line name: this run draws
    // only into memory, and must do so where there is no display at all.
    static char name[] = APPLICATION_DESKTOP_NAME, platformOption[] = "-platform", offscreen[] = "offscreen";
    static char *argv[] = {name, platformOption, offscreen, nullptr};
    return startApplication(argv);
}

int RunUserInterface(void)
{
    if (!application)
        return RT_ERR_NOT_INITIALISED;
    QTimer::singleShot(0, application, DeliverCommandLineFile);
    return QApplication::exec();
}

int QuitUserInterface(int code)
{
    if (!application)
        return RT_ERR_NOT_INITIALISED;
    QApplication::exit(code);
    return 0;
}
