// Start to the first red pixel on the screen, one instrument for every program: it starts each one
// by turns on the display it is given and polls the windows mapped on it (xcb GetImage) until one
// shows a pixel of the sine's red. Ondavel draws its start-up sine; gnuplot (x11 terminal) and
// matplotlib (Qt) plot the same 500 values from the data file Ondavel saves for it. Each row says the
// themes its programs ran with: Ondavel's as it reads them back from Qt, the others' as far as known.
//
//   bench_first_red RUNS DATA_FILE ONDAVEL MATPLOTLIB_SCRIPT
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "data_file.h"
#include "table.h"
#include "waveform.h"

namespace {

const int WARM_UP_RUNS = 2;
const double TIMEOUT_S = 30;

using Clock = std::chrono::steady_clock;

xcb_connection_t *connection;
xcb_window_t root;

[[noreturn]] void Fail(const std::string &what)
{
    fprintf(stderr, "bench_first_red: %s\n", what.c_str());
    exit(1);
}

// Red: the line's own colour, or an antialiased pixel of it mostly covered. Nothing else in these
// windows is red.
bool IsRed(uint32_t pixel)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r >= 0xC0 && r - std::max(g, b) >= 0x50;
}

// Whether the window shows a red pixel on one of a few rows and columns spread across it. The line
// crosses every column of its plot and every row it spans, so these find it in each program, while
// reading a hundredth of the window: a whole window read every half millisecond would keep the
// display server, which the program is waiting for, busy.
const int LINES = 15;

bool ShowsRed(xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window),
                                                                nullptr);
    if (!geometry)
        return false;
    const int width = geometry->width, height = geometry->height, depth = geometry->depth;
    free(geometry);
    if (depth < 24 || width < 2 || height < 2)
        return false;
    std::vector<xcb_get_image_cookie_t> cookies;
    for (int i = 1; i <= LINES; i++) {
        cookies.push_back(xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(width * i / (LINES + 1)),
                                        0, 1, uint16_t(height), ~0u));
        cookies.push_back(xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                        int16_t(height * i / (LINES + 1)), uint16_t(width), 1, ~0u));
    }
    bool red = false;
    for (xcb_get_image_cookie_t cookie : cookies) {
        xcb_get_image_reply_t *image = xcb_get_image_reply(connection, cookie, nullptr);
        if (!image)
            continue; // not viewable (yet, or any more)
        const uint32_t *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
        const int count = xcb_get_image_data_length(image) / 4;
        for (int k = 0; k < count && !red; k++)
            red = IsRed(pixels[k]);
        free(image);
    }
    return red;
}

// Seconds from fork to the first red pixel of the program's windows; the process group is ended.
double Launch(const std::vector<std::string> &command)
{
    std::set<xcb_window_t> mapped;
    xcb_flush(connection);
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        free(event); // what the last program left
    const Clock::time_point started = Clock::now();
    pid_t pid = fork();
    if (pid < 0)
        Fail(strerror(errno));
    if (pid == 0) {
        setpgid(0, 0); // with its helpers (gnuplot's gnuplot_x11), ended together
        std::vector<char *> argv;
        for (const std::string &word : command)
            argv.push_back(const_cast<char *>(word.c_str()));
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    setpgid(pid, pid);
    double seconds = -1;
    while (seconds < 0) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            switch (event->response_type & 0x7F) {
            case XCB_MAP_NOTIFY:
                mapped.insert(reinterpret_cast<xcb_map_notify_event_t *>(event)->window);
                break;
            case XCB_UNMAP_NOTIFY:
                mapped.erase(reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window);
                break;
            }
            free(event);
        }
        if (xcb_connection_has_error(connection))
            Fail("lost the display");
        for (xcb_window_t window : mapped)
            if (ShowsRed(window)) {
                seconds = std::chrono::duration<double>(Clock::now() - started).count();
                break;
            }
        int status;
        if (seconds < 0 && waitpid(pid, &status, WNOHANG) == pid)
            Fail(command[0] + " ended before it showed a red pixel");
        if (seconds < 0 && std::chrono::duration<double>(Clock::now() - started).count() > TIMEOUT_S) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            Fail(command[0] + " showed no red pixel within 30 s");
        }
        if (seconds < 0)
            usleep(500); // leaves the display server to the program most of the time
    }
    kill(-pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    usleep(50 * 1000); // its helpers gone too
    return seconds;
}

// The themes the program runs with, as it reads them back from Qt: one start more, not timed, with
// ONDAVEL_BENCH_FIRST_FRAME=1, under which it prints them below its first frame's time and exits.
std::string ThemesOf(const std::string &program)
{
    FILE *said = popen(("ONDAVEL_BENCH_FIRST_FRAME=1 '" + program + "'").c_str(), "r");
    if (!said)
        Fail(strerror(errno));
    std::string text;
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, said)) > 0;)
        text.append(buffer, n);
    if (pclose(said) != 0 || ThemesSaid(text).empty())
        Fail(program + " did not say its themes at its first frame");
    return ThemesSaid(text);
}

// matplotlib's Qt is asked for the platform theme the environment names, and draws its toolbar with
// its own icons; which plug-in it took it does not say.
std::string MatplotlibThemes()
{
    const char *asked = getenv("QT_QPA_PLATFORMTHEME");
    return std::string("platform theme ") + (asked && *asked ? std::string(asked) + " asked" : "unset")
           + ", its plug-in not told, matplotlib's own toolbar icons";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5 || atoi(argv[1]) <= 0) {
        fprintf(stderr, "usage: %s RUNS DATA_FILE ONDAVEL MATPLOTLIB_SCRIPT\n", argv[0]);
        return 2;
    }
    const int runs = atoi(argv[1]);
    const std::string dataFile = argv[2];
    // The sine Ondavel shows at start-up, saved as Ondavel saves it.
    T = 250.0;
    Amp = 1.0;
    chkNoise = 0;
    Generate_sin_data();
    if (!SaveData(dataFile.c_str()))
        Fail(dataFileReport);

    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        Fail("cannot reach the display");
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);

    const std::vector<std::vector<std::string>> commands = {
        {argv[3]},
        {"gnuplot", "-e",
         "set terminal x11; unset key; plot '" + dataFile
             + "' with lines linecolor rgb '#ff0000' linewidth 1; "
               "pause mouse close"},
        {"/usr/bin/python3", argv[4], dataFile}, // Debian's, whose matplotlib the bench installs
    };
    setenv("MPLBACKEND", "QtAgg", 1);
    std::vector<std::vector<double>> times(commands.size());
    for (int i = 0; i < WARM_UP_RUNS + runs; i++)
        for (size_t k = 0; k < commands.size(); k++) {
            const size_t which = (k + size_t(i)) % commands.size(); // by turns, each one first in its turn
            const double seconds = Launch(commands[which]);
            if (i >= WARM_UP_RUNS)
                times[which].push_back(seconds);
        }
    const std::string measured = "process start to the first red pixel on the screen, " + std::to_string(runs)
                                 + " runs; " + ThemesOf(argv[3]);
    const Summary gnuplot = Summarise(Ratios(times[0], times[1]));
    const Summary matplotlib = Summarise(Ratios(times[0], times[2]));
    PrintRow("first red pixel", measured, Seconds(Summarise(times[0])),
             "gnuplot, x11 (no toolkit: no platform or icon theme): " + Seconds(Summarise(times[1])), Times(gnuplot),
             "≤ 1.00×", AtMost(gnuplot.median, 1.00));
    PrintRow("first red pixel", measured, Seconds(Summarise(times[0])),
             "matplotlib, QtAgg (" + MatplotlibThemes() + "): " + Seconds(Summarise(times[2])), Times(matplotlib),
             "≤ 0.10×", AtMost(matplotlib.median, 0.10));
    xcb_disconnect(connection);
    return 0;
}
