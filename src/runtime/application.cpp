// The application object and the event loop.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QList>
#include <QPluginLoader>
#include <QPixmap>
#include <QSet>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#ifdef ONDAVEL_HAVE_XCB
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "runtime_qt.h"

namespace runtime {

namespace {

// QApplication keeps a reference to argc for its whole life.
int applicationArgc = 0;
// Lives until the process ends (runtime_qt.h says why).
QApplication *application = nullptr;

// How long a display may take to answer before it is given up.
constexpr std::chrono::seconds displayAnswerLimit{5};

// The name the run-time's messages begin with: the executable's.
QByteArray &programName()
{
    static QByteArray name = "ondavel";
    return name;
}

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
        const QJsonArray keys = metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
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

#ifdef ONDAVEL_HAVE_XCB
// xcb_connect waits for the server's answer without a limit, so it runs on a thread of its own and is
// given up at the deadline: a server that accepts the connection and stays silent would hang us.
enum class Answer { Yes, Refused, Silent };

Answer xServerAnswers()
{
    auto answered = std::make_shared<std::promise<bool>>();
    std::future<bool> answer = answered->get_future();
    std::thread([answered] {
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        const bool ok = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        answered->set_value(ok);
    }).detach(); // left blocked, if it must be, until the process ends
    if (answer.wait_for(displayAnswerLimit) != std::future_status::ready)
        return Answer::Silent;
    return answer.get() ? Answer::Yes : Answer::Refused;
}

// A compositor is reached when it answers a sync request: connected and answered within the limit.
Answer waylandAnswers(const QByteArray &socketPath)
{
    sockaddr_un address{};
    if (size_t(socketPath.size()) >= sizeof address.sun_path)
        return Answer::Refused;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Answer::Refused;
    const auto deadline = std::chrono::steady_clock::now() + displayAnswerLimit;
    // A listener whose backlog is full keeps connect waiting: no longer than the limit.
    timeval limit{displayAnswerLimit.count(), 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    Answer result = Answer::Refused;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        // wl_display (object 1) sync (request 0), 12 bytes, for a new callback object 2.
        const uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
        if (send(fd, sync, sizeof sync, MSG_NOSIGNAL) == ssize_t(sizeof sync)) {
            result = Answer::Silent;
            for (;;) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                pollfd readable{fd, POLLIN, 0};
                const int ready = left.count() > 0 ? poll(&readable, 1, int(left.count())) : 0;
                if (ready < 0 && errno == EINTR)
                    continue;
                char byte;
                if (ready > 0)
                    result = recv(fd, &byte, 1, 0) == 1 ? Answer::Yes : Answer::Refused;
                break;
            }
        }
    } else if (errno == EAGAIN || errno == EINPROGRESS) {
        result = Answer::Silent;
    }
    close(fd);
    return result;
}

// Whether the display of that platform answers; if not, `why` says so.
bool displayAnswers(const QByteArray &platform, QString *why)
{
    if (platform == "xcb") {
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty()) {
            *why = QStringLiteral("no display (DISPLAY is not set)");
            return false;
        }
        const Answer answer = xServerAnswers();
        if (answer == Answer::Silent)
            *why = QStringLiteral("display \"%1\" did not answer within %2 seconds")
                       .arg(QString::fromLocal8Bit(display)).arg(displayAnswerLimit.count());
        else if (answer == Answer::Refused)
            *why = QStringLiteral("cannot connect to display \"%1\"").arg(QString::fromLocal8Bit(display));
        return answer == Answer::Yes;
    }
    // wayland, wayland-egl, ...
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    QByteArray path = name;
    if (!path.startsWith('/')) {
        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeDir.isEmpty()) {
            *why = QStringLiteral("no Wayland display \"%1\" (XDG_RUNTIME_DIR is not set)").arg(QString::fromLocal8Bit(name));
            return false;
        }
        path = runtimeDir + '/' + name;
    }
    const Answer answer = waylandAnswers(path);
    if (answer == Answer::Silent)
        *why = QStringLiteral("Wayland display \"%1\" did not answer within %2 seconds")
                   .arg(QString::fromLocal8Bit(path)).arg(displayAnswerLimit.count());
    else if (answer == Answer::Refused)
        *why = QStringLiteral("cannot connect to Wayland display \"%1\"").arg(QString::fromLocal8Bit(path));
    return answer == Answer::Yes;
}
#endif

// Qt aborts the process when none of its platform plug-ins can be found or reach a display, and waits
// without end for a display that does not answer; so look first, trying the platforms in the order
// Qt itself would. When none will do, `why` says why.
bool platformReady(char **argv, QString *why)
{
    QByteArray platforms = optionOrVariable(argv, "-platform", "QT_QPA_PLATFORM");
#ifdef ONDAVEL_HAVE_XCB
    if (platforms.isEmpty()) {
        bool waylandSession = qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                              || qgetenv("XDG_SESSION_TYPE") == "wayland";
        platforms = waylandSession ? "wayland;xcb" : "xcb";
    }
#else
    if (platforms.isEmpty())
        return true; // the platform's own, built for it
#endif
    QStringList reasons;
    for (const QByteArray &entry : platforms.split(';')) {
        const QByteArray platform = entry.split(':').first().trimmed();
        if (platform.isEmpty())
            continue;
        QStringList lookedIn;
        if (!platformPluginInstalled(QString::fromLocal8Bit(platform), argv, &lookedIn)) {
            reasons << QStringLiteral("Qt platform plug-in \"%1\" is not installed (looked in: %2)")
                           .arg(QString::fromLocal8Bit(platform), lookedIn.join(QStringLiteral(", ")));
            continue;
        }
#ifdef ONDAVEL_HAVE_XCB
        QString unreachable;
        if ((platform == "xcb" || platform.startsWith("wayland")) && !displayAnswers(platform, &unreachable)) {
            reasons << unreachable;
            continue;
        }
#endif
        return true; // offscreen, minimal, vnc, eglfs...: nothing to reach
    }
    if (reasons.isEmpty())
        reasons << QStringLiteral("no Qt platform plug-in named");
    *why = reasons.join(QStringLiteral("; "));
    return false;
}

// For bench/ only: with ONDAVEL_BENCH_FIRST_FRAME=1 the process writes the steady (monotonic) clock's
// time in nanoseconds to standard output and exits with 0 once a graph has painted a frame that shows
// a plot, so start-up can be timed from outside. Not installed without the variable.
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
            // Runs once this paint has been flushed to the window.
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("%lld\n", (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QSet<QObject *> graphs;
    bool plotDrawn = false;
    bool reported = false;
};

} // namespace

void ReportFailure(const QString &why)
{
    QString line = why;
    for (QChar &c : line)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' '); // one line, whatever a file name holds
    std::fprintf(stderr, "%s: %s\n", programName().constData(), line.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool RunTimeReady()
{
    return application != nullptr;
}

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
static void endOnSignals()
{
}
#endif

} // namespace runtime

using namespace runtime;

int InitRunTime(void *module, char **argv, int reserved)
{
    (void)module;
    (void)reserved;
    if (!ReadCommandLine(argv))
        return 0;
    if (application)
        return 1;
    if (argv && argv[0] && *argv[0])
        programName() = QFileInfo(QFile::decodeName(argv[0])).fileName().toLocal8Bit();
    if (QString why; !platformReady(argv, &why)) {
        ReportFailure(why);
        return 0;
    }
    static char fallbackName[] = "ondavel";
    static char *fallbackArgv[] = {fallbackName, nullptr};
    if (!argv || !argv[0])
        argv = fallbackArgv;
    applicationArgc = 0;
    while (argv[applicationArgc])
        applicationArgc++;
    QApplication::setOrganizationName(QStringLiteral(APPLICATION_NAME)); // where QSettings keeps its file
    QApplication::setApplicationName(QStringLiteral(APPLICATION_NAME));
    QApplication::setApplicationVersion(QStringLiteral(APPLICATION_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(APPLICATION_DESKTOP_NAME));
    application = new QApplication(applicationArgc, argv);
    endOnSignals();
    if (qEnvironmentVariableIntValue("ONDAVEL_BENCH_FIRST_FRAME") == 1)
        application->installEventFilter(new FirstFrameProbe(application));
    return 1;
}

QIcon runtime::ApplicationIcon(int largest)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        if (size > largest)
            break;
        QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false); // named, so never guessed by asking every plug-in
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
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
