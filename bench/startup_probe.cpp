// Starts a program on the X display of $DISPLAY and times it from exec to the moment its window
// is mapped and shows a given colour at a given pixel; then optionally reads its resident memory
// and its CPU time while it sits idle. Prints "name value" lines.
//
//   startup_probe [--rss-at S] [--idle S] [--keep] X Y RRGGBB program [args...]
//
// --rss-at S: resident memory S seconds after the exec; --idle S: CPU time over S idle seconds;
// --keep: leave the program running and print its pid and window, else it is ended.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <dirent.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kMapTimeout = std::chrono::seconds(20);
constexpr auto kPollInterval = std::chrono::microseconds(200);

pid_t child = -1;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "startup_probe: %s\n", what);
    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    std::exit(1);
}

// The window's pixel as 0xRRGGBB, or -1 while it cannot be read.
long pixelAt(xcb_connection_t* c, xcb_window_t w, int16_t x, int16_t y) {
    auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, x, y, 1, 1, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
    if (!reply) return -1;
    long rgb = -1;
    if (xcb_get_image_data_length(reply) >= 4) {
        const uint8_t* p = xcb_get_image_data(reply);
        uint32_t v;
        std::memcpy(&v, p, 4);
        rgb = static_cast<long>(v & 0xffffff);
    }
    std::free(reply);
    return rgb;
}

// Nanoseconds on a CPU, summed over the process's threads.
long long cpuNanoseconds(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return -1;
    long long sum = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(dir + "/" + e->d_name + "/schedstat");
        long long ns = 0;
        if (in >> ns) sum += ns;
    }
    closedir(d);
    return sum;
}

long residentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            in >> kib;
            return kib;
        }
        in.ignore(1 << 16, '\n');
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    double rssAt = 0, idle = 0;
    bool keep = false;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--rss-at") == 0 && i + 1 < argc) {
            rssAt = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc) {
            idle = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--keep") == 0) {
            keep = true;
        } else {
            fail("unknown option");
        }
    }
    if (argc - i < 4) fail("usage: startup_probe [options] X Y RRGGBB program [args...]");
    const auto px = static_cast<int16_t>(std::atoi(argv[i]));
    const auto py = static_cast<int16_t>(std::atoi(argv[i + 1]));
    const long want = std::strtol(argv[i + 2], nullptr, 16);
    char** program = argv + i + 3;

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) fail("cannot open the display");
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const Clock::time_point start = Clock::now();
    child = fork();
    if (child < 0) fail("cannot fork");
    if (child == 0) {
        execvp(program[0], program);
        _exit(127);
    }

    // The first top-level window that is mapped; the program makes no other.
    xcb_window_t window = 0;
    while (!window) {
        if (Clock::now() - start > kMapTimeout) fail("no window was mapped");
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            if (xcb_connection_has_error(c)) fail("lost the display");
            if (waitpid(child, nullptr, WNOHANG) == child) {
                child = -1;
                fail("the program ended before its window was mapped");
            }
            std::this_thread::sleep_for(kPollInterval);
            continue;
        }
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (!m->override_redirect) window = m->window;
        }
        std::free(e);
    }
    while (pixelAt(c, window, px, py) != want) {
        if (Clock::now() - start > kMapTimeout) fail("the window never showed the colour");
        std::this_thread::sleep_for(kPollInterval);
    }
    const auto painted = Clock::now() - start;
    std::printf("startup_us %.0f\n", std::chrono::duration<double, std::micro>(painted).count());

    if (rssAt > 0) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(rssAt));
        std::printf("rss_kib %ld\n", residentKiB(child));
    }
    if (idle > 0) {
        const long long before = cpuNanoseconds(child);
        std::this_thread::sleep_for(std::chrono::duration<double>(idle));
        const long long after = cpuNanoseconds(child);
        std::printf("idle_cpu_us %.1f\n", (after - before) / 1000.0);
    }
    if (keep) {
        std::printf("pid %d\nwindow %u\n", static_cast<int>(child), window);
    } else {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    std::fflush(stdout);
    xcb_disconnect(c);
    return 0;
}
