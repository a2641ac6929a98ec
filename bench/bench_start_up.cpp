// SPDX-License-Identifier: GPL-3.0-or-later
// bench_start_up: how long the desktop program takes from its start until the About box is
// on screen, and how much memory the idle program holds once its main window shows.
// It watches the X server for the program's windows, so it needs one:
//   xvfb-run -a build/bin/bench_start_up build/bin/taviq [RUNS]
// Each run starts the program with empty settings, HOME and runtime folders of its own.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

// Times a program's start from outside, through the X server and /proc. main asks for the root
// window's child events before the first start and passes that one connection to each runOnce, so
// window events queue up there. runOnce starts the program, waits for the About box, closes it
// with xdotool, waits for a second window and reads the memory held. It then kills the process and
// empties the event queue, which the next run depends on. main gathers the figures for the summary
// and stops at the first run that lacks one.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kCaption = "Taviq 0.00";

// The 0 has the server create the atom if it does not exist yet, so the result is XCB_ATOM_NONE
// only when no reply came.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Tries the UTF-8 name first and falls back to WM_NAME when that is missing or empty. The atoms
// are static, which fits because the program uses a single connection. The 256 counts 32-bit
// units, so up to 1024 bytes are read.
std::string windowName(xcb_connection_t* c, xcb_window_t window) {
    static const xcb_atom_t netName = internAtom(c, "_NET_WM_NAME");
    static const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
    for (auto [property, type] :
         {std::pair{netName, utf8}, {xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
        auto* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 256), nullptr);
        if (reply != nullptr) {
            std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                             xcb_get_property_value_length(reply));
            std::free(reply);
            if (!name.empty()) {
                return name;
            }
        }
    }
    return {};
}

// Gives -1 for a window without a process id property, which matches no started process.
pid_t windowPid(xcb_connection_t* c, xcb_window_t window) {
    static const xcb_atom_t netPid = internAtom(c, "_NET_WM_PID");
    auto* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, window, netPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = -1;
    if (reply != nullptr && xcb_get_property_value_length(reply) == 4) {
        pid = static_cast<pid_t>(*static_cast<const uint32_t*>(xcb_get_property_value(reply)));
    }
    std::free(reply);
    return pid;
}

// Waits for a top-level window of the process with the program's caption to be mapped;
// none within the time gives nothing.
std::optional<xcb_window_t> waitForMappedWindow(xcb_connection_t* c, pid_t pid, std::chrono::milliseconds timeout,
                                                xcb_window_t other = XCB_WINDOW_NONE) {
    // A fixed deadline keeps unrelated events from stretching the wait, since each one wakes the
    // poll early.
    const auto deadline = Clock::now() + timeout;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (Clock::now() < deadline) {
        // The queue must be emptied before polling: xcb may already have read events from the
        // socket while waiting for a reply, and poll would not report those.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            std::optional<xcb_window_t> found;
            // The top bit only marks events sent by another client, so it is masked off.
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                // The id is compared first because the other two tests each cost a round trip to
                // the server. A second wait passes the About box as other to skip it.
                if (map->window != other && windowPid(c, map->window) == pid &&
                    windowName(c, map->window) == kCaption) {
                    found = map->window;
                }
            }
            std::free(event);
            if (found) {
                return found;
            }
        }
        // The deadline can pass after the loop's test. At least 1 ms is used, because a negative
        // timeout would make poll wait forever.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        ::poll(&fd, 1, static_cast<int>(std::max<long>(1, left.count())));
    }
    return std::nullopt;
}

// The pointers borrow from arguments, which must live until the call returns. A name without a
// slash, such as xdotool, is looked up in PATH. Failure gives -1.
pid_t spawn(const std::vector<std::string>& arguments, char** environment) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environment) != 0) {
        return -1;
    }
    return pid;
}

// Waits for the tool to end, so that the focus is set before the next call sends the key. A tool
// that cannot start is passed over, and the missing main window then shows it.
void runTool(const std::vector<std::string>& arguments) {
    const pid_t pid = spawn(arguments, environ);
    if (pid > 0) {
        waitpid(pid, nullptr, 0);
    }
}

// Skips the six characters of "VmRSS:" and lets strtol stop at the unit: "VmRSS:   51200 kB" gives
// 51200. Without such a line the result is -1.
long residentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// A field still at -1 was not measured, and main tests for that.
struct Run {
    double aboutMs = -1;
    long idleKb = -1;
};

Run runOnce(xcb_connection_t* c, const std::string& program) {
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char folderTemplate[] = "/tmp/taviq-bench-XXXXXX";
    const fs::path folder = ::mkdtemp(folderTemplate);
    for (const char* sub : {"config", "run"}) {
        fs::create_directories(folder / sub);
    }
    fs::permissions(folder / "run", fs::perms::owner_all);
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        // Inherited values are dropped before the new ones are added, so that no variable appears
        // twice.
        if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0) {
            variables.push_back(v);
        }
    }
    variables.push_back("HOME=" + folder.string());
    variables.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
    variables.push_back("XDG_RUNTIME_DIR=" + (folder / "run").string());
    variables.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> environment;
    // Pointers are taken only once the list is complete, as a later push_back could move the
    // strings.
    for (std::string& v : variables) {
        environment.push_back(v.data());
    }
    environment.push_back(nullptr);

    Run run;
    const auto start = Clock::now();
    const pid_t pid = spawn({program}, environment.data());
    if (pid <= 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(errno));
        std::exit(2);
    }
    if (const auto about = waitForMappedWindow(c, pid, std::chrono::seconds(10))) {
        run.aboutMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Close the About box as a user would; then the main window shows and the program idles.
        const std::string id = std::to_string(*about);
        runTool({"xdotool", "windowfocus", "--sync", id});
        runTool({"xdotool", "key", "Return"});
        if (waitForMappedWindow(c, pid, std::chrono::seconds(10), *about)) {
            ::usleep(1'000'000);
            run.idleKb = residentKilobytes(pid);
        }
    }
    ::kill(pid, SIGKILL);
    // Reaping the process before its folder is removed ensures it no longer writes there.
    waitpid(pid, nullptr, 0);
    fs::remove_all(folder);
    // The server reuses the window ids of a client that left: drop what is left of its events.
    ::usleep(100'000);
    // The server answers in order, so once this reply is here, events it sent earlier are in the
    // queue and the loop below can drop them.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        std::free(event);
    }
    return run;
}

// Sorts its own copy and needs at least one value. An even count gives the upper middle one: 1, 2,
// 3, 4 gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string program = fs::absolute(argv[1]).string();
    // A count that is not a number reads as 0 and is raised to 1, so the medians have a value to
    // work on.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X server (run under xvfb-run -a)\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Substructure events on the root report the mapping of its direct children. The flush sends
    // the request before any program starts.
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    std::vector<double> about;
    std::vector<double> idle;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(c, program);
        if (run.aboutMs < 0 || run.idleKb < 0) {
            std::fprintf(stderr, "run %d: the program showed no About box or no main window\n", i + 1);
            return 1;
        }
        std::printf("run %2d: About box after %6.1f ms, idle %6.1f MB resident\n", i + 1, run.aboutMs,
                    run.idleKb / 1024.0);
        about.push_back(run.aboutMs);
        idle.push_back(run.idleKb / 1024.0);
    }
    std::printf("About box shown: median %.1f ms, min %.1f, max %.1f (%d runs)\n", median(about),
                *std::min_element(about.begin(), about.end()), *std::max_element(about.begin(), about.end()), runs);
    std::printf("Idle resident memory: median %.1f MB, max %.1f\n", median(idle),
                *std::max_element(idle.begin(), idle.end()));
    xcb_disconnect(c);
    return 0;
}
