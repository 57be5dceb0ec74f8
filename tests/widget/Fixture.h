// A main window in a fresh working folder, with the fake seam.
#pragma once

#include "app/platform/fake/FakeServices.h"
#include "bindings/Cp1251.h"
#include "ui/TForm1.h"

#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace plivona::test {

// Records the report instead of showing a modal window.
class RecordingReport : public ReportWindow {
public:
    Lines lines;
    int shown = 0;
    void setReportLines(const Lines& l) override { lines = l; }
    void showModal() override { ++shown; }
};

// Fifty lines of a configuration the program could have written.
inline Lines GoodConfig()
{
    Lines lines(50, "Нет");
    lines[0] = "Config*Plvn_V1.0*->Start";
    lines[1] = "Ctrl";
    lines[2] = "A";
    lines[3] = "Alt";
    lines[4] = "B";
    for (int line = 11; line <= 15; ++line)
        lines[line] = "";
    lines[11] = "/usr/bin/true";
    lines[12] = "/opt/second";       // LaunchSection 2 is bound (Alt+B): kept
    lines[13] = "/emptied/at/start"; // LaunchSection 3 reads Нет/Нет
    for (int line = 28; line <= 33; ++line)
        lines[line] = "";
    lines[28] = "/tmp";
    lines[16] = "Shift";
    lines[20] = "F5";
    lines[34] = "Alt+Ctrl";
    lines[39] = "L";
    for (int line = 44; line <= 48; ++line)
        lines[line] = "FALSE";
    lines[44] = "TRUE";
    lines[49] = "End_Config";
    return lines;
}

class Form1Test : public testing::Test {
protected:
    TempDir dir;
    FakeServices services;
    RecordingReport report;
    std::filesystem::path savedCwd = std::filesystem::current_path();
    std::unique_ptr<TForm1> form;
    // Whether the desktop has a notification area for the tray icon.
    bool trayAvailable = true;

    Form1Test() { std::filesystem::current_path(dir.path()); }
    ~Form1Test() override
    {
        form.reset();
        std::filesystem::current_path(savedCwd);
    }

    void writeLines(const std::string& name, const Lines& lines)
    {
        std::string bytes;
        for (const auto& line : lines)
            bytes += *Cp1251::encode(line) + "\r\n";
        dir.write(name, bytes);
    }
    void writeHelp()
    {
        writeLines("pv11.pvh", {"Start_Index2", "Запуск программ: текст", "Index2_end",
                                "Start_Index6", "Глюк", "Index6_end"});
    }
    // Creates the window and runs its start-up work.
    void start()
    {
        form = std::make_unique<TForm1>(services);
        form->setTrayCheck([this] { return trayAvailable; });
        form->setReportWindow(&report);
        form->FormCreate();
    }
    QComboBox* combo(int n) { return form->findChild<QComboBox*>(QStringLiteral("ComboBox%1").arg(n)); }
    QLineEdit* edit(int n) { return form->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n)); }
    std::string field(const char* name) { return form->text(name); }
};

} // namespace plivona::test
