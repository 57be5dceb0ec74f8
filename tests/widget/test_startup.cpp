#include "Fixture.h"

#include "bindings/Config.h"

#include <QCheckBox>
#include <QTabBar>
#include <QTextEdit>
#include <QTextDocument>

#include <sys/stat.h>

using namespace plivona;
using namespace plivona::test;

// The help file is present here, yet its pane stays empty and there is a single box: a config that
// fails to open ends start-up before the help has any effect.
TEST_F(Form1Test, MissingConfigShowsOneErrorAndLeavesTheDesignedWindow)
{
    writeHelp();
    start();
    // An assertion rather than an expectation, because boxes[0] is read next and must exist.
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Cannot open file Config.pv.");
    EXPECT_EQ(services.boxes[0].caption, "Plivona");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Error);
    EXPECT_TRUE(form->ConfigLines.empty());
    // With no config loaded the fields keep their designed state: empty, and all 32 enabled,
    // including those a cleared switch would disable.
    for (int n = 1; n <= 32; ++n) {
        EXPECT_EQ(combo(n)->currentText(), "") << n;
        EXPECT_TRUE(combo(n)->isEnabled()) << n;
    }
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(edit(n)->text(), "") << n;
    EXPECT_FALSE(form->checked("CheckBox1"));
    // Nothing registered, not even the information hotkey; no file written.
    EXPECT_TRUE(services.callsStartingWith("register").empty());
    EXPECT_FALSE(form->registration.hotkeysActive());
    EXPECT_FALSE(std::filesystem::exists(dir.file("Config.pv")));
    EXPECT_TRUE(form->ui.Memo2->toPlainText().isEmpty());
}

TEST_F(Form1Test, MissingHelpShowsOneErrorAndRegistersNothing)
{
    writeLines("Config.pv", GoodConfig());
    start();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Cannot open file pv11.pvh.");
    EXPECT_EQ(services.boxes[0].caption, "Plivona");
    // The config was loaded before the help failed, so its lines are held although no hotkey came
    // of them.
    EXPECT_EQ(form->ConfigLines.size(), 50u);
    EXPECT_TRUE(services.callsStartingWith("register").empty());
    EXPECT_FALSE(form->registration.hotkeysActive());
    EXPECT_TRUE(form->ui.Memo2->toPlainText().isEmpty());
}

// The loaded bindings are in the editor although start-up stopped at the help
// file, so that applying one new binding keeps all the others.
TEST_F(Form1Test, MissingHelpStillFillsTheEditorAndTheNextApplyKeepsEveryBinding)
{
    writeLines("Config.pv", GoodConfig());
    start();
    EXPECT_EQ(field("ComboBox1"), "Ctrl");
    EXPECT_EQ(field("ComboBox2"), "A");
    EXPECT_EQ(field("Edit1"), "/usr/bin/true");
    EXPECT_EQ(field("Edit3"), "/emptied/at/start"); // no registration pass: nothing emptied
    EXPECT_EQ(field("ComboBox9"), "Alt+Ctrl");
    EXPECT_TRUE(form->checked("CheckBox1"));
    // ComboBox10 belongs to CheckBox2, which this config leaves off. The switches therefore act on
    // their fields even when start-up stops early.
    EXPECT_FALSE(combo(10)->isEnabled());

    // Binds a slot that the config leaves free: modifier, key and target. They are saved at
    // indexes 17, 21 and 29 of the file.
    form->setText("ComboBox20", "Ctrl");
    form->setText("ComboBox24", "W");
    form->ui.Edit6->setText("/srv/new");
    // Drops the box about the missing help file, so that the count of one below is the answer to
    // the click alone.
    services.boxes.clear();
    form->ui.BitBtn5->click();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, " Кнопки успешно установленны! ");
    // Read back from disk, not from the form, so the comparison covers what the next start would
    // load.
    const auto saved = LoadLines(dir.file("Config.pv"), kConfigLineCount);
    ASSERT_TRUE(saved);
    // Starting from the same lines that were written makes the comparison cover every line: one
    // that the apply lost or moved would fail it, not just the four changed here.
    Lines expected = GoodConfig();
    expected[13] = ""; // LaunchSection 3 is unbound: its path goes
    expected[17] = "Ctrl";
    expected[21] = "W";
    expected[29] = "/srv/new";
    EXPECT_EQ(*saved, expected);
}

TEST_F(Form1Test, ConfigThatIsAFolderIsAFileThatCannotBeOpened)
{
    // It once loaded silently as an empty file.
    std::filesystem::create_directory(dir.path() / "Config.pv");
    // A good help file leaves the config as the one possible cause of the box.
    writeHelp();
    start();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Cannot open file Config.pv.");
    EXPECT_TRUE(form->ConfigLines.empty());
    EXPECT_TRUE(services.callsStartingWith("register").empty());
}

TEST_F(Form1Test, HelpThatIsAPipeDoesNotHoldStartUp)
{
    // Start-up once waited for a writer for good, the splash on screen.
    writeLines("Config.pv", GoodConfig());
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here does. A plain blocking open would hang the test inside start() instead of failing an
    // expectation.
    ASSERT_EQ(mkfifo(dir.file("pv11.pvh").c_str(), 0600), 0);
    start();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Cannot open file pv11.pvh.");
    EXPECT_EQ(form->ConfigLines.size(), 50u);
    EXPECT_TRUE(services.callsStartingWith("register").empty());
}

TEST_F(Form1Test, OnlyTheLinesThatAreUsedAreLoaded)
{
    Lines config = GoodConfig();
    for (int i = 0; i < 1000; ++i)
        config.push_back("extra");
    writeLines("Config.pv", config);
    Lines help{"Start_Index2", "Запуск программ: текст", "Index2_end"};
    // Three lines and 100000 more make 100003, of which 2000 are to be kept.
    for (int i = 0; i < 100000; ++i)
        help.push_back("x");
    writeLines("pv11.pvh", help);
    start();
    // Surplus lines are dropped without a message; they are not an error.
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_EQ(form->ConfigLines.size(), 50u);
    EXPECT_EQ(form->HelpLines.lines.size(), 2000u);
    // The hidden memo: those lines and the empty one after the last break.
    EXPECT_EQ(form->ui.Memo3->document()->blockCount(), 2001);
    EXPECT_EQ(field("ComboBox1"), "Ctrl");
}

TEST_F(Form1Test, GoodFilesFillTheFieldsAndRegisterQuietly)
{
    writeLines("Config.pv", GoodConfig());
    writeHelp();
    start();
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_EQ(field("ComboBox1"), "Ctrl");
    EXPECT_EQ(field("ComboBox2"), "A");
    EXPECT_EQ(field("Edit1"), "/usr/bin/true");
    EXPECT_EQ(field("Edit2"), "/opt/second");
    EXPECT_EQ(field("ComboBox19"), "Shift");
    EXPECT_EQ(field("ComboBox23"), "F5");
    EXPECT_EQ(field("Edit5"), "/tmp");
    // The quiet registration empties the target of an unbound slot.
    EXPECT_EQ(field("Edit3"), "");
    // Switches and their fields.
    EXPECT_TRUE(form->checked("CheckBox1"));
    // Switch n governs the fields n + 8 and n + 13: CheckBox1 has ComboBox9 and ComboBox14,
    // CheckBox2 has ComboBox10 and ComboBox15.
    EXPECT_TRUE(combo(9)->isEnabled());
    EXPECT_TRUE(combo(14)->isEnabled());
    EXPECT_FALSE(form->checked("CheckBox2"));
    EXPECT_FALSE(combo(10)->isEnabled());
    EXPECT_FALSE(combo(15)->isEnabled());
    EXPECT_EQ(field("ComboBox9"), "Alt+Ctrl");
    // Registered: LaunchSection 1 and 2, OpenSection 1, CommandSection 1 and the information hotkey.
    EXPECT_EQ(services.registered.size(), 5u);
    // Looked up by id with at(), which throws when the id is absent, where operator[] would add an
    // empty entry.
    EXPECT_EQ(services.registered.at(143), std::make_pair(3u, 76));
    EXPECT_TRUE(form->registration.hotkeysActive());
    // The intro in the help pane.
    EXPECT_EQ(form->ui.Memo2->toPlainText(), " \nКраткая инструкция по \nпрограмме \nPlivona V1.1.");
}

TEST_F(Form1Test, WindowAsDesigned)
{
    // No files are written, so no loaded value can stand in for a designed one.
    start();
    EXPECT_EQ(form->size(), QSize(771, 348));
    EXPECT_EQ(form->windowTitle(), "Старт");
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    const QStringList tabs{"Запуск программ", "Стандартные команды",
                           "Открытие папок и интернет страниц", "Помощь", "О программе"};
    ASSERT_EQ(form->ui.PageControl1->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(form->ui.PageControl1->tabText(i), tabs[i]);
    EXPECT_EQ(form->ui.PageControl1->currentWidget(), form->ui.TabSheet2);

    // Offered names: ComboBox1 has no "Alt", the other modifier fields do.
    auto items = [](QComboBox* c) {
        // Collected in the order offered, so the comparisons below fix the order of the names as
        // well as the names.
        QStringList list;
        for (int i = 0; i < c->count(); ++i)
            list << c->itemText(i);
        return list;
    };
    const QStringList shortList{"Нет", "Ctrl", "Shift", "Alt+Ctrl", "Shift+Alt", "Shift+Ctr"};
    const QStringList modList{"Нет", "Ctrl", "Alt", "Shift", "Alt+Ctrl", "Shift+Alt", "Shift+Ctr"};
    // "Нет", the 26 letters and F1 to F12: 39 entries in all.
    QStringList keyList{"Нет"};
    for (char c = 'A'; c <= 'Z'; ++c)
        keyList << QString(QChar(c));
    for (int f = 1; f <= 12; ++f)
        keyList << QStringLiteral("F%1").arg(f);
    EXPECT_EQ(items(combo(1)), shortList);
    for (const auto& slot : kSlots) {
        if (slot.section == Section::Info)
            continue;
        // The field's number follows the eight characters of "ComboBox", so "ComboBox24" gives 24.
        const int mod = QString::fromUtf8(slot.modifierField.data() + 8, 2).toInt();
        const int key = QString::fromUtf8(slot.keyField.data() + 8, 2).toInt();
        // ComboBox1 has the shorter list, checked above.
        if (mod != 1) {
            EXPECT_EQ(items(combo(mod)), modList) << mod;
        }
        EXPECT_EQ(items(combo(key)), keyList) << key;
    }

    // Places of a few controls on their pages.
    struct Place {
        const char* name;
        QRect rect;
    };
    const Place places[] = {
        {"ComboBox1", {26, 30, 145, 24}},  {"ComboBox28", {220, 224, 145, 24}},
        {"Edit2", {401, 81, 253, 24}},     {"CheckBox1", {360, 32, 313, 17}},
        {"ComboBox18", {192, 192, 145, 24}}, {"Edit11", {377, 217, 335, 24}},
        {"ComboBox30", {24, 216, 145, 24}},
    };
    // geometry() is relative to the parent widget, so these are places within a page, not within
    // the window.
    for (const auto& p : places)
        EXPECT_EQ(form->findChild<QWidget*>(p.name)->geometry(), p.rect) << p.name;
    const QStringList switches{"Переключения раскладки клавиатуры", "Запустить хронитель экрана",
                               "Выключить компьютор", "Свернуть все", "Открыть--Закрыть CD"};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(form->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n))->text(), switches[n - 1]);
    EXPECT_EQ(form->ui.BitBtn5->text(), "Прописать кнопки");
    EXPECT_EQ(form->ui.BitBtn8->text(), "Отключить кнопки");
    EXPECT_EQ(form->ui.BitBtn6->text(), "Свернуть");
    EXPECT_EQ(form->ui.BitBtn7->text(), "Выход");
    // The program paths are read-only, the open targets are not.
    EXPECT_TRUE(edit(1)->isReadOnly());
    EXPECT_TRUE(edit(9)->isReadOnly());
    EXPECT_FALSE(edit(6)->isReadOnly());
}

TEST_F(Form1Test, ExitClosesTheMainWindowAndCloseFromOutsideUnregistersQuietly)
{
    writeLines("Config.pv", GoodConfig());
    writeHelp();
    start();
    QWidget mainWindow;
    // Shown first, so that its later visibility tells closing the form from leaving the program.
    mainWindow.show();
    form->setMainWindow(&mainWindow);
    form->show();
    // Forgets the calls made during start-up, so that only those caused by close() are counted.
    services.calls.clear();
    form->close();
    EXPECT_FALSE(form->isVisible());
    // Five hotkeys were registered from this config but 17 are withdrawn: closing does not limit
    // itself to the slots in use.
    EXPECT_EQ(services.callsStartingWith("unregister").size(), 17u);
    EXPECT_TRUE(services.registered.empty());
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_TRUE(mainWindow.isVisible());

    // The form is hidden by now, but click() needs only an enabled button. Unlike close(), this
    // one takes the main window down.
    form->ui.BitBtn7->click();
    EXPECT_FALSE(mainWindow.isVisible());
}

// "Выход" while a pass waits for the desktop's approval (its dialog up):
// the pass is given up, nothing is bound, no box shows, and the program is
// told to end, also where the pass is the start-up one, before the main
// loop runs.
TEST_F(Form1Test, ExitWhileAPassWaitsGivesItUpAndEnds)
{
    writeLines("Config.pv", GoodConfig());
    writeHelp();
    QWidget mainWindow;
    mainWindow.show();
    services.duringPass = [&] {
        form->ui.BitBtn7->click();
        // A second "Прописать кнопки" meanwhile asks nothing.
        form->ui.BitBtn5->click();
    };
    start(); // the start-up pass waits
    EXPECT_TRUE(form->exitRequested());
    services.duringPass = nullptr;
    EXPECT_EQ(services.callsStartingWith("abandon pass").size(), 1u);
    EXPECT_TRUE(services.registered.empty());
    EXPECT_TRUE(services.boxes.empty());

    form->setMainWindow(&mainWindow);
    form->show();
    services.calls.clear();
    services.duringPass = [&] { form->ui.BitBtn7->click(); };
    form->ui.BitBtn5->click();
    services.duringPass = nullptr;
    EXPECT_EQ(services.callsStartingWith("abandon pass").size(), 1u);
    EXPECT_TRUE(services.registered.empty());
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_FALSE(std::filesystem::exists("error.pvo"));
}

// A desktop without a notification area: closed from outside, the editor
// withdraws the hotkeys as ever, but waits minimised on the taskbar, where
// the user can reach it again.
TEST_F(Form1Test, WithoutATrayCloseFromOutsideLeavesTheEditorOnTheTaskbar)
{
    writeLines("Config.pv", GoodConfig());
    writeHelp();
    trayAvailable = false;
    start();
    form->show();
    services.calls.clear();
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isMinimized());
    EXPECT_EQ(services.callsStartingWith("unregister").size(), 17u);
    EXPECT_TRUE(services.registered.empty());
    EXPECT_TRUE(services.boxes.empty());
    form->Restore();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
}

// Without a notification area the editor refuses a close from outside, but
// not the one that ends the program: the application's quit closes it with
// nothing withdrawn (Qt gives a quit up when a window refuses).  A close
// from outside afterwards is refused again.
TEST_F(Form1Test, WithoutATrayTheEditorClosesWhenTheProgramEnds)
{
    writeLines("Config.pv", GoodConfig());
    writeHelp();
    trayAvailable = false;
    start();
    form->show();
    services.calls.clear();
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(services.callsStartingWith("unregister").empty());
    EXPECT_FALSE(services.registered.empty());

    QCoreApplication::processEvents();
    form->show();
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isMinimized());
}

// The editor's frame has no close button; only where the desktop lets the
// user close and minimise any window (Wayland) it says it can be closed and
// minimised, so that XWayland windows behave alike.
TEST_F(Form1Test, FrameIsClosableOnlyWhereTheDesktopClosesAnyWindow)
{
    writeLines("Config.pv", GoodConfig());
    writeHelp();
    for (const bool closable : {false, true}) {
        SCOPED_TRACE(closable);
        services.closeFromOutside = closable;
        start();
        EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowCloseButtonHint), closable);
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowTitleHint));
        // A frame that names what the window manager may do forbids the
        // rest: one that can be closed must say it can be minimised too.
        EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), closable);
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }
}
