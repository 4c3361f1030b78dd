// Times a program's start-up as the X server sees it: from the fork to the MapNotify of its
// first top-level window, and to the first drawing into that window once it is mapped.
//
// usage: launch_probe [-v] PROGRAM [ARGS...]
//
// Prints one line, "pid=P window=0xW map_ms=M paint_ms=D", as soon as both are seen, then
// lets go of the display and waits for the program to end; exits with its status. SIGTERM,
// SIGINT and SIGHUP are passed on to the program. With -v, events are logged to stderr as
// they arrive. Exit 3: no map or no paint within 20 s, or the program ended first.
//
// There is no window manager under Xvfb: a top-level window is a child of the root, and
// SubstructureNotify on the root reports its creation and its map. Selected before the fork,
// so that no event can be missed. Damage on the root reports every drawing on the screen,
// children included, with nothing to set up after the program's window appears.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kTimeoutMs = 20000;

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

bool verbose = false;

bool Overlap(const XRectangle& a, const XRectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

pid_t child = 0;

// Ends the program with the probe, so that a harness that gives up leaves nothing behind.
void ForwardSignal(int sig) {
    if (child > 0) {
        kill(child, sig);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "-v") == 0) {
        verbose = true;
        first = 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: launch_probe [-v] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "launch_probe: cannot open display\n");
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "launch_probe: the X server has no DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const Damage damage = XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);
    // Whatever was drawn before the launch is not the program's.
    XDamageSubtract(display, damage, None, None);
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }

    const double launched = NowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("launch_probe: fork");
        return 2;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::perror("launch_probe: exec");
        _exit(127);
    }
    child = pid;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(sig, ForwardSignal);
    }

    // The windows created so far, for the geometry of the one that is mapped first.
    constexpr int kWindows = 64;
    XCreateWindowEvent created[kWindows]{};
    int createdCount = 0;

    Window window = None;
    XRectangle area{};
    double mapped = -1;
    double painted = -1;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (painted < 0) {
        if (XPending(display) == 0) {
            const int left = kTimeoutMs - static_cast<int>(NowMs() - launched);
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "launch_probe: the program ended before its first paint\n");
                return 3;
            }
            if (left <= 0) {
                std::fprintf(stderr, "launch_probe: no %s within %d ms\n",
                             mapped < 0 ? "map" : "paint", kTimeoutMs);
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
                return 3;
            }
            if (poll(&connection, 1, left < 100 ? left : 100) < 0 && errno != EINTR) {
                std::perror("launch_probe: poll");
                return 2;
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double at = NowMs() - launched;
        if (event.type == damageEvent + XDamageNotify) {
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (verbose) {
                std::fprintf(stderr, "%8.2f damage %d,%d %dx%d\n", at, notify.area.x, notify.area.y,
                             notify.area.width, notify.area.height);
            }
            // Only drawing inside the program's mapped window is its first frame.
            if (window != None && Overlap(notify.area, area)) {
                painted = at;
            }
        } else if (event.type == CreateNotify) {
            const XCreateWindowEvent& create = event.xcreatewindow;
            if (verbose) {
                std::fprintf(stderr, "%8.2f create 0x%lx %d,%d %dx%d\n", at, create.window,
                             create.x, create.y, create.width, create.height);
            }
            if (createdCount < kWindows) {
                created[createdCount++] = create;
            }
        } else if (event.type == ConfigureNotify) {
            const XConfigureEvent& configure = event.xconfigure;
            for (int i = 0; i < createdCount; ++i) {
                if (created[i].window == configure.window) {
                    created[i].x = configure.x;
                    created[i].y = configure.y;
                    created[i].width = configure.width;
                    created[i].height = configure.height;
                }
            }
        } else if (event.type == MapNotify) {
            if (verbose) {
                std::fprintf(stderr, "%8.2f map 0x%lx\n", at, event.xmap.window);
            }
            for (int i = 0; i < createdCount && window == None; ++i) {
                if (created[i].window == event.xmap.window) {
                    window = event.xmap.window;
                    mapped = at;
                    area = {static_cast<short>(created[i].x), static_cast<short>(created[i].y),
                            static_cast<unsigned short>(created[i].width),
                            static_cast<unsigned short>(created[i].height)};
                }
            }
        }
    }

    std::printf("pid=%d window=0x%lx map_ms=%.3f paint_ms=%.3f\n", static_cast<int>(pid), window,
                mapped, painted);
    std::fflush(stdout);
    // Let go of the display: a client that stops reading its events would hold them in the
    // X server for as long as the program draws.
    XDamageDestroy(display, damage);
    XCloseDisplay(display);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("launch_probe: waitpid");
            return 2;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return 128 + WTERMSIG(status);
}
