// Press to start through the desktop portal, run in the KDE Plasma Wayland
// session of tests/wayland/session.sh (see bench/wayland.sh).
//
// The real `plivona` (on Qt's Wayland plugin) and the floor, a minimal portal
// client that starts its target by fork and exec on Activated
// (portal_peer), each hold a Ctrl+Alt combination through the portal.  The
// benchmark holds Ctrl+Alt on the session's keyboard (KWin's fake input),
// presses the key, and waits with inotify until the target (bench_marker) has
// written its marker.  The two programs' presses alternate, in a new order
// every round.
#include "BenchSupport.h"
#include "FakeInput.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;

constexpr unsigned kCtrl = 29, kAlt = 56, kKeyB = 48, kKeyH = 35;

struct Program {
    const char* name = "";
    unsigned key = 0;
    std::string marker;
    pid_t pid = -1;
    std::vector<double> ms;
    int missed = 0;
};

// One press: Ctrl+Alt held, then the key; the time until the marker.
std::optional<double> PressToMarker(FakeInput* input, MarkerWatch& watch, const Program& p)
{
    fake_input_key(input, kCtrl, 1);
    fake_input_key(input, kAlt, 1);
    SleepMs(20);
    watch.drain();
    const double t0 = NowMs();
    fake_input_key(input, p.key, 1);
    int strays = 0;
    const auto seen = watch.wait(p.marker, 3000, strays);
    fake_input_key(input, p.key, 0);
    fake_input_key(input, kAlt, 0);
    fake_input_key(input, kCtrl, 0);
    if (!seen)
        return std::nullopt;
    return *seen - t0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: bench_portal PLIVONA DATA MARKER PORTAL_PEER PRESSES\n");
        return 2;
    }
    const std::string plivona = argv[1], data = argv[2], marker = argv[3], peer = argv[4];
    const int presses = std::atoi(argv[5]);
    char tmpl[] = "/tmp/bench-portal-XXXXXX";
    const std::string work = mkdtemp(tmpl);
    const std::string markers = work + "/markers";
    mkdir(markers.c_str(), 0755);
    if (chdir(work.c_str()) != 0)
        return 1;
    WriteFile("Config.pv", PlivonaConfig({{1, "Alt+Ctrl"}, {2, "B"}, {11, marker}}));
    WriteFile("pv11.pvh", ReadFile(data + "/pv11.pvh"));

    std::vector<Program> programs(2);
    programs[0].name = "plivona";
    programs[0].key = kKeyB;
    programs[0].marker = "plivona";
    programs[1].name = "floor (portal client, fork+exec)";
    programs[1].key = kKeyH;
    programs[1].marker = "floor";
    programs[0].pid = Start({plivona}, "", markers + "/plivona", work + "/plivona.log",
                            {{"QT_QPA_PLATFORM", "wayland"}});
    programs[1].pid = Start({peer, "org.example.PortalFloor", "CTRL+ALT+H", marker}, "", markers + "/floor",
                            work + "/floor.log");
    FakeInput* input = fake_input_open();
    MarkerWatch watch(markers);
    if (!input || !watch.ok()) {
        std::fprintf(stderr, "bench_portal: no fake input or no inotify\n");
        return 1;
    }
    // Both bound: each press fires within a few seconds of the start.
    for (Program& p : programs) {
        bool bound = false;
        for (int i = 0; i < 40 && !bound; ++i) {
            bound = PressToMarker(input, watch, p).has_value();
            if (!bound)
                SleepMs(250);
        }
        if (!bound) {
            std::fprintf(stderr, "bench_portal: %s never fired\n", p.name);
            return 1;
        }
    }
    std::mt19937 rng(12345);
    for (int round = 0; round < presses; ++round) {
        std::vector<std::size_t> order = {0, 1};
        std::shuffle(order.begin(), order.end(), rng);
        for (std::size_t i : order) {
            SleepMs(60);
            if (const auto ms = PressToMarker(input, watch, programs[i]))
                programs[i].ms.push_back(*ms);
            else
                ++programs[i].missed;
        }
    }
    std::printf("press to target start through the desktop portal (KDE Plasma 6, KWin's fake input), "
                "%d presses each, ms\n",
                presses);
    std::printf("  %-34s %8s %8s %8s %7s\n", "", "median", "p90", "max", "missed");
    for (const Program& p : programs)
        std::printf("  %-34s %8.2f %8.2f %8.2f %7d\n", p.name, Median(p.ms), Percentile(p.ms, 0.9),
                    Percentile(p.ms, 1.0), p.missed);
    std::printf("  plivona / floor (medians): %.2f\n", Median(programs[0].ms) / Median(programs[1].ms));
    fake_input_close(input);
    for (const Program& p : programs) {
        kill(p.pid, SIGTERM);
        waitpid(p.pid, nullptr, 0);
    }
    return 0;
}
