// Plivona: system-wide hotkeys for programs, standard commands and folders.
//
// Start-up creates the splash window (the main window: closing it ends the
// program), then the editor window with its start-up work, then the report
// window, and runs the message loop.  Files are resolved against the current
// directory.
#include "app/CommandLine.h"
#include "app/DeliveredFiles.h"
#include "app/platform/SystemServices.h"
#ifdef _WIN32
#include "app/platform/win32/Console.h"
#else
#include "app/platform/linux/PressRequest.h"
#include "app/platform/x11/SessionRestart.h"
#endif
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/TForm3.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

int main(int argc, char* argv[])
{
    // --version and --help are answered before any window or display opens,
    // and so is --press, which hands a press to the running copy.  A start
    // without arguments makes no C++ stream: the first one sets up the C++
    // library's locales, memory the tray program would keep for good.
    if (argc > 1) {
        std::ostringstream answer;
        std::ostringstream errors;
        const plivona::CommandLineRequest request = plivona::ReadCommandLine(argc, argv, answer, errors);
        if (request.kind == plivona::CommandLineRequest::Kind::Answered) {
#ifdef _WIN32
            plivona::win32::UseParentConsole();
#endif
            const std::string text = answer.str();
            const std::string error = errors.str();
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
            std::fwrite(error.data(), 1, error.size(), stderr);
            return request.status;
        }
#ifndef _WIN32
        if (request.kind == plivona::CommandLineRequest::Kind::Press) {
            QCoreApplication core(argc, argv);
            const plivona::PressOutcome outcome = plivona::SendPress(request.pressId);
            const std::string line = plivona::PressOutcomeLine(outcome, request.pressId);
            if (!line.empty()) {
                const std::string text = line + "\n";
                std::fwrite(text.data(), 1, text.size(), stderr);
            }
            // Ends here, without the teardown: Qt's D-Bus thread, stopping
            // after the application object, now and then writes lines of
            // its own about types it no longer has, and stderr holds one.
            std::fflush(nullptr);
            std::_Exit(plivona::PressExitStatus(outcome));
        }
#endif
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plivona"));
    // The standard texts (buttons, file dialog, context menus) in Russian too.
    plivona::InstallQtRussian(app);
    // Hiding every window sends the program to the tray; only closing the
    // splash window ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt spreads large fills (the pictures drawn at start-up) over the
    // threads of its global pool, which would then idle for half a minute,
    // a megabyte each under Wine; a tray utility that draws now and then
    // lets them go as soon as they are done.
    QThreadPool::globalInstance()->setExpiryTimeout(0);
#ifndef _WIN32
    // Its autostart entry starts the program at log-in, not the session.
    plivona::KeepOutOfSavedSessions(app);
#endif

#ifdef _WIN32
    // Started in the user's own folder, %APPDATA%\Plivona, as the installer's
    // menu entry starts it, the program puts back the delivered files missing
    // there from the folder it is installed in; the user's own stay.
    {
        namespace fs = std::filesystem;
        const QString appData = qEnvironmentVariable("APPDATA");
        std::error_code error;
        const fs::path own = fs::path(appData.toStdWString()) / L"Plivona";
        const fs::path current = fs::current_path(error);
        if (!appData.isEmpty() && !error && fs::equivalent(current, own, error))
            plivona::RestoreDeliveredFiles(fs::path(QCoreApplication::applicationDirPath().toStdWString()),
                                           current);
    }
#endif

    // The backend for this system and session (on a Wayland session the
    // hotkeys are the desktop portal's global shortcuts, refused with the
    // reason told where the session offers none).
    plivona::SystemServices system;
    // A copy that a session manager restores (from a session saved before
    // the program asked not to be) beside the copy that runs ends at once,
    // with no window: the user did not start it.
    if (app.isSessionRestored() && !system.firstCopy())
        return 0;
    plivona::Services& services = system.services();
    try {
        auto form2 = std::make_unique<plivona::TForm2>();
        // One taskbar entry, "Plivona", for the program where the system
        // gives each top-level window its own: the windows belong to the
        // application window that carries it.
        system.ownWindow(*form2);
        services.showTaskbarEntry(true);
        form2->show();
        auto form1 = std::make_unique<plivona::TForm1>(services);
        system.ownWindow(*form1);
        // The hotkeys and the program's own boxes belong to Form1's window.
        system.setMainWindow(form1.get());
        form1->setMainWindow(form2.get());
        form2->setForm1(form1.get());
        form1->FormCreate();
        auto form3 = std::make_unique<plivona::TForm3>(services, form1->ui.PageControl1,
                                                       form1->ui.TabSheet4);
        system.ownWindow(*form3);
        form3->setReportMoment([&form1] { return form1->reportMoment(); });
        form1->setReportWindow(form3.get());
        // "Выход" while the start-up pass waited: the program ends here.
        const int result = form1->exitRequested() ? 0 : app.exec();
        form1->setReportWindow(nullptr);
        form2->setForm1(nullptr);
        (void)result;
    } catch (const std::exception& error) {
        services.showError(error.what());
    }
    return 0;
}
