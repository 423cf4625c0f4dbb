// The application object and the event loop.
#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QImageReader>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef ONDAVEL_HAVE_XCB
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

#include "runtime_qt.h"

namespace {

// QApplication keeps a reference to argc for its whole life.
int applicationArgc = 0;
// Lives until the process ends. The program's main returns without a word to the run-time, and a
// QApplication destroyed among the static destructors outlives Qt state that its destructor needs.
QApplication *application = nullptr;

#ifdef ONDAVEL_HAVE_XCB
bool xServerReachable()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

bool waylandReachable()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    if (!name.startsWith('/')) {
        QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeDir.isEmpty())
            return false;
        name = runtimeDir + '/' + name;
    }
    sockaddr_un address{};
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}
#endif

// Qt aborts the process when none of its platform plugins can reach a display, so look first, trying
// the platforms in the order Qt itself would.
bool displayReachable(char **argv)
{
#ifdef ONDAVEL_HAVE_XCB
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; argv && argv[i]; i++)
        if (std::strcmp(argv[i], "-platform") == 0 && argv[i + 1])
            platforms = argv[i + 1];
    if (platforms.isEmpty()) {
        bool waylandSession = qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                              || qgetenv("XDG_SESSION_TYPE") == "wayland";
        platforms = waylandSession ? "wayland;xcb" : "xcb";
    }
    for (const QByteArray &entry : platforms.split(';')) {
        QByteArray platform = entry.split(':').first().trimmed();
        if (platform == "xcb") {
            if (xServerReachable())
                return true;
        } else if (platform.startsWith("wayland")) {
            if (waylandReachable())
                return true;
        } else if (!platform.isEmpty()) {
            return true; // offscreen, minimal, vnc, eglfs...: nothing to reach
        }
    }
    return false;
#else
    (void)argv;
    return true;
#endif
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

bool RunTimeReady()
{
    return application != nullptr;
}

int InitRunTime(void *module, char **argv, int reserved)
{
    (void)module;
    (void)reserved;
    if (!ReadCommandLine(argv))
        return 0;
    if (application)
        return 1;
    if (!displayReachable(argv))
        return 0;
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
    if (qEnvironmentVariableIntValue("ONDAVEL_BENCH_FIRST_FRAME") == 1)
        application->installEventFilter(new FirstFrameProbe(application));
    return 1;
}

QIcon ApplicationIcon(int largest)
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
