// Hotkey benchmark, run under tests/xsession.sh (see bench/run.sh).
//
// Press to marker: the real `plivona`, sxhkd, xbindkeys and the floor (a tiny
// program that starts the target by vfork and exec, bench_floor) run side by
// side on one display, each bound to combinations of its own: Ctrl+Alt+KEY
// for a small compiled program (bench_marker) and for a shell script.  Each
// target creates the marker file its starter names in PLIVONA_BENCH_MARKER;
// the benchmark presses the key with XTest and waits, with inotify, until the
// marker has been written.  The presses of the four programs and two
// targets are interleaved in a new random order every round, so that the
// machine's noise hits them all alike.  A run starts the four programs
// afresh; several runs give the spread of the per-run ratios.
//
// Memory: the resident memory of `plivona` after its start, once its splash
// has gone and it sits in the tray, beside the minimal tray application
// (bench_tray) with the same windows.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "BenchSupport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;

// --- small helpers ---------------------------------------------------------------



bool IsExecutable(const std::string& path)
{
    return !path.empty() && access(path.c_str(), X_OK) == 0;
}

// Tries the directories of PATH in their order and returns the first hit. An empty result means
// the tool is absent, and StartAll then leaves it out of the run.
std::string FindInPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to the two usual system directories, since a null pointer must not
    // reach the string stream.
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + '/' + name;
        if (IsExecutable(candidate))
            return candidate;
    }
    return {};
}

// The programs are started after a chdir into another folder, where a relative path would no
// longer lead to them. When realpath fails the path comes back as given, so the check in main can
// name it in its message.
std::string AbsolutePath(const std::string& path)
{
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// One line of /proc/PID/status or smaps_rollup, in kB; -1 when missing.
long ProcKb(pid_t pid, const char* file, const char* field)
{
    // A file that can't be read gives an empty string, so the loop finds no line and the result is
    // -1.
    std::istringstream lines(ReadFile("/proc/" + std::to_string(pid) + '/' + file));
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(lines, line)) {
        // The colon right after the name makes this a match of the whole field: "Pss" takes the
        // "Pss:" line and passes over "Pss_Anon:". From "VmRSS:   51200 kB", strtol skips the
        // blanks and stops before the unit, giving 51200.
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::strtol(line.c_str() + n + 1, nullptr, 10);
    }
    return -1;
}

// Keeps the first two fields, the 1 and 5 minute averages: "0.52 0.41 0.30 1/234 5678" becomes
// "0.52 0.41".
std::string LoadAverage()
{
    std::istringstream s(ReadFile("/proc/loadavg"));
    std::string one, five;
    s >> one >> five;
    return one + ' ' + five;
}

// --- processes -----------------------------------------------------------------------

bool Running(pid_t pid)
{
    // waitpid with WNOHANG returns 0 while the child is alive. Once it has ended, this call reaps
    // it, and later calls get -1, which also reads as not running. The test for a positive pid
    // matters because waitpid takes 0 and -1 as "any child" of a group or of the process.
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

// Asks with SIGTERM first, then forces the end, and returns once the child is gone. The pid is set
// to -1 through the reference, so stopping it again, as StopAll does after WarmUp dropped a tool,
// does nothing.
void Stop(pid_t& pid)
{
    // Covers tools that were not started and a failed fork. kill with 0 or -1 would signal the
    // whole process group or every process within reach.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // 300 polls of 10 ms give the program about 3 seconds to end by itself.
    for (int i = 0; i < 300; ++i) {
        // Non-zero is either the pid just reaped or -1 because Running had reaped it before; in
        // both cases there is nothing left to wait for.
        if (waitpid(pid, nullptr, WNOHANG) != 0) {
            pid = -1;
            return;
        }
        SleepMs(10);
    }
    kill(pid, SIGKILL);
    // This wait may block, because SIGKILL can't be caught or ignored. It also clears the zombie.
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// --- the press and the marker ---------------------------------------------------

class Presser {
public:
    // Connects to the display named by DISPLAY. The pointer is null on failure and press and
    // release don't test it, so ok() has to be asked first.
    Presser() : m_dpy(XOpenDisplay(nullptr)) {}
    ~Presser()
    {
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }
    // A copy would close the same connection twice.
    Presser(const Presser&) = delete;
    Presser& operator=(const Presser&) = delete;
    bool ok() const { return m_dpy != nullptr; }

    // Holds Ctrl+Alt and presses `key`; returns the moment the press was sent.
    double press(KeySym key)
    {
        // The last argument of XTestFakeKeyEvent is a delay in milliseconds; CurrentTime is 0, so
        // the events go out without one.
        XTestFakeKeyEvent(m_dpy, code(XK_Control_L), True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code(XK_Alt_L), True, CurrentTime);
        // Waits until the server has handled the two modifiers, so their cost stays out of the
        // measured time and the key arrives with Ctrl+Alt already down.
        XSync(m_dpy, False);
        const double t0 = NowMs();
        XTestFakeKeyEvent(m_dpy, code(key), True, CurrentTime);
        // Sends the request without waiting for an answer. An XSync here would add a round trip
        // before the caller begins to wait for the marker.
        XFlush(m_dpy);
        return t0;
    }
    // Lets go in the reverse order of press. The closing XSync makes sure that the server sees all
    // keys up before the next press begins.
    void release(KeySym key)
    {
        XTestFakeKeyEvent(m_dpy, code(key), False, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code(XK_Alt_L), False, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code(XK_Control_L), False, CurrentTime);
        XSync(m_dpy, False);
    }

private:
    // Xlib loads the keyboard mapping at the first lookup, which is the one for Control, before
    // the clock is read; the lookup of the timed key is then local.
    KeyCode code(KeySym sym) { return XKeysymToKeycode(m_dpy, sym); }
    Display* m_dpy;
};


// --- the programs under test -----------------------------------------------------

enum Tool { kPlivona, kSxhkd, kXbindkeys, kFloor, kToolCount };
// Indexed by Tool, so the order must follow the enum. A new tool needs an entry in each of these
// tables, or its slot holds a null pointer.
constexpr std::array<const char*, kToolCount> kToolNames = {"plivona", "sxhkd", "xbindkeys",
                                                            "floor (vfork+exec)"};
// These are file names: MarkerPath builds the marker from them, PressOnce waits for the same name
// from inotify, and Log adds ".log". They must differ from one another, as the name alone tells
// whose target has written.
constexpr std::array<const char*, kToolCount> kMarkerNames = {"plivona", "sxhkd", "xbindkeys",
                                                              "floor"};
enum Target { kProgram, kScript, kTargetCount };
constexpr std::array<const char*, kTargetCount> kTargetNames = {"compiled program",
                                                                "shell script"};
// Ctrl+Alt+KEY of each program and target; none of them is bound by openbox.
constexpr KeySym kKeys[kToolCount][kTargetCount] = {
    {XK_b, XK_c}, {XK_d, XK_e}, {XK_f, XK_g}, {XK_h, XK_i}};
// The same keys as kKeys, as text for the configurations and the floor's arguments. Both tables
// must change together, and plivona's pair also in PlivonaConfig; otherwise a key is pressed that
// nobody has bound and WarmUp drops the tool.
constexpr const char* kKeyNames[kToolCount][kTargetCount] = {
    {"b", "c"}, {"d", "e"}, {"f", "g"}, {"h", "i"}};

// sxhkd and xbindkeys are empty when not installed. The markers have a folder to themselves
// because the watch reports every file closed after writing there, and logs or configurations
// would count as strays.
struct Paths {
    std::string plivona, data, marker, floor, tray, sxhkd, xbindkeys;
    std::string tmp, work, markers, script;
};

// Config.pv for plivona: launch slot 1 (Alt+Ctrl+B) starts the compiled
// target, launch slot 2 (Alt+Ctrl+C) the script, everything else unbound.
// Fifty lines, Windows-1251, CR LF.
std::string PlivonaConfig(const Paths& p)
{
    return bench::PlivonaConfig(
        {{1, "Alt+Ctrl"}, {2, "B"}, {3, "Alt+Ctrl"}, {4, "C"}, {11, p.marker}, {12, p.script}});
}

// From here on this function hides the enum of the same name, which is why targets are passed
// about as int.
std::string Target(const Paths& p, int target)
{
    return target == kProgram ? p.marker : p.script;
}

// A pid of -1 means not started or already stopped. `on` is set by WarmUp once a tool has started
// both of its targets, and OneRun presses for those tools alone.
struct Running4 {
    std::array<pid_t, kToolCount> pid{-1, -1, -1, -1};
    std::array<bool, kToolCount> on{};
    double plivonaStarted = 0;
};

// Start opens the log for appending, so it gathers the output of all runs of a tool.
std::string Log(const Paths& p, int tool)
{
    return p.tmp + "/" + kMarkerNames[static_cast<std::size_t>(tool)] + ".log";
}

// Both targets of a tool write this one file, so a tool can have one press under way at a time.
std::string MarkerPath(const Paths& p, int tool)
{
    return p.markers + "/" + kMarkerNames[static_cast<std::size_t>(tool)];
}

// Returns as soon as the processes are forked, before they have grabbed their keys; WarmUp finds
// out when they answer.
Running4 StartAll(const Paths& p)
{
    Running4 r;
    // Taken before the fork, since WarmUp measures the time for the splash from here.
    r.plivonaStarted = NowMs();
    r.pid[kPlivona] = Start({p.plivona}, p.work, MarkerPath(p, kPlivona), Log(p, kPlivona));

    if (!p.sxhkd.empty()) {
        std::string cfg;
        // For the first target this gives "ctrl + alt + d" and, indented below it, the path in
        // single quotes, which keep a path with blanks in one piece for the shell.
        for (int t = 0; t < kTargetCount; ++t)
            cfg += std::string("ctrl + alt + ") + kKeyNames[kSxhkd][t] + "\n    '" + Target(p, t)
                   + "'\n";
        WriteFile(p.tmp + "/sxhkdrc", cfg);
        // sxhkd runs its commands with $SHELL -c.
        r.pid[kSxhkd] = Start({p.sxhkd, "-c", p.tmp + "/sxhkdrc"}, p.tmp, MarkerPath(p, kSxhkd),
                              Log(p, kSxhkd), {{"SHELL", "/bin/sh"}});
    }
    if (!p.xbindkeys.empty()) {
        std::string cfg;
        // xbindkeys wants the order turned round: the command in double quotes first, the
        // combination below it. The inner single quotes are for the shell.
        for (int t = 0; t < kTargetCount; ++t)
            cfg += "\"'" + Target(p, t) + "'\"\n    control+alt + " + kKeyNames[kXbindkeys][t]
                   + "\n";
        WriteFile(p.tmp + "/xbindkeysrc", cfg);
        // With -n xbindkeys stays in the foreground. As a daemon it would leave the started pid
        // behind, and Running and Stop would act on a process that has ended.
        r.pid[kXbindkeys] = Start({p.xbindkeys, "-n", "-f", p.tmp + "/xbindkeysrc"}, p.tmp,
                                  MarkerPath(p, kXbindkeys), Log(p, kXbindkeys));
    }
    // The first element is both the program to execute and its argv[0]; then follows one KEY=PATH
    // argument per target, such as h=/path/to/marker.
    std::vector<std::string> floorArgs{p.floor};
    for (int t = 0; t < kTargetCount; ++t)
        floorArgs.push_back(std::string(kKeyNames[kFloor][t]) + "=" + Target(p, t));
    r.pid[kFloor] = Start(floorArgs, p.tmp, MarkerPath(p, kFloor), Log(p, kFloor));
    return r;
}

void StopAll(Running4& r)
{
    for (pid_t& pid : r.pid)
        Stop(pid);
}

// `ms` stays empty when no marker came in time, which OneRun counts as a lost press.
struct Sample {
    std::optional<double> ms;
    int strays = 0;
};

Sample PressOnce(Presser& presser, MarkerWatch& watch, int tool, int target, double timeoutMs)
{
    Sample s;
    // A late marker of an earlier press by the same tool has the same name and would pass for the
    // answer to this one, giving far too short a time. It is removed before the press and counted
    // as a stray.
    s.strays = watch.drain();
    const KeySym key = kKeys[tool][target];
    const double t0 = presser.press(key);
    const auto t1 = watch.wait(kMarkerNames[static_cast<std::size_t>(tool)], timeoutMs, s.strays);
    // Done after a timeout as well, or the keys would stay down into the next press.
    presser.release(key);
    if (t1)
        s.ms = *t1 - t0;
    return s;
}

// Presses every combination until each has written its marker once (the
// programs have their grabs), then waits until plivona's splash has gone
// (about 2 s after its start) and sends each combination one more press.
void WarmUp(Presser& presser, MarkerWatch& watch, Running4& r, const Paths& p)
{
    for (int tool = 0; tool < kToolCount; ++tool) {
        if (r.pid[static_cast<std::size_t>(tool)] <= 0)
            continue;
        // A tool passes if both targets answered; the first one that fails ends the inner loop.
        bool ok = true;
        for (int t = 0; t < kTargetCount && ok; ++t) {
            ok = false;
            // Each target gets 20 seconds. A failed try takes about 700 ms, 500 waiting and 200
            // pausing, so there are some 28 tries, fewer if the program ends before.
            const double end = NowMs() + 20000;
            while (!ok && NowMs() < end && Running(r.pid[static_cast<std::size_t>(tool)])) {
                ok = PressOnce(presser, watch, tool, t, 500).ms.has_value();
                SleepMs(ok ? 50 : 200);
            }
        }
        r.on[static_cast<std::size_t>(tool)] = ok;
        // A tool that failed is stopped so that it doesn't load the machine while the others are
        // measured.
        if (!ok) {
            std::fprintf(stderr, "bench_hotkey: %s did not start its targets; its log:\n%s\n",
                         kToolNames[static_cast<std::size_t>(tool)],
                         ReadFile(Log(p, tool)).c_str());
            Stop(r.pid[static_cast<std::size_t>(tool)]);
        }
    }
    // Counted from the start of plivona, not from now: after a warm-up of 1500 ms this sleeps
    // another 2500 ms, and after one of more than 4 seconds not at all.
    const double settled = r.plivonaStarted + 4000;
    if (NowMs() < settled)
        SleepMs(settled - NowMs());
    for (int tool = 0; tool < kToolCount; ++tool) {
        for (int t = 0; t < kTargetCount && r.on[static_cast<std::size_t>(tool)]; ++t) {
            PressOnce(presser, watch, tool, t, 2000);
            SleepMs(50);
        }
    }
}

using Samples = std::array<std::array<std::vector<double>, kTargetCount>, kToolCount>;

// Lost presses are counted apart and leave no figure in `ms`, so medians cover answered presses
// alone.
struct RunResult {
    Samples ms;
    std::array<std::array<int, kTargetCount>, kToolCount> lost{};
    int strays = 0;
    std::array<bool, kToolCount> on{};
    std::string loadBefore, loadAfter;
    double seconds = 0;
};

// The generator comes by reference so that each run goes on in its sequence instead of repeating
// the orders of the run before.
RunResult OneRun(Presser& presser, MarkerWatch& watch, const Paths& p, int presses,
                 std::mt19937& rng)
{
    RunResult res;
    res.loadBefore = LoadAverage();
    const double begin = NowMs();
    Running4 r = StartAll(p);
    WarmUp(presser, watch, r, p);
    res.on = r.on;
    std::vector<std::pair<int, int>> order;
    for (int tool = 0; tool < kToolCount; ++tool) {
        for (int t = 0; t < kTargetCount; ++t) {
            if (r.on[static_cast<std::size_t>(tool)])
                order.emplace_back(tool, t);
        }
    }
    std::uniform_real_distribution<double> jitter(0, 20);
    for (int round = 0; round < presses; ++round) {
        // Shuffling the same list keeps each pair in it exactly once per round, so for every pair
        // the samples and the lost presses add up to `presses`.
        std::shuffle(order.begin(), order.end(), rng);
        for (const auto& [tool, t] : order) {
            const Sample s = PressOnce(presser, watch, tool, t, 2000);
            res.strays += s.strays;
            if (s.ms)
                res.ms[static_cast<std::size_t>(tool)][static_cast<std::size_t>(t)].push_back(*s.ms);
            else
                ++res.lost[static_cast<std::size_t>(tool)][static_cast<std::size_t>(t)];
            // Let the started target and its starter settle; the random part
            // keeps presses from keeping step with anybody's timer.
            SleepMs(40 + jitter(rng));
        }
    }
    // Has to come before StopAll, which sets the pids to -1.
    if (!Running(r.pid[kPlivona]))
        std::fprintf(stderr, "bench_hotkey: plivona ended during the run; its log:\n%s\n",
                     ReadFile(Log(p, kPlivona)).c_str());
    StopAll(r);
    // Picks up markers that were written after the last press had stopped waiting.
    res.strays += watch.drain();
    res.seconds = (NowMs() - begin) / 1000;
    res.loadAfter = LoadAverage();
    return res;
}

// The faster of sxhkd and xbindkeys by median for `target`; -1 when neither ran.
int FasterPeer(const Samples& ms, int target)
{
    int best = -1;
    for (int tool : {kSxhkd, kXbindkeys}) {
        const auto& v = ms[static_cast<std::size_t>(tool)][static_cast<std::size_t>(target)];
        // The median of an empty list is 0 and would win against any real figure.
        if (v.empty())
            continue;
        if (best < 0
            || Median(v) < Median(ms[static_cast<std::size_t>(best)][static_cast<std::size_t>(target)]))
            best = tool;
    }
    return best;
}

struct Ratios {
    double peer = 0;  // plivona / faster peer, medians
    double floor = 0; // plivona / floor, medians
    int peerTool = -1;
};

Ratios RatiosOf(const Samples& ms, int target)
{
    Ratios r;
    const auto& mine = ms[kPlivona][static_cast<std::size_t>(target)];
    const auto& floor = ms[kFloor][static_cast<std::size_t>(target)];
    // Set before the early return, so the peer is named even when plivona has no samples.
    r.peerTool = FasterPeer(ms, target);
    if (mine.empty())
        return r;
    if (r.peerTool >= 0)
        r.peer = Median(mine)
                 / Median(ms[static_cast<std::size_t>(r.peerTool)][static_cast<std::size_t>(target)]);
    if (!floor.empty())
        r.floor = Median(mine) / Median(floor);
    return r;
}

void PrintTable(const Samples& ms, const std::array<std::array<int, kTargetCount>, kToolCount>* lost)
{
    std::printf("  %-20s", "");
    for (const char* t : kTargetNames)
        std::printf(" | %-28s", t);
    std::printf("\n  %-20s", "press to marker");
    for (int t = 0; t < kTargetCount; ++t)
        std::printf(" | %8s %8s %5s %4s", "median", "p90", "n", "lost");
    std::printf("\n");
    for (int tool = 0; tool < kToolCount; ++tool) {
        std::printf("  %-20s", kToolNames[static_cast<std::size_t>(tool)]);
        for (int t = 0; t < kTargetCount; ++t) {
            const auto& v = ms[static_cast<std::size_t>(tool)][static_cast<std::size_t>(t)];
            const int l = lost ? (*lost)[static_cast<std::size_t>(tool)][static_cast<std::size_t>(t)] : 0;
            // Both branches fill the 28 columns that the heading reserves for a target, which
            // keeps the table aligned.
            if (v.empty())
                std::printf(" | %28s", "not available");
            else
                std::printf(" | %5.2f ms %5.2f ms %5zu %4d", Median(v), Percentile(v, 0.9),
                            v.size(), l);
        }
        std::printf("\n");
    }
}

// --- memory ------------------------------------------------------------------------

struct Memory {
    // RSS counts shared library pages in full, while PSS divides them among the processes that map
    // them.
    long rss = -1; // kB
    long pss = -1; // kB
};

Memory MemoryAfterStart(const std::vector<std::string>& argv, const std::string& dir,
                        const std::string& log, double settleMs)
{
    Memory m;
    // No hotkey is pressed here, so the marker is just /dev/null.
    pid_t pid = Start(argv, dir, "/dev/null", log);
    SleepMs(settleMs);
    // If the program has ended by now both figures stay at -1, and main drops the sample.
    if (Running(pid)) {
        m.rss = ProcKb(pid, "status", "VmRSS");
        m.pss = ProcKb(pid, "smaps_rollup", "Pss");
    }
    Stop(pid);
    return m;
}

void Usage()
{
    std::fprintf(stderr,
                 "usage: bench_hotkey --plivona EXE --data DIR --marker EXE --floor EXE --tray "
                 "EXE [--presses N] [--runs N] [--memory N]\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each run shows when it is done
    Paths p;
    int presses = 30;
    int runs = 5;
    int memorySamples = 3;
    // Options are read as pairs of name and value. Counts are raised to at least 1, so "--runs 0"
    // or a word that atoi reads as 0 still gives one run.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const std::string val = argv[i + 1];
        if (opt == "--plivona")
            p.plivona = AbsolutePath(val);
        else if (opt == "--data")
            p.data = AbsolutePath(val);
        else if (opt == "--marker")
            p.marker = AbsolutePath(val);
        else if (opt == "--floor")
            p.floor = AbsolutePath(val);
        else if (opt == "--tray")
            p.tray = AbsolutePath(val);
        else if (opt == "--presses")
            presses = std::max(1, std::atoi(val.c_str()));
        else if (opt == "--runs")
            runs = std::max(1, std::atoi(val.c_str()));
        else if (opt == "--memory")
            memorySamples = std::max(1, std::atoi(val.c_str()));
    }
    // These four have to be given, as an option left out leaves an empty path that fails the test.
    // The two peers are not in the list because the benchmark can do without them.
    for (const std::string* exe : {&p.plivona, &p.marker, &p.floor, &p.tray}) {
        if (!IsExecutable(*exe)) {
            std::fprintf(stderr, "bench_hotkey: missing program '%s'\n", exe->c_str());
            Usage();
            return 2;
        }
    }
    // Tested up front because ReadFile gives an empty string for an unreadable file, and the copy
    // for plivona would then be empty without notice.
    const std::string help = p.data + "/pv11.pvh";
    if (access(help.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "bench_hotkey: no %s\n", help.c_str());
        return 2;
    }
    p.sxhkd = FindInPath("sxhkd");
    p.xbindkeys = FindInPath("xbindkeys");

    Presser presser;
    if (!presser.ok()) {
        std::fprintf(stderr, "bench_hotkey: no X display (run it under tests/xsession.sh)\n");
        return 1;
    }
    // mkdtemp writes the final name over the X's, so this must be a writable array. The fresh
    // folder keeps simultaneous benchmarks apart.
    char tmpl[] = "/tmp/plivona-bench.XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    p.tmp = tmpl;
    p.work = p.tmp + "/work";
    p.markers = p.tmp + "/markers";
    p.script = p.tmp + "/marker.sh";
    mkdir(p.work.c_str(), 0755);
    mkdir(p.markers.c_str(), 0755);
    // The redirection opens the marker for writing and closes it again, which is enough for the
    // close event although no byte is written. The colon is a shell builtin, so no further process
    // is started.
    WriteFile(p.script, "#!/bin/sh\n: > \"$PLIVONA_BENCH_MARKER\"\n", 0755);
    // The configuration holds the path of the script, so p.script must be set by now.
    WriteFile(p.work + "/Config.pv", PlivonaConfig(p));
    WriteFile(p.work + "/pv11.pvh", ReadFile(help));
    // inotify reports what happens after the watch is added, so it has to exist before the first
    // program starts, and the folder before the watch.
    MarkerWatch watch(p.markers);
    if (!watch.ok())
        return 1;

    std::printf("Plivona hotkey benchmark: %d runs of %d interleaved presses per program and "
                "target\n",
                runs, presses);
    std::printf("(time from an XTest press of Ctrl+Alt+KEY to the bound target having written its "
                "marker;\n sxhkd and xbindkeys run it with sh -c, plivona and the floor start it "
                "directly)\n");
    std::printf("cores: %ld, load average (1 and 5 min) at start: %s\n\n",
                sysconf(_SC_NPROCESSORS_ONLN), LoadAverage().c_str());
    if (p.sxhkd.empty() || p.xbindkeys.empty())
        std::printf("sxhkd or xbindkeys is not installed (bash scripts/install-deps.sh --bench)\n\n");

    // The fixed seed makes the order of presses repeatable as long as the same tools take part.
    std::mt19937 rng(20261215);
    Samples all;
    std::array<std::vector<Ratios>, kTargetCount> perRun;
    for (int run = 0; run < runs; ++run) {
        const RunResult res = OneRun(presser, watch, p, presses, rng);
        std::printf("Run %d of %d (%.0f s, load %s -> %s%s):\n", run + 1, runs, res.seconds,
                    res.loadBefore.c_str(), res.loadAfter.c_str(),
                    res.strays ? ", markers out of turn seen" : "");
        PrintTable(res.ms, &res.lost);
        for (int t = 0; t < kTargetCount; ++t) {
            const Ratios r = RatiosOf(res.ms, t);
            perRun[static_cast<std::size_t>(t)].push_back(r);
            std::printf("  %-16s plivona / %-9s %.2f   plivona / floor %.2f\n",
                        kTargetNames[static_cast<std::size_t>(t)],
                        r.peerTool >= 0 ? kToolNames[static_cast<std::size_t>(r.peerTool)] : "-",
                        r.peer, r.floor);
            for (int tool = 0; tool < kToolCount; ++tool) {
                auto& dst = all[static_cast<std::size_t>(tool)][static_cast<std::size_t>(t)];
                const auto& src = res.ms[static_cast<std::size_t>(tool)][static_cast<std::size_t>(t)];
                // Pools the single presses of all runs, so the closing table shows medians over
                // presses and not over the medians of runs.
                dst.insert(dst.end(), src.begin(), src.end());
            }
        }
        std::printf("\n");
    }

    std::printf("All runs together:\n");
    PrintTable(all, nullptr);
    std::printf("\nPer-run ratios of the medians (goal: plivona / faster peer <= 0.60):\n");
    for (int t = 0; t < kTargetCount; ++t) {
        std::vector<double> peer, floor;
        std::string peerList, floorList;
        char buf[32];
        for (const Ratios& r : perRun[static_cast<std::size_t>(t)]) {
            if (r.peer > 0) {
                peer.push_back(r.peer);
                std::snprintf(buf, sizeof buf, " %.2f", r.peer);
                peerList += buf;
            }
            if (r.floor > 0) {
                floor.push_back(r.floor);
                std::snprintf(buf, sizeof buf, " %.2f", r.floor);
                floorList += buf;
            }
        }
        std::printf("  %s\n", kTargetNames[static_cast<std::size_t>(t)]);
        // An empty list has no smallest or largest element to print.
        if (!peer.empty())
            std::printf("    plivona / faster peer:%s  (median %.2f, range %.2f-%.2f)\n",
                        peerList.c_str(), Median(peer), *std::min_element(peer.begin(), peer.end()),
                        *std::max_element(peer.begin(), peer.end()));
        if (!floor.empty())
            std::printf("    plivona / floor:      %s  (median %.2f, range %.2f-%.2f)\n",
                        floorList.c_str(), Median(floor),
                        *std::min_element(floor.begin(), floor.end()),
                        *std::max_element(floor.begin(), floor.end()));
    }

    // Memory: each program started alone, read once its splash has gone and
    // it sits in the tray; the two take turns.
    std::printf("\nResident memory 5 s after start (%d starts each, medians; goal plivona / tray "
                "app <= 1.15):\n",
                memorySamples);
    std::vector<double> pliRss, pliPss, trayRss, trayPss, ratios;
    // MemoryAfterStart stops its program before it returns, so the two are not up together. Taking
    // turns spreads slow changes of the machine over both, and a round takes at least 10 seconds.
    for (int i = 0; i < memorySamples; ++i) {
        const Memory a = MemoryAfterStart({p.plivona}, p.work, Log(p, kPlivona), 5000);
        const Memory b = MemoryAfterStart({p.tray}, p.tmp, p.tmp + "/tray.log", 5000);
        if (a.rss > 0) {
            pliRss.push_back(static_cast<double>(a.rss));
            pliPss.push_back(static_cast<double>(a.pss));
        }
        if (b.rss > 0) {
            trayRss.push_back(static_cast<double>(b.rss));
            trayPss.push_back(static_cast<double>(b.pss));
        }
        // Pairs the two starts of one round; these give the range printed below, while the main
        // figure is the ratio of the two medians.
        if (a.rss > 0 && b.rss > 0)
            ratios.push_back(static_cast<double>(a.rss) / static_cast<double>(b.rss));
    }
    if (!pliRss.empty() && !trayRss.empty()) {
        std::printf("  %-36s RSS %7.0f kB   PSS %7.0f kB\n", "plivona", Median(pliRss),
                    Median(pliPss));
        std::printf("  %-36s RSS %7.0f kB   PSS %7.0f kB\n",
                    "minimal tray app (same windows)", Median(trayRss), Median(trayPss));
        std::printf("  ratio plivona / tray app: RSS %.2f (per start %.2f-%.2f)   PSS %.2f\n",
                    Median(pliRss) / Median(trayRss), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()),
                    Median(pliPss) / Median(trayPss));
    } else {
        std::printf("  not measured: %s did not stay up\n", pliRss.empty() ? "plivona" : "the tray app");
    }

    // This overload reports through the error code instead of throwing, so a failed removal
    // doesn't change the exit status. The logs go with the folder.
    std::error_code ignored;
    std::filesystem::remove_all(p.tmp, ignored);
    return 0;
}
