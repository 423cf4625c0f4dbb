// Unix desktops: an X server reached through xcb, a Wayland compositor through its socket.
#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "app/display_probe.h"
#include "core/translation.h"

namespace runtime {

namespace {

// How long a display may take to answer before it is given up.
constexpr std::chrono::seconds displayAnswerLimit{5};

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

} // namespace

QByteArray DefaultPlatforms()
{
    const bool waylandSession = qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                                || qgetenv("XDG_SESSION_TYPE") == "wayland";
    return waylandSession ? "wayland;xcb" : "xcb";
}

bool DisplayAnswers(const QByteArray &platform, QString *why)
{
    if (platform != "xcb" && !platform.startsWith("wayland"))
        return true; // offscreen, minimal, vnc, eglfs...: nothing to reach
    if (platform == "xcb") {
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty()) {
            *why = Translated("DisplayProbe", "no display (DISPLAY is not set)");
            return false;
        }
        const Answer answer = xServerAnswers();
        if (answer == Answer::Silent)
            *why = Translated("DisplayProbe", "display \"%1\" did not answer within %2 seconds")
                       .arg(QString::fromLocal8Bit(display))
                       .arg(displayAnswerLimit.count());
        else if (answer == Answer::Refused)
            *why = Translated("DisplayProbe", "cannot connect to display \"%1\"").arg(QString::fromLocal8Bit(display));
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
            *why = Translated("DisplayProbe", "no Wayland display \"%1\" (XDG_RUNTIME_DIR is not set)")
                       .arg(QString::fromLocal8Bit(name));
            return false;
        }
        path = runtimeDir + '/' + name;
    }
    const Answer answer = waylandAnswers(path);
    if (answer == Answer::Silent)
        *why = Translated("DisplayProbe", "Wayland display \"%1\" did not answer within %2 seconds")
                   .arg(QString::fromLocal8Bit(path))
                   .arg(displayAnswerLimit.count());
    else if (answer == Answer::Refused)
        *why = Translated("DisplayProbe", "cannot connect to Wayland display \"%1\"").arg(QString::fromLocal8Bit(path));
    return answer == Answer::Yes;
}

} // namespace runtime
