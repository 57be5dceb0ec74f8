// Hotkey benchmark, run under tests/xsession.sh (see bench/run.sh).
//
//  1. Press to program start: an XTest press of Ctrl+Alt+B until the bound
//     program (bench_marker, directly or from a small shell script) has
//     written the moment it started.  Plivona's X11 backend, whose notice
//     handler calls shellOpen(target), against sxhkd and xbindkeys bound to
//     the same combination and running the same target through `sh -c` as
//     they always do.  The three take turns in rounds; medians per tool.
//  2. Registering the 17 bindings at once and withdrawing them again.
//  3. Resident memory of the real plivona program after its start against
//     a minimal Qt tray application.
#include "app/platform/x11/X11Services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using plivona::kModAlt;
using plivona::kModControl;
using plivona::kModShift;

long long NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

// Runs Qt's events (Plivona's notices among them) until `done` or timeout.
bool Wait(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        usleep(100);
    }
    return true;
}

class Presser {
public:
    Presser() : m_dpy(XOpenDisplay(nullptr)) {}
    ~Presser()
    {
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }
    bool ok() const { return m_dpy != nullptr; }

    // Holds Ctrl+Alt, then presses B; returns the moment of the press.
    long long press()
    {
        const KeyCode ctrl = XKeysymToKeycode(m_dpy, XK_Control_L);
        const KeyCode alt = XKeysymToKeycode(m_dpy, XK_Alt_L);
        XTestFakeKeyEvent(m_dpy, ctrl, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, alt, True, CurrentTime);
        XSync(m_dpy, False);
        const long long t0 = NowNs();
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, XK_b), True, CurrentTime);
        XFlush(m_dpy);
        return t0;
    }
    void release()
    {
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, XK_b), False, CurrentTime);
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, XK_Alt_L), False, CurrentTime);
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, XK_Control_L), False, CurrentTime);
        XSync(m_dpy, False);
    }

private:
    Display* m_dpy;
};

struct Setup {
    QString markerFile;
    Presser presser;
};

// One press; the latency in ms, or nothing when the program did not start.
std::optional<double> MeasureOnce(Setup& s)
{
    QFile::remove(s.markerFile);
    const long long t0 = s.presser.press();
    const bool started = Wait([&] { return QFileInfo::exists(s.markerFile); }, 3000);
    s.presser.release();
    if (!started)
        return std::nullopt;
    QFile f(s.markerFile);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const long long t1 = f.readAll().trimmed().toLongLong();
    // Let the started program and its launcher finish before the next press.
    QThread::msleep(30);
    QCoreApplication::processEvents();
    return static_cast<double>(t1 - t0) / 1e6;
}

// Presses until the first start (the binder has its grab), at most ~5 s.
bool WarmUp(Setup& s)
{
    for (int i = 0; i < 25; ++i) {
        if (MeasureOnce(s))
            return MeasureOnce(s).has_value();
        QThread::msleep(200);
    }
    return false;
}

struct Peer {
    QString name;
    QString program;
    std::function<QStringList(const QString& configFile)> args;
    std::function<QByteArray(const QString& command)> config;
};

void Report(const char* what, const std::vector<double>& ms)
{
    std::printf("  %-28s median %7.3f ms   p90 %7.3f ms   (n=%zu)\n", what, Median(ms),
                Percentile(ms, 0.9), ms.size());
}

long VmRssKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Starts `program` in `dir`, waits `settleMs`, reads its resident memory.
long RssAfterStart(const QString& program, const QString& dir, int settleMs)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, {});
    if (!p.waitForStarted(5000))
        return -1;
    QThread::msleep(static_cast<unsigned long>(settleMs));
    const long kb = p.state() == QProcess::Running ? VmRssKb(p.processId()) : -1;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
    return kb;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int runs = 30;
    QString plivonaExe;
    QString dataDir;
    const QString here = QCoreApplication::applicationDirPath();
    QString markerExe = here + QStringLiteral("/bench_marker");
    QString trayExe = here + QStringLiteral("/bench_tray");
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(3, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--plivona"))
            plivonaExe = args[i + 1];
        else if (args[i] == QLatin1String("--data"))
            dataDir = args[i + 1];
        else if (args[i] == QLatin1String("--marker"))
            markerExe = args[i + 1];
        else if (args[i] == QLatin1String("--tray"))
            trayExe = args[i + 1];
    }

    QTemporaryDir tmp;
    Setup setup;
    if (!setup.presser.ok() || !tmp.isValid()) {
        std::fprintf(stderr, "bench_hotkey: no X display (run it under tests/xsession.sh)\n");
        return 1;
    }
    setup.markerFile = tmp.filePath(QStringLiteral("marker"));
    qputenv("PLIVONA_BENCH_MARKER", setup.markerFile.toLocal8Bit());
    qputenv("SHELL", "/bin/sh");

    const QString script = tmp.filePath(QStringLiteral("marker.sh"));
    {
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n'" + markerExe.toLocal8Bit() + "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    std::printf("Plivona hotkey benchmark (%d presses per tool and target)\n\n", runs);

    // --- 1. press to program start ---------------------------------------------
    const std::vector<Peer> peers = {
        {QStringLiteral("sxhkd"), QStringLiteral("sxhkd"),
         [](const QString& cfg) { return QStringList{QStringLiteral("-c"), cfg}; },
         [](const QString& cmd) { return "ctrl + alt + b\n    " + cmd.toLocal8Bit() + "\n"; }},
        {QStringLiteral("xbindkeys"), QStringLiteral("xbindkeys"),
         [](const QString& cfg) {
             return QStringList{QStringLiteral("-n"), QStringLiteral("-f"), cfg};
         },
         [](const QString& cmd) {
             return "\"" + cmd.toLocal8Bit() + "\"\n    control+alt + b\n";
         }},
    };

    const std::pair<const char*, QString> targets[] = {{"program", markerExe},
                                                       {"shell script", script}};
    constexpr int kRounds = 3;
    std::vector<std::pair<QString, double>> summary;
    for (const auto& [targetName, target] : targets) {
        std::printf("Press to start of the bound %s (%s):\n", targetName,
                    QFileInfo(target).fileName().toLocal8Bit().constData());
        std::vector<double> plivona;
        std::vector<std::vector<double>> peerMs(peers.size());
        std::vector<bool> peerAvailable(peers.size(), true);
        for (int round = 0; round < kRounds; ++round) {
            const int n = runs / kRounds + (round < runs % kRounds ? 1 : 0);
            {
                plivona::X11Services services;
                services.setNoticeHandler([&](std::uint32_t, std::uint32_t) {
                    services.shellOpen(target.toStdString(), "open", plivona::kShowNormal);
                });
                if (!services.registerHotKey(15, kModControl | kModAlt, 'B') || !WarmUp(setup)) {
                    std::fprintf(stderr, "bench_hotkey: Plivona's hotkey did not work\n");
                    return 1;
                }
                for (int i = 0; i < n; ++i) {
                    if (auto ms = MeasureOnce(setup))
                        plivona.push_back(*ms);
                }
            }
            for (std::size_t p = 0; p < peers.size(); ++p) {
                const Peer& peer = peers[p];
                if (!peerAvailable[p])
                    continue;
                if (QStandardPaths::findExecutable(peer.program).isEmpty()) {
                    peerAvailable[p] = false;
                    continue;
                }
                const QString cfg = tmp.filePath(peer.name + QStringLiteral(".conf"));
                QFile f(cfg);
                f.open(QIODevice::WriteOnly);
                f.write(peer.config(target));
                f.close();
                QProcess proc;
                proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                proc.setStandardOutputFile(QProcess::nullDevice());
                proc.start(peer.program, peer.args(cfg));
                if (!proc.waitForStarted(5000) || !WarmUp(setup)) {
                    std::fprintf(stderr, "bench_hotkey: %s did not start the target\n",
                                 peer.name.toLocal8Bit().constData());
                    peerAvailable[p] = false;
                } else {
                    for (int i = 0; i < n; ++i) {
                        if (auto ms = MeasureOnce(setup))
                            peerMs[p].push_back(*ms);
                    }
                }
                proc.terminate();
                if (!proc.waitForFinished(3000)) {
                    proc.kill();
                    proc.waitForFinished(3000);
                }
            }
        }
        Report("Plivona (X11Services)", plivona);
        double fastestPeer = 0;
        QString fastestName;
        for (std::size_t p = 0; p < peers.size(); ++p) {
            if (!peerAvailable[p] || peerMs[p].empty()) {
                std::printf("  %-28s not available\n", peers[p].name.toLocal8Bit().constData());
                continue;
            }
            Report(peers[p].name.toLocal8Bit().constData(), peerMs[p]);
            const double m = Median(peerMs[p]);
            if (fastestName.isEmpty() || m < fastestPeer) {
                fastestPeer = m;
                fastestName = peers[p].name;
            }
        }
        if (!fastestName.isEmpty() && fastestPeer > 0) {
            const double ratio = Median(plivona) / fastestPeer;
            std::printf("  ratio Plivona / %s = %.2f (goal <= 0.60)\n\n",
                        fastestName.toLocal8Bit().constData(), ratio);
            summary.emplace_back(QString::fromLatin1(targetName), ratio);
        } else {
            std::printf("\n");
        }
    }

    // --- 2. registering and withdrawing the 17 bindings ---------------------------
    {
        static constexpr int kIds[17] = {15,  31,  47,  63,  79,  95,  111, 127, 143,
                                         159, 271, 287, 303, 319, 335, 351, 367};
        plivona::X11Services services;
        std::vector<double> reg, unreg;
        const int repeats = 50;
        bool allGood = true;
        for (int r = 0; r < repeats; ++r) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 17; ++i) {
                // Ctrl+Shift+C .. Ctrl+Shift+S, the last one as the InfoHotkey.
                const bool ok = i == 13 ? services.registerHotKey(kIds[i], 7, 13)
                                        : services.registerHotKey(kIds[i], kModControl | kModShift,
                                                                  'C' + i);
                allGood = allGood && ok;
            }
            reg.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            t.restart();
            for (int id : kIds)
                services.unregisterHotKey(id);
            unreg.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            QCoreApplication::processEvents();
        }
        std::printf("Registering the 17 bindings (%d repeats)%s:\n", repeats,
                    allGood ? "" : " -- SOME REFUSED");
        Report("register all 17", reg);
        Report("unregister all 17", unreg);
        std::printf("\n");
    }

    // --- 3. resident memory ----------------------------------------------------------
    std::printf("Resident memory 3 s after start:\n");
    const long trayKb = QFileInfo(trayExe).isExecutable()
                            ? RssAfterStart(trayExe, tmp.path(), 3000)
                            : -1;
    long plivonaKb = -1;
    if (!plivonaExe.isEmpty() && QFileInfo(plivonaExe).isExecutable()) {
        // A working folder of its own, with the program's data files if given.
        const QString work = tmp.filePath(QStringLiteral("plivona-cwd"));
        QDir().mkpath(work);
        if (!dataDir.isEmpty()) {
            for (const QFileInfo& fi : QDir(dataDir).entryInfoList(QDir::Files))
                QFile::copy(fi.filePath(), work + u'/' + fi.fileName());
        }
        plivonaKb = RssAfterStart(QFileInfo(plivonaExe).absoluteFilePath(), work, 3000);
    }
    if (trayKb > 0)
        std::printf("  %-28s %7ld kB\n", "minimal Qt tray app", trayKb);
    else
        std::printf("  %-28s not measured\n", "minimal Qt tray app");
    if (plivonaKb > 0) {
        std::printf("  %-28s %7ld kB\n", "plivona", plivonaKb);
        if (trayKb > 0)
            std::printf("  ratio plivona / tray app = %.2f\n", double(plivonaKb) / double(trayKb));
    } else {
        std::printf("  %-28s skipped (%s)\n", "plivona",
                    plivonaExe.isEmpty() ? "no --plivona given" : "not built or did not start");
    }

    if (!summary.empty()) {
        std::printf("\nSummary of latency ratios (goal <= 0.60):");
        for (const auto& [name, ratio] : summary)
            std::printf("  %s %.2f", name.toLocal8Bit().constData(), ratio);
        std::printf("\n");
    }
    return 0;
}
