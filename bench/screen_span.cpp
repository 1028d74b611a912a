// One run of the user's path through the editor program as the user meets it,
// timed by what the X server shows: the editor is started (in a returning
// user's data folder the caller prepared), F3 is pressed once its main window
// is up and nothing has changed on the screen for a second, and EDIT is
// clicked a given time after F3's last change on the screen. Keys and clicks
// go in through XTest, as the user's own would; every change on the screen is
// seen through DAMAGE on the root window. A span runs from the key or click
// until the last change before a second of quiet.
//   screen_span --click X,Y [--edit-after S] [--grabs PREFIX] -- EDITOR [ARGS...]
//   screen_span --key f3|menu --after-first-paint S -- EDITOR [ARGS...]
// --click       where EDIT is on the screen (the middle of the panel)
// --edit-after  seconds of quiet after F3's last change before the click (default 1)
// --grabs       after each span, the whole screen is saved as PREFIX-f3.png and
//               PREFIX-edit.png (ImageMagick's import); the spans of such a run
//               are not to be taken as figures
// --key         the second way: no wait for quiet. The key (F3, or Alt+F for the
//               File menu) is pressed S seconds after the main window's first paint
//               (the first change on the screen once it is the active window), while
//               the editor may still be at its own work; the span is timed to its
//               first and its last change on the screen
// It prints one line:
//   f3_ms F3_RUN_MS_OF_WINDOW_THREAD edit_ms ... (see the end of main)
//   key_first_ms ... key_last_ms ... key_run_ms ... (the second way)
// The window thread's run time is its time on a CPU from /proc/<pid>/task/<pid>/schedstat,
// taken at the span's last change on the screen. Exit status 0 when both spans were
// seen, 1 when the editor did not come up or a span saw no change, 2 on a usage error.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The window thread (the process's first) on a CPU so far, in milliseconds.
double WindowThreadRunMs(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    unsigned long long ns = 0;
    const int read = std::fscanf(f, "%llu", &ns);
    std::fclose(f);
    return read == 1 ? static_cast<double>(ns) / 1e6 : -1;
}

struct Span {
    double startMs = 0, firstChangeMs = 0, lastChangeMs = 0, runAtStart = 0, runAtLastChange = 0;
    long changes = 0;
    double area = 0;  // pixels changed, counted once per report
    double Ms() const { return changes ? lastChangeMs - startMs : -1; }
    double FirstMs() const { return changes ? firstChangeMs - startMs : -1; }
    double RunMs() const { return changes ? runAtLastChange - runAtStart : -1; }
};

class Screen {
public:
    bool Open() {
        c_ = xcb_connect(nullptr, nullptr);
        if (!c_ || xcb_connection_has_error(c_)) return fail("no X server (DISPLAY)");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        if (!damage || !damage->present) return fail("the X server has no DAMAGE");
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(c_, &xcb_test_id);
        if (!test || !test->present) return fail("the X server has no XTEST");
        damageEvent_ = damage->first_event;
        free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
        damage_ = xcb_generate_id(c_);
        xcb_damage_create(c_, damage_, root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        f3_ = keycodeOf(0xffc0);   // XK_F3
        alt_ = keycodeOf(0xffe9);  // XK_Alt_L
        f_ = keycodeOf(0x66);      // XK_f
        if (!f3_ || !alt_ || !f_) return fail("no key on the keyboard gives F3, Alt or F");
        activeAtom_ = atom("_NET_ACTIVE_WINDOW");
        pidAtom_ = atom("_NET_WM_PID");
        xcb_flush(c_);
        return true;
    }
    ~Screen() {
        if (c_) xcb_disconnect(c_);
    }

    // Takes the events waiting for up to `waitMs`; true when the screen changed.
    bool Take(int waitMs, Span* span, pid_t pid) {
        pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
        if (waitMs > 0) ::poll(&p, 1, waitMs);
        bool changed = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if ((e->response_type & 0x7f) == damageEvent_ + XCB_DAMAGE_NOTIFY) {
                changed = true;
                const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                if (span) {
                    ++span->changes;
                    span->area += static_cast<double>(d->area.width) * d->area.height;
                }
            }
            free(e);
        }
        if (changed && span) {
            span->lastChangeMs = NowMs();
            if (span->firstChangeMs == 0) span->firstChangeMs = span->lastChangeMs;
            span->runAtLastChange = WindowThreadRunMs(pid);
        }
        return changed;
    }
    // Takes events until nothing changed for `quietMs` (at most `longestMs`);
    // false when it never got quiet.
    bool UntilQuiet(int quietMs, int longestMs, Span* span, pid_t pid) {
        const double end = NowMs() + longestMs;
        double quietSince = NowMs();
        while (NowMs() < end) {
            const int left = static_cast<int>(quietSince + quietMs - NowMs());
            if (left <= 0) return true;
            if (Take(left, span, pid)) quietSince = NowMs();
        }
        return false;
    }
    // The window openbox made active belongs to `pid`.
    bool ActiveWindowOf(pid_t pid) {
        const xcb_window_t active = windowProperty(root_, activeAtom_, XCB_ATOM_WINDOW);
        return active && windowProperty(active, pidAtom_, XCB_ATOM_CARDINAL) == static_cast<std::uint32_t>(pid);
    }
    void PressF3() {
        xcb_test_fake_input(c_, XCB_KEY_PRESS, f3_, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_KEY_RELEASE, f3_, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_flush(c_);
    }
    // Alt+F: the File menu drops down.
    void PressAltF() {
        xcb_test_fake_input(c_, XCB_KEY_PRESS, alt_, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_KEY_PRESS, f_, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_KEY_RELEASE, f_, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_KEY_RELEASE, alt_, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_flush(c_);
    }
    void MovePointer(int x, int y) {
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<std::int16_t>(x),
                            static_cast<std::int16_t>(y), 0);
        xcb_flush(c_);
    }
    void Click(int x, int y) {
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<std::int16_t>(x),
                            static_cast<std::int16_t>(y), 0);
        xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_flush(c_);
    }
    std::string Problem;

private:
    bool fail(const char* why) {
        Problem = why;
        return false;
    }
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(r);
        return a;
    }
    std::uint32_t windowProperty(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, type, 0, 1), nullptr);
        std::uint32_t value = 0;
        if (r && xcb_get_property_value_length(r) >= 4)
            std::memcpy(&value, xcb_get_property_value(r), sizeof value);
        free(r);
        return value;
    }
    xcb_keycode_t keycodeOf(std::uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
        if (!r) return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        xcb_keycode_t found = 0;
        for (int k = 0; k < count && !found; ++k)
            for (int s = 0; s < r->keysyms_per_keycode; ++s)
                if (syms[k * r->keysyms_per_keycode + s] == keysym) {
                    found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
                    break;
                }
        free(r);
        return found;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_damage_damage_t damage_ = 0;
    std::uint8_t damageEvent_ = 0;
    xcb_keycode_t f3_ = 0, alt_ = 0, f_ = 0;
    xcb_atom_t activeAtom_ = 0, pidAtom_ = 0;
};

void Grab(const std::string& prefix, const char* what) {
    if (prefix.empty()) return;
    const std::string command = "import -window root '" + prefix + "-" + what + ".png'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "screen_span: %s failed\n", command.c_str());
}

// Ends the editor as a logout would (it closes as File > Exit does), killing it
// when it has not ended after ten seconds.
void EndEditor(pid_t pid) {
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return;
        ::usleep(50000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: screen_span --click X,Y [--edit-after S] [--grabs PREFIX] -- EDITOR [ARGS...]\n"
                 "       screen_span --key f3|menu --after-first-paint S -- EDITOR [ARGS...]\n");
    return 2;
}

pid_t Start(char** command) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(command[0], command);
        std::fprintf(stderr, "screen_span: %s could not start\n", command[0]);
        ::_exit(127);
    }
    return pid;
}

// The second way: the key pressed `afterMs` after the main window's first paint.
int KeyEarly(Screen& screen, char** command, bool menu, double afterMs) {
    const pid_t pid = Start(command);
    const double startedMs = NowMs();
    double firstPaintMs = 0;
    while (NowMs() - startedMs < 30000 && firstPaintMs == 0)
        if (screen.Take(5, nullptr, pid) && screen.ActiveWindowOf(pid)) firstPaintMs = NowMs();
    if (firstPaintMs == 0) {
        std::fprintf(stderr, "screen_span: the editor's main window did not come up\n");
        EndEditor(pid);
        return 1;
    }
    // Changes before the key belong to the start, not to the key's span.
    while (NowMs() < firstPaintMs + afterMs) screen.Take(std::max(1, static_cast<int>(firstPaintMs + afterMs - NowMs())), nullptr, pid);
    Span key;
    key.runAtStart = WindowThreadRunMs(pid);
    key.startMs = NowMs();
    if (menu)
        screen.PressAltF();
    else
        screen.PressF3();
    const bool settled = screen.UntilQuiet(1000, 30000, &key, pid);
    EndEditor(pid);
    std::printf("key %s after_first_paint_ms %.1f key_first_ms %.1f key_last_ms %.1f key_run_ms %.1f key_changes %ld key_area %.0f\n",
                menu ? "menu" : "f3", key.startMs - firstPaintMs, key.FirstMs(), key.Ms(), key.RunMs(), key.changes, key.area);
    if (!settled || !key.changes) {
        std::fprintf(stderr, "screen_span: %s\n", !key.changes ? "the key changed nothing on the screen" : "the screen did not settle");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int clickX = -1, clickY = -1;
    double editAfter = 1.0, afterFirstPaint = -1;
    std::string grabs, key;
    int a = 1;
    for (; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--") {
            ++a;
            break;
        }
        if (a + 1 >= argc) return Usage();
        if (arg == "--click") {
            if (std::sscanf(argv[++a], "%d,%d", &clickX, &clickY) != 2) return Usage();
        } else if (arg == "--edit-after") {
            editAfter = std::atof(argv[++a]);
        } else if (arg == "--grabs") {
            grabs = argv[++a];
        } else if (arg == "--key") {
            key = argv[++a];
            if (key != "f3" && key != "menu") return Usage();
        } else if (arg == "--after-first-paint") {
            afterFirstPaint = std::atof(argv[++a]);
        } else {
            return Usage();
        }
    }
    const bool early = !key.empty();
    if (a >= argc || (early ? afterFirstPaint < 0 : clickX < 0 || clickY < 0)) return Usage();

    Screen screen;
    if (!screen.Open()) {
        std::fprintf(stderr, "screen_span: %s\n", screen.Problem.c_str());
        return 1;
    }
    // The pointer rests in the screen's top left corner, over nothing of the editor's.
    screen.MovePointer(0, 0);
    if (early) return KeyEarly(screen, argv + a, key == "menu", afterFirstPaint * 1000);

    const pid_t pid = Start(argv + a);
    // Up: the main window is the active one and nothing has changed for a second.
    const double startedMs = NowMs();
    bool up = false;
    while (NowMs() - startedMs < 30000 && !up) {
        screen.Take(50, nullptr, pid);
        up = screen.ActiveWindowOf(pid);
    }
    if (!up || !screen.UntilQuiet(1000, 30000, nullptr, pid)) {
        std::fprintf(stderr, "screen_span: the editor's main window did not come up and settle\n");
        EndEditor(pid);
        return 1;
    }

    Span f3;
    f3.runAtStart = WindowThreadRunMs(pid);
    f3.startMs = NowMs();
    screen.PressF3();
    const int f3Quiet = static_cast<int>(editAfter * 1000);
    const bool f3Settled = screen.UntilQuiet(f3Quiet, 30000, &f3, pid);
    if (!grabs.empty()) {
        screen.UntilQuiet(1000, 30000, &f3, pid);
        Grab(grabs, "f3");
    }

    Span edit;
    edit.runAtStart = WindowThreadRunMs(pid);
    edit.startMs = NowMs();
    screen.Click(clickX, clickY);
    const bool editSettled = screen.UntilQuiet(1000, 30000, &edit, pid);
    Grab(grabs, "edit");
    EndEditor(pid);

    // F3's span counts only when a second of quiet closed it.
    std::printf("f3_ms %.1f f3_run_ms %.1f f3_changes %ld f3_area %.0f edit_after_s %.2f edit_ms %.1f edit_run_ms %.1f "
                "edit_changes %ld edit_area %.0f\n",
                f3Quiet >= 1000 ? f3.Ms() : -1, f3Quiet >= 1000 ? f3.RunMs() : -1, f3.changes, f3.area, editAfter,
                edit.Ms(), edit.RunMs(), edit.changes, edit.area);
    if (!f3Settled || !editSettled || !f3.changes || !edit.changes) {
        std::fprintf(stderr, "screen_span: %s\n", !f3.changes      ? "F3 changed nothing on the screen"
                                                  : !edit.changes  ? "EDIT changed nothing on the screen"
                                                                   : "the screen did not settle");
        return 1;
    }
    return 0;
}
