#include "Fixture.h"

#include "app/platform/HotkeyBackend.h"

#include "bindings/Config.h"
#include "registration/Report.h"
#include "registration/ReportLayout.h"
#include "ui/Clock.h"
#include "ui/Pictures.h"
#include "ui/TForm2.h"
#include "ui/TForm3.h"
#include "ui/OpenDialog.h"
#include "ui/Translations.h"

#include <QAbstractItemView>
#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QCheckBox>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QSettings>
#include <QComboBox>
#include <QFileInfo>
#include <QStandardPaths>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace plivona;
using namespace plivona::test;

namespace {

class EditorTest : public Form1Test {
protected:
    void SetUp() override
    {
        writeLines("Config.pv", GoodConfig());
        writeHelp();
        start();
        services.calls.clear();
        services.boxes.clear();
    }
    std::string savedFile() { return dir.read("Config.pv"); }

    // Shows the editor as the active window.
    void showActive()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Clicks into `field` as a user does (on its page, on its edit line) and
    // returns the widget that has the keyboard focus then.
    QWidget* clickInto(QComboBox* field)
    {
        QTabWidget* pages = form->ui.PageControl1;
        for (QWidget* w = field; w; w = w->parentWidget())
            if (pages->indexOf(w) >= 0)
                pages->setCurrentWidget(w);
        QTest::mouseClick(field->lineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        return QApplication::focusWidget();
    }
    // Presses and releases keys where the keyboard sends them.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
};

// What the file dialog's detail view lists in the folder it shows, by name:
// name | size | kind | date.
QMap<QString, QStringList> DialogRows(QFileDialog* dialog)
{
    QMap<QString, QStringList> seen;
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        if (view->isRowHidden(row, root))
            continue;
        QStringList texts;
        for (int column = 0; column < 4; ++column)
            texts << model->index(row, column, root).data().toString();
        seen.insert(texts.first(), texts);
    }
    return seen;
}

} // namespace

TEST_F(EditorTest, ApplyRegistersThenSavesWithTheRewrites)
{
    // LaunchSection 2 unbound with a path; CheckBox3 unchecked with names.
    form->setText("ComboBox3", "Нет");
    form->setText("ComboBox4", "Нет");
    form->setText("ComboBox11", "Ctrl");
    form->setText("ComboBox16", "Q");
    form->ui.Edit6->setText("https://example.org");
    form->setText("ComboBox20", "Ctrl");
    form->setText("ComboBox24", "W");
    form->ui.BitBtn5->click();

    EXPECT_EQ(services.calls.front(), "unregister 15"); // quiet unregister first
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, " Кнопки успешно установленны! ");
    const auto saved = LoadLines(dir.file("Config.pv"), kConfigLineCount);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 50u);
    EXPECT_EQ((*saved)[12], "");
    EXPECT_EQ((*saved)[29], "https://example.org");
    EXPECT_EQ((*saved)[36], "Нет");
    EXPECT_EQ((*saved)[41], "Нет");
    EXPECT_EQ((*saved)[46], "FALSE");
    EXPECT_EQ((*saved)[44], "TRUE");
    EXPECT_EQ(form->ConfigLines, *saved);
}

TEST_F(EditorTest, FailedApplyKeepsTheFileAndTheUsersValues)
{
    const std::string before = savedFile();
    form->ui.Edit6->setText("/home/user/docs");
    form->setText("ComboBox20", "Ctrl");
    form->setText("ComboBox24", "A"); // same as LaunchSection 1
    form->ui.BitBtn5->click();

    EXPECT_EQ(services.boxes.at(0).text, "    Ошибка в установке кнопок!    ");
    EXPECT_EQ(report.shown, 1);
    EXPECT_EQ(savedFile(), before);
    EXPECT_EQ(field("Edit6"), "/home/user/docs");
    EXPECT_EQ(field("ComboBox24"), "A");
    EXPECT_TRUE(services.registered.empty());
    EXPECT_FALSE(form->registration.hotkeysActive());
}

TEST_F(EditorTest, SaveRefusalIsShownAndTheOldFileStays)
{
    const std::string before = savedFile();
    form->ui.Edit7->setText("/home/用户");
    form->setText("ComboBox21", "Ctrl");
    form->setText("ComboBox25", "Z");
    form->ui.BitBtn5->click();
    ASSERT_EQ(services.boxes.size(), 2u); // success, then the refusal
    EXPECT_EQ(services.boxes[1].caption, "Plivona");
    EXPECT_EQ(services.boxes[1].icon, BoxIcon::Error);
    EXPECT_NE(services.boxes[1].text.find("индекс 3"), std::string::npos);
    EXPECT_EQ(savedFile(), before);
}

TEST_F(EditorTest, BrowsedPathWithALineBreakIsRefusedAndTheOldFileStays)
{
    // A Linux file name may hold a line break; written as is it split its
    // line of Config.pv in two and shifted the fields after it.
    const std::string before = savedFile();
    form->setBrowser([] { return std::optional<QString>(QStringLiteral("/opt/two\nlines")); });
    form->ui.BitBtn2->click();
    form->ui.BitBtn5->click();
    ASSERT_EQ(services.boxes.size(), 2u); // success, then the refusal
    EXPECT_EQ(services.boxes[1].caption, "Plivona");
    EXPECT_EQ(services.boxes[1].icon, BoxIcon::Error);
    EXPECT_EQ(services.boxes[1].text,
              "Файл Config.pv не сохранён: в поле (раздел \"Запуск программ\", индекс 2, путь программы) "
              "текст \"/opt/two↵lines\" содержит перевод строки, а каждое поле занимает в файле одну строку.");
    EXPECT_EQ(savedFile(), before);
}

TEST_F(EditorTest, DisableButtonOnlyUnregistersLoudly)
{
    form->ui.Edit6->setText("typed");
    form->ui.BitBtn8->click();
    EXPECT_EQ(services.callsStartingWith("unregister").size(), 17u);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "  Кнопки отключены!  ");
    EXPECT_EQ(field("Edit6"), "typed");
    EXPECT_FALSE(form->registration.hotkeysActive());
}

TEST_F(EditorTest, BrowseFillsThePathAndCancelChangesNothing)
{
    form->setBrowser([] { return std::optional<QString>(); });
    form->ui.BitBtn2->click();
    EXPECT_EQ(field("Edit2"), "/opt/second");
    form->setBrowser([] { return std::optional<QString>(QStringLiteral("/usr/local/bin/tool")); });
    form->ui.BitBtn9->click();
    EXPECT_EQ(field("Edit9"), "/usr/local/bin/tool");
    EXPECT_EQ(field("Edit2"), "/opt/second");
}

TEST_F(EditorTest, OpenDialogAsDesignedAndCancelledForReal)
{
    // The dialog is built by the first "Обзор" and serves every button after it.
    EXPECT_EQ(form->OpenDialog1, nullptr);
    const auto cwd = std::filesystem::current_path();
    QFileDialog* shown = nullptr;
    const auto cancelWhenShown = [&] {
        QTimer::singleShot(50, [&] {
            shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            shown->reject();
        });
    };
    cancelWhenShown();
    form->ui.BitBtn1->click();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, form->OpenDialog1);
    EXPECT_EQ(shown->windowTitle(), "Выбор программы");
    EXPECT_EQ(shown->nameFilters(), QStringList({"Программы *.exe, *.com, *.bat (*.exe *.com *.bat)",
                                                 "Все (*.*) (*)", "Исполняемые файлы (*)"}));
    EXPECT_EQ(shown->selectedNameFilter(), "Исполняемые файлы");
    EXPECT_EQ(field("Edit1"), "/usr/bin/true");

    QFileDialog* first = shown;
    shown = nullptr;
    cancelWhenShown();
    form->ui.BitBtn9->click();
    EXPECT_EQ(shown, first);
    EXPECT_EQ(field("Edit9"), "");
    EXPECT_EQ(std::filesystem::current_path(), cwd);
}

// Programs here carry no extension: after the two entries kept from Windows
// the list of file types offers one for the files the user may run, and the
// dialog opens with it.  Each entry is picked from the list as a user does.
TEST_F(EditorTest, OpenDialogFiltersShowPrograms)
{
    const std::filesystem::path programs = dir.path() / "programs";
    std::filesystem::create_directories(programs / "folder");
    dir.write("programs/tool", "#!/bin/sh\n");
    ::chmod((programs / "tool").c_str(), 0755);
    dir.write("programs/notes.txt", "text");
    dir.write("programs/setup.exe", "MZ");
    const QStringList entries{"Программы *.exe, *.com, *.bat", "Все (*.*)", "Исполняемые файлы"};
    const struct {
        int entry;
        QStringList listed;
    } cases[] = {
        {2, {"folder", "tool"}}, // as the dialog opens
        {0, {"folder", "setup.exe"}},
        {1, {"folder", "notes.txt", "setup.exe", "tool"}},
        {2, {"folder", "tool"}},
    };

    showActive();
    form->ui.PageControl1->setCurrentWidget(form->ui.TabSheet1);
    QStringList offered;
    std::vector<QStringList> listed;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QString::fromStdString(programs.string()));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; i < types->count(); ++i)
            offered << types->itemText(i);
        for (const auto& c : cases) {
            if (types->currentIndex() != c.entry) {
                // Open the list with a click, walk to the entry, take it.
                QTest::mouseClick(types, Qt::LeftButton);
                ASSERT_TRUE(QTest::qWaitFor([&] { return types->view()->isVisible(); }, 2000));
                const Qt::Key step = c.entry > types->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
                for (int n = std::abs(c.entry - types->currentIndex()); n > 0; --n)
                    type(step);
                type(Qt::Key_Return);
                EXPECT_EQ(types->currentIndex(), c.entry);
            }
            const auto names = [&] { return QStringList(DialogRows(dialog).keys()); };
            if (!QTest::qWaitFor([&] { return names() == c.listed; }, 5000))
                ADD_FAILURE() << "the list stayed " << names().join(' ').toStdString();
            listed.push_back(names());
        }
        dialog->reject();
    });
    QTest::mouseClick(form->ui.BitBtn1, Qt::LeftButton);

    EXPECT_EQ(offered.join(" | ").toStdString(), entries.join(" | ").toStdString());
    ASSERT_EQ(listed.size(), std::size(cases));
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(listed[i].join(' ').toStdString(), cases[i].listed.join(' ').toStdString())
            << "under " << entries[cases[i].entry].toStdString();
}

// The dialog as a user meets it: every word Russian, the kinds, sizes and
// dates of the files too.
TEST_F(EditorTest, OpenDialogSpeaksRussian)
{
    const QLocale oldDefault;
    ASSERT_TRUE(InstallQtRussian(*qApp));
    std::filesystem::create_directory(dir.path() / "folder");
    dir.write("one.txt", "1");
    dir.write("tool", "#!/bin/sh\n");
    ::chmod((dir.path() / "tool").c_str(), 0755);
    dir.write("setup.exe", std::string(1536, 'x'));

    const auto rows = DialogRows;
    QMap<QString, QStringList> all;
    QStringList header, latin;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        const auto choose = [&](int index) {
            // What the list does when the user picks an entry.
            types->setCurrentIndex(index);
            emit types->activated(index);
            emit types->textActivated(types->itemText(index));
        };
        dialog->setDirectory(QString::fromStdString(dir.path().string()));
        choose(1); // "Все (*.*)"
        EXPECT_TRUE(QTest::qWaitFor([&] { return rows(dialog).size() == 6; }, 5000));
        QTest::qWait(300); // the kinds come from a thread of the model's
        all = rows(dialog);
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        for (int column = 0; column < 4; ++column)
            header << view->model()->headerData(column, Qt::Horizontal).toString();
        // What the dialog's labels, buttons and tips say.
        const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(dialog))
                continue;
            QString text = w->toolTip();
            if (auto* label = qobject_cast<QLabel*>(w))
                text += QLatin1Char(' ') + label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                text += QLatin1Char(' ') + button->text();
            if (text.contains(word))
                latin << w->objectName() + QStringLiteral(": ") + text;
        }
        dialog->reject();
    });
    form->ui.BitBtn1->click();
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QLocale::setDefault(oldDefault);

    EXPECT_EQ(header, QStringList({"Имя", "Размер", "Тип", "Дата изменения"}));
    EXPECT_TRUE(latin.isEmpty()) << latin.join(" | ").toStdString();
    ASSERT_TRUE(all.contains("folder") && all.contains("one.txt") && all.contains("setup.exe"))
        << QStringList(all.keys()).join(" ").toStdString();
    EXPECT_EQ(all["folder"][1], "");
    EXPECT_EQ(all["folder"][2], "Папка");
    EXPECT_EQ(all["one.txt"][1], "1 байт");
    EXPECT_EQ(all["tool"][1], "10 байт");
    EXPECT_EQ(all["setup.exe"][1], "1,5 КБ");
    EXPECT_TRUE(all["one.txt"][2].contains(QRegularExpression(QStringLiteral("[а-я]"))))
        << all["one.txt"][2].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d{1,2}:\\d\\d$"))
                    .match(all["one.txt"][3]).hasMatch())
        << all["one.txt"][3].toStdString();
}

// "Обзор" opens where the row's field points: the folder of the file it
// names, with that file chosen; the folder alone when the file is gone; the
// folder of a program named without its path.  An empty field opens where
// the last file was chosen, and at first in the programs' folder, not in
// Plivona's own working folder.
TEST_F(EditorTest, OpenDialogOpensWhereTheFieldPoints)
{
    const std::filesystem::path tools = dir.path() / "tools";
    std::filesystem::create_directories(tools);
    dir.write("tools/runme", "#!/bin/sh\n");
    ::chmod((tools / "runme").c_str(), 0755);
    const QString toolsDir = QString::fromStdString(tools.string());
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    ASSERT_FALSE(shell.isEmpty());
    const auto cwd = std::filesystem::current_path();
    const struct {
        QString field;
        QString folder;  // where the dialog opens
        QString chosen;  // the file it offers, empty for none
        bool accept;     // the user confirms the file offered
    } cases[] = {
        {"", ProgramsFolder(), "", false},
        {toolsDir + "/runme", toolsDir, toolsDir + "/runme", true},
        {"", toolsDir, toolsDir + "/runme", false}, // where the last file was chosen
        {toolsDir + "/gone", toolsDir, "", false},
        {"sh", QFileInfo(shell).absolutePath(), shell, false},
        {"  " + toolsDir + "/runme  ", toolsDir, toolsDir + "/runme", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        form->ui.Edit2->setText(c.field);
        QString folder, chosen;
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            folder = dialog->directory().absolutePath();
            const QStringList selected = dialog->selectedFiles();
            // With no file named, the dialog's own answer is its folder.
            chosen = selected.isEmpty() || QFileInfo(selected.first()).isDir() ? QString() : selected.first();
            if (c.accept)
                static_cast<QDialog*>(dialog)->accept(); // as "Открыть" does with the file offered
            if (dialog->isVisible()) // not accepted: no file was offered
                dialog->reject();
        });
        form->ui.BitBtn2->click();
        EXPECT_EQ(folder.toStdString(), c.folder.toStdString());
        EXPECT_EQ(chosen.toStdString(), c.chosen.toStdString());
    }
    EXPECT_NE(ProgramsFolder(), QString::fromStdString(cwd.string()));
    EXPECT_EQ(std::filesystem::current_path(), cwd);
}

// In a wide dialog the kind and date columns show their whole texts (the
// year of a Russian date too) and their titles, and the names take the
// room left.
TEST_F(EditorTest, OpenDialogColumnsShowWholeTexts)
{
    // Qt's dialog takes its column widths from the user's settings, where
    // the dialogs of the tests before this one left theirs: a fresh user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((dir.path() / "config").string()));
    const QLocale oldDefault;
    ASSERT_TRUE(InstallQtRussian(*qApp));
    const std::filesystem::path listing = dir.path() / "listing";
    std::filesystem::create_directories(listing / "folder");
    dir.write("listing/notes.txt", "text");
    dir.write("listing/tool", "#!/bin/sh\n");
    ::chmod((listing / "tool").c_str(), 0755);
    form->ui.Edit1->setText(QString::fromStdString((listing / "notes.txt").string()));

    QStringList cut;
    int nameWidth = 0, others = 0, viewport = 0;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->resize(1100, 500);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types->setCurrentIndex(1); // "Все (*.*)", as the user picks it
        emit types->activated(1);
        emit types->textActivated(types->itemText(1));
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QHeaderView* header = view->header();
        const QFontMetrics cells = view->fontMetrics();
        // A text is whole when it and the cell's margins fit its column.
        const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const auto cutTexts = [&] {
            QStringList out;
            QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
            for (int column = 1; column < 4; ++column) {
                const QString title = model->headerData(column, Qt::Horizontal).toString();
                if (header->fontMetrics().horizontalAdvance(title) + margins > header->sectionSize(column))
                    out << QStringLiteral("title ") + title;
                for (int row = 0; row < model->rowCount(root); ++row) {
                    const QString text = model->index(row, column, root).data().toString();
                    if (cells.horizontalAdvance(text) + margins > header->sectionSize(column))
                        out << text;
                }
            }
            return out;
        };
        // The rows, their kinds and dates, come in from the model's thread.
        const auto loaded = [&] {
            const auto seen = DialogRows(dialog);
            return seen.size() == 3 && !seen.value("notes.txt").value(2).isEmpty() &&
                   !seen.value("notes.txt").value(3).isEmpty();
        };
        EXPECT_TRUE(QTest::qWaitFor(loaded, 5000));
        // The widths follow the texts a moment later.
        if (!QTest::qWaitFor([&] { return cutTexts().isEmpty(); }, 2000))
            cut = cutTexts();
        nameWidth = header->sectionSize(0);
        for (int column = 1; column < 4; ++column)
            others += header->sectionSize(column);
        viewport = view->viewport()->width();
        dialog->reject();
    });
    form->ui.BitBtn1->click();
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QLocale::setDefault(oldDefault);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));

    EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.join(" | ").toStdString();
    EXPECT_GE(nameWidth + others, viewport - 2) << "the columns leave room unused";
    EXPECT_GT(nameWidth, others / 3);
}

TEST(FileSizeText, RussianCountsAndUnits)
{
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {{0, "0 байт"},        {1, "1 байт"},        {2, "2 байта"},       {4, "4 байта"},
                 {5, "5 байт"},        {11, "11 байт"},      {12, "12 байт"},      {21, "21 байт"},
                 {22, "22 байта"},     {1023, "1023 байта"}, {1024, "1,0 КБ"},     {1536, "1,5 КБ"},
                 {5 << 20, "5,0 МБ"},  {3LL << 30, "3,0 ГБ"}, {2LL << 40, "2,0 ТБ"}, {2LL << 50, "2\u00a0048,0 ТБ"}};
    for (const auto& c : cases)
        EXPECT_EQ(FileSizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST_F(EditorTest, SwitchesEnableTheirFieldsAndKeepTheirTexts)
{
    QCheckBox* box = form->ui.CheckBox2;
    form->setText("ComboBox10", "Shift");
    box->click();
    EXPECT_TRUE(combo(10)->isEnabled());
    EXPECT_TRUE(combo(15)->isEnabled());
    box->click();
    EXPECT_FALSE(combo(10)->isEnabled());
    EXPECT_FALSE(combo(15)->isEnabled());
    EXPECT_EQ(field("ComboBox10"), "Shift");
}

TEST_F(EditorTest, OnlyTheTabOnDisplayIsHighlighted)
{
    QTabWidget* pages = form->ui.PageControl1;
    for (int shown : {0, 3, 4, 1, 2}) {
        pages->setCurrentIndex(shown);
        for (int i = 0; i < pages->count(); ++i)
            EXPECT_EQ(form->tabHighlighted(pages->widget(i)), i == shown) << shown << " " << i;
    }
}

TEST_F(EditorTest, EnterAppliesAndEscapeEnds)
{
    QWidget mainWindow;
    mainWindow.show();
    form->setMainWindow(&mainWindow);
    showActive();
    form->ui.PageControl1->setCurrentWidget(form->ui.TabSheet3);
    QTest::mouseClick(form->ui.Edit6, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), form->ui.Edit6);
    type(Qt::Key_Return);
    EXPECT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.at(0).text, " Кнопки успешно установленны! ");
    ASSERT_EQ(clickInto(combo(3)), combo(3));
    type(Qt::Key_Enter);
    EXPECT_EQ(services.boxes.size(), 2u);
    QTest::keyClick(form->ui.CheckBox4, Qt::Key_Return);
    EXPECT_EQ(services.boxes.size(), 3u);
    // Enter with Shift does nothing; on a button it clicks that button.
    ASSERT_EQ(clickInto(combo(20)), combo(20));
    type(Qt::Key_Tab); // on to the next field of the row
    type(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(services.boxes.size(), 3u);
    QTest::keyClick(form->ui.BitBtn8, Qt::Key_Return);
    EXPECT_EQ(services.boxes.back().text, "  Кнопки отключены!  ");
    EXPECT_TRUE(mainWindow.isVisible());

    ASSERT_EQ(clickInto(combo(24)), combo(24));
    type(Qt::Key_Escape);
    EXPECT_FALSE(mainWindow.isVisible());
}

TEST_F(EditorTest, EnterWithAnOpenListOnlyClosesIt)
{
    showActive();
    QComboBox* field = combo(4);
    ASSERT_EQ(clickInto(field), field);
    type(Qt::Key_F4);
    ASSERT_TRUE(field->view()->isVisible());
    type(Qt::Key_Return);
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_FALSE(field->view()->isVisible());
}

TEST_F(EditorTest, KeyReleaseInANameFieldTouchesNoOtherField)
{
    showActive();
    combo(3)->setCurrentIndex(1); // "Ctrl", picked with the mouse
    form->ui.Edit6->setText("typed target");
    form->ui.Edit9->setText("/browsed/path");
    form->ui.CheckBox2->click();
    ASSERT_EQ(clickInto(combo(7)), combo(7));
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Tab})
        type(key);
    EXPECT_EQ(field("ComboBox7"), "Ctrl");
    EXPECT_EQ(field("ComboBox3"), "Ctrl");
    EXPECT_EQ(field("Edit6"), "typed target");
    EXPECT_EQ(field("Edit9"), "/browsed/path");
    EXPECT_TRUE(form->checked("CheckBox2"));
}

// Keys as a real keyboard sends them: to the focus widget, which for an
// editable drop-down list is the list itself, not its edit line.
TEST_F(EditorTest, NameFieldsTakeOnlyOfferedNamesFromTheKeyboard)
{
    showActive();
    QComboBox* key = combo(8); // "Нет" from the file
    ASSERT_EQ(clickInto(key), key);
    type("f");
    EXPECT_EQ(key->currentText(), "F");
    type(Qt::Key_F);
    EXPECT_EQ(key->currentText(), "F1");
    type(Qt::Key_F, Qt::ShiftModifier);
    EXPECT_EQ(key->currentText(), "F2");
    // Nothing else writes into the field.
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } editing[] = {
        {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_Space, Qt::NoModifier},     {Qt::Key_1, Qt::NoModifier},
        {Qt::Key_V, Qt::ControlModifier},    {Qt::Key_Insert, Qt::ShiftModifier},
        {Qt::Key_X, Qt::ControlModifier},    {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_Home, Qt::NoModifier},      {Qt::Key_Backspace, Qt::NoModifier},
        {Qt::Key_F, Qt::AltModifier},
    };
    for (const auto& e : editing) {
        type(e.key, e.modifiers);
        EXPECT_EQ(key->currentText(), "F2") << e.key;
    }
    type(Qt::Key_Down);
    EXPECT_EQ(key->currentText(), "F3");
    type(Qt::Key_Up);
    type(Qt::Key_Up);
    EXPECT_EQ(key->currentText(), "F1");

    // A user's report: "c", "c", Backspace in a modifier field that
    // shows "Нет", and ten "f" in a key field.
    ASSERT_EQ(clickInto(combo(7)), combo(7));
    type("cc");
    type(Qt::Key_Backspace);
    EXPECT_EQ(combo(7)->currentText(), "Ctrl");
    type("s");
    EXPECT_EQ(combo(7)->currentText(), "Shift");
    type("s");
    EXPECT_EQ(combo(7)->currentText(), "Shift+Alt");
    form->setText("ComboBox8", "Нет");
    ASSERT_EQ(clickInto(key), key);
    type("ffffffffff");
    EXPECT_EQ(key->currentText(), "F9");

    // What the keyboard put in is what the apply sequence registers and saves.
    form->ui.BitBtn5->click();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, " Кнопки успешно установленны! ");
    const auto saved = LoadLines(dir.file("Config.pv"), kConfigLineCount);
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)[7], "Shift+Alt");
    EXPECT_EQ((*saved)[8], "F9");
    EXPECT_EQ(services.registered.at(63), std::make_pair(5u, 0x78));
}

TEST_F(EditorTest, TabbingIntoANameFieldThenTypingChangesOnlyThatField)
{
    showActive();
    ASSERT_EQ(clickInto(combo(9)), combo(9));
    const QString before = combo(9)->currentText();
    type(Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, combo(9));
    auto* nextField = qobject_cast<QComboBox*>(next);
    ASSERT_NE(nextField, nullptr) << next->objectName().toStdString();
    type("k");
    EXPECT_EQ(nextField->currentText(), "K");
    EXPECT_EQ(combo(9)->currentText(), before);
}

TEST_F(EditorTest, TextPastedWithTheMouseFallsBackAtTheNextKeyRelease)
{
    showActive();
    QComboBox* key = combo(8);
    ASSERT_EQ(clickInto(key), key);
    type(Qt::Key_Down); // "A"
    key->lineEdit()->setText("A-pasted");
    type(Qt::Key_Shift);
    EXPECT_EQ(key->currentText(), "A");
}

TEST_F(EditorTest, ValueFromTheFileOutsideTheListStaysUntilAnotherNameIsPicked)
{
    form->setText("ComboBox5", "Ctrl+Shift+Alt");
    showActive();
    ASSERT_EQ(clickInto(combo(5)), combo(5));
    type(Qt::Key_Left);
    ASSERT_EQ(clickInto(combo(6)), combo(6));
    type(Qt::Key_Down);
    EXPECT_EQ(field("ComboBox5"), "Ctrl+Shift+Alt");
    const Lines lines = BuildConfigLines(*form);
    EXPECT_EQ(lines[5], "Ctrl+Shift+Alt");
    ASSERT_EQ(clickInto(combo(5)), combo(5));
    type(Qt::Key_S);
    EXPECT_EQ(field("ComboBox5"), "Shift");
}

TEST_F(EditorTest, TrayRightClickFollowsHotkeysActive)
{
    ASSERT_TRUE(form->registration.hotkeysActive());
    form->TrayActivated(QSystemTrayIcon::Context);
    EXPECT_FALSE(form->registration.hotkeysActive());
    EXPECT_EQ(services.boxes.back().text, "  Кнопки отключены!  ");
    form->TrayActivated(QSystemTrayIcon::Context);
    EXPECT_TRUE(form->registration.hotkeysActive());
    EXPECT_EQ(services.boxes.back().text, " Кнопки успешно установленны! ");
    EXPECT_EQ(services.boxes.size(), 2u);
    EXPECT_FALSE(form->isVisible());

    // After a failed pass a right click registers again.
    form->TrayActivated(QSystemTrayIcon::Context);
    services.heldElsewhere.insert({2, 65});
    form->TrayActivated(QSystemTrayIcon::Context);
    EXPECT_FALSE(form->registration.hotkeysActive());
    services.heldElsewhere.clear();
    services.calls.clear();
    form->TrayActivated(QSystemTrayIcon::Context);
    EXPECT_EQ(services.callsStartingWith("unregister").size(), 0u);
    EXPECT_TRUE(form->registration.hotkeysActive());

    // Middle does nothing; left restores and leaves the registration alone.
    const auto boxes = services.boxes.size();
    form->TrayActivated(QSystemTrayIcon::MiddleClick);
    EXPECT_EQ(services.boxes.size(), boxes);
    EXPECT_FALSE(form->isVisible());
    form->TrayActivated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(services.boxes.size(), boxes);
    EXPECT_TRUE(form->registration.hotkeysActive());
}

// Xfce's, MATE's and LXQt's StatusNotifier hosts open the icon's menu over
// D-Bus for a right click (Qt's own menu stays closed): each opening toggles
// the hotkeys with their box, once the host's menu that grabs the keyboard
// has been closed; no editor comes.  Opened by Qt itself (an XEmbed tray,
// where the same press brings the Context activation), the menu closes and
// toggles nothing.
TEST_F(EditorTest, TrayMenuOpeningIsTheRightClick)
{
    QMenu* menu = form->TrayIcon1->contextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(form->registration.hotkeysActive());
    emit menu->aboutToShow();
    QTest::qWait(20);
    EXPECT_FALSE(form->registration.hotkeysActive());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes.back().text, "  Кнопки отключены!  ");
    EXPECT_EQ(services.trayHostMenuCloses, 1);
    emit menu->aboutToShow();
    QTest::qWait(20);
    EXPECT_TRUE(form->registration.hotkeysActive());
    EXPECT_EQ(services.boxes.size(), 2u);
    EXPECT_FALSE(form->isVisible());

    menu->popup(QPoint(10, 10));
    form->TrayActivated(QSystemTrayIcon::Context);
    QTest::qWait(20);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(form->registration.hotkeysActive());
    EXPECT_EQ(services.boxes.size(), 3u);
    EXPECT_EQ(services.trayHostMenuCloses, 2);
}

TEST_F(EditorTest, MinimizeLeavesOnlyTheTrayAndRestoreBringsBack)
{
    EXPECT_EQ(form->TrayIcon1->toolTip(), "Plivona (Нажми ЛЕВУЮ ИЛИ ПРАВУЮ (есть разница)кнопку)");
    // The icon's menu shows nothing (its one entry is hidden).
    ASSERT_NE(form->TrayIcon1->contextMenu(), nullptr);
    const QList<QAction*> entries = form->TrayIcon1->contextMenu()->actions();
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](QAction* a) { return a->isVisible(); }));
    form->show();
    form->ui.BitBtn6->click();
    EXPECT_FALSE(form->isVisible());
    form->Restore();
    EXPECT_TRUE(form->isVisible());
    // Minimised from the taskbar: to the tray as well.
    form->setWindowState(Qt::WindowMinimized);
    QTest::qWait(20);
    EXPECT_FALSE(form->isVisible());
    form->Restore();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->windowState() & Qt::WindowMinimized);
}

// Where the application has a taskbar entry of its own, it is there while
// the editor is, and minimising it from there sends the program to the tray.
TEST_F(EditorTest, TaskbarEntryFollowsTheEditorAndItsMinimiseGoesToTheTray)
{
    form->Restore();
    EXPECT_TRUE(services.taskbarEntryShown);
    services.requestFromSystem(Services::ApplicationRequest::Minimize);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(services.taskbarEntryShown);
    services.requestFromSystem(Services::ApplicationRequest::Restore);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(services.taskbarEntryShown);
    form->ui.BitBtn6->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(services.taskbarEntryShown);
}

// Records the window state a widget has each time it is shown.
class ShowWatcher : public QObject {
public:
    ShowWatcher(QWidget& widget, std::vector<Qt::WindowStates>& states) : m_widget(widget), m_states(states)
    {
        widget.installEventFilter(this);
    }
    ~ShowWatcher() override { m_widget.removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Show)
            m_states.push_back(m_widget.windowState());
        return false;
    }

private:
    QWidget& m_widget;
    std::vector<Qt::WindowStates>& m_states;
};

// A desktop without a notification area: hiding the editor would leave
// nothing on the screen to bring it back with.
TEST_F(EditorTest, WithoutATrayMinimizeLeavesTheEditorOnTheTaskbar)
{
    trayAvailable = false;
    TForm2 splash;
    splash.Timer1->stop();
    splash.setForm1(form.get());
    splash.show();
    // At the splash's end the editor is mapped minimised, never first shown
    // on the screen (where the window manager may keep it, over a dialog).
    std::vector<Qt::WindowStates> shownAs;
    ShowWatcher watcher(*form, shownAs);
    for (int tick = 0; tick < 4; ++tick)
        splash.Timer1Timer();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isMinimized());
    EXPECT_EQ(shownAs, std::vector<Qt::WindowStates>{Qt::WindowMinimized});

    form->Restore();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    form->ui.BitBtn6->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isMinimized());
    form->Restore();
    // Minimised by the window manager it stays minimised.
    form->setWindowState(Qt::WindowMinimized);
    QTest::qWait(20);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isMinimized());

    // A tray that comes later takes the editor again.
    trayAvailable = true;
    form->Restore();
    form->ui.BitBtn6->click();
    EXPECT_FALSE(form->isVisible());
    form->Restore();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
}

// A desktop that minimises no windows (sway) and no tray: the splash's end
// shows the editor as it is, without a box; "Свернуть" and a close from
// outside tell the user why the editor stays, and it stays on the screen.
// A tray that comes later takes the editor as anywhere.
TEST_F(EditorTest, WhereNothingMinimisesMinimizeTellsTheUser)
{
    trayAvailable = false;
    services.noMinimize = "Sway не сворачивает окна, а трея нет (нет swaybar): окно остаётся на экране.";
    TForm2 splash;
    splash.Timer1->stop();
    splash.setForm1(form.get());
    splash.show();
    for (int tick = 0; tick < 4; ++tick)
        splash.Timer1Timer();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(services.boxes.empty());

    for (const char* how : {"the button", "a close from outside"}) {
        SCOPED_TRACE(how);
        services.boxes.clear();
        if (std::string(how) == "the button")
            form->ui.BitBtn6->click();
        else
            form->close();
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].text, services.noMinimize);
        EXPECT_EQ(services.boxes[0].caption, "  Plivona");
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->isMinimized());
    }

    trayAvailable = true;
    services.boxes.clear();
    form->ui.BitBtn6->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(services.boxes.empty());
}

// The notification area goes away while the editor waits in it: it comes
// back to the taskbar, minimised; while another one still holds the icon, or
// with the editor on the screen, nothing changes.
TEST_F(EditorTest, ATrayHostThatGoesAwayBringsTheEditorBackToTheTaskbar)
{
    form->ui.BitBtn6->click();
    ASSERT_FALSE(form->isVisible());
    services.trayChanged(false); // another notification area holds the icon
    EXPECT_FALSE(form->isVisible());

    trayAvailable = false;
    services.trayChanged(false);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isMinimized());
    EXPECT_TRUE(services.taskbarEntryShown);

    form->Restore();
    services.trayChanged(false);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());

    // A tray that comes takes it the next time it is sent there.
    trayAvailable = true;
    services.trayChanged(true);
    EXPECT_TRUE(form->isVisible());
    form->ui.BitBtn6->click();
    EXPECT_FALSE(form->isVisible());
}

// "Свернуть все" leaves the desktop shown, and the window manager keeps the
// editor off the screen while that lasts: a left click on the tray ends it.
TEST_F(EditorTest, RestoreLeavesShowDesktopBeforeShowingTheEditor)
{
    form->setText("ComboBox12", "Shift+Ctr");
    form->setText("ComboBox17", "D");
    form->ui.CheckBox4->setChecked(true);
    form->registration.UnregisterAll(false);
    ASSERT_TRUE(form->registration.RegisterAll(false));
    form->show();
    services.calls.clear();
    services.deliverHotkey(287);
    form->TrayActivated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"desktop sliv.scf", "desktop leave"}));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(EditorTest, SplashTicksAndTitleClock)
{
    TForm2 splash;
    splash.Timer1->stop(); // ticks are driven by hand
    splash.setForm1(form.get());
    QDateTime now(QDate(2026, 12, 15), QTime(23, 59, 59));
    splash.setClock([&now] { return now; });
    splash.show();
    EXPECT_EQ(splash.Timer1->interval(), 500);
    EXPECT_EQ(splash.size(), QSize(121, 161));

    const struct {
        int ticks;
        bool counting, splashVisible;
    } expected[] = {{1, true, true}, {2, true, true}, {3, true, true}, {4, false, false}, {4, false, false}};
    for (const auto& e : expected) {
        splash.Timer1Timer();
        EXPECT_EQ(splash.splashTicks, e.ticks);
        EXPECT_EQ(splash.splashCounting, e.counting);
        EXPECT_EQ(splash.isVisible(), e.splashVisible);
        now = now.addSecs(1);
    }
    // The editor was shown at the fourth tick, and goes to the tray once it
    // is on the screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
    const QString title = form->windowTitle();
    EXPECT_TRUE(title.startsWith(QStringLiteral("  Plivona V1.1") + QString(133, ' '))) << title.toStdString();
    EXPECT_NE(title.mid(147), "");

    // At midnight the title ends with the date alone.
    now = QDateTime(QDate(2026, 12, 16), QTime(0, 0, 0, 400));
    splash.Timer1Timer();
    const QString date = QLocale::system().toString(QDate(2026, 12, 16), QLocale::ShortFormat);
    EXPECT_EQ(form->windowTitle().mid(147), date);
    now = QDateTime(QDate(2026, 12, 16), QTime(0, 0, 1));
    splash.Timer1Timer();
    EXPECT_TRUE(form->windowTitle().mid(147).startsWith(date + " "));
    EXPECT_GT(form->windowTitle().size(), 148 + date.size());
    EXPECT_EQ(splash.splashTicks, 4);
}

TEST_F(EditorTest, EndingWhileTheSplashShowsLeavesTheEditorAlone)
{
    TForm2 splash;
    splash.Timer1->stop();
    splash.setForm1(form.get());
    splash.show();
    splash.close();
    EXPECT_FALSE(form->isVisible());
    form.reset();
    splash.show();
    splash.hide(); // the editor is gone: nothing to touch
    EXPECT_EQ(splash.splashTicks, 2);
}

// The longest report the window can get: the widest names in every row,
// every binding refused, a wide date in the Russian format and the line
// saying that error.pvo could not be written.
TEST_F(EditorTest, ReportWindowShowsEveryLineOfTheLongestReport)
{
    TForm3 window(services, form->ui.PageControl1, form->ui.TabSheet4);
    for (const auto& slot : kSlots) {
        if (slot.section == Section::Info)
            continue;
        form->setText(slot.modifierField, "Shift+Alt");
        form->setText(slot.keyField, "F10");
    }
    const std::array<bool, kSlotCount> refused{};
    Lines report = ComposeCheckReport(*form, refused, "28.12.2026 23:58:58", 0xFFFFFFFFu);
    report.push_back(ReportFileFailedLine());
    ASSERT_EQ(report.size(), 33u);
    window.setReportLines(report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    QPlainTextEdit* memo = window.ui.Memo1;
    EXPECT_EQ(memo->geometry(), QRect(1, 0, window.width() - 2, 531));
    EXPECT_EQ(memo->font().pixelSize(), 13);
    auto* layout = memo->document()->documentLayout();
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // lays the block out
        EXPECT_EQ(block.layout()->lineCount(), 1) << "wrapped: " << block.text().toStdString();
    }
    EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0) << "lines below the window's edge";

    // What still cannot fit wraps, and a scroll bar reaches it.
    report.push_back(std::string(200, 'W'));
    window.setReportLines(report);
    QCoreApplication::processEvents();
    EXPECT_GT(memo->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(memo->verticalScrollBar()->isVisible());
}

// In the user's regional formats the date of the report's first line can be
// too wide for the window ("12/28/26 11:58:58 PM", "28 Dec 2026 23:58:58"):
// in each of these locales every line of the longest report shows whole in
// the window, none wrapped and none below its edge, also with the line saying
// error.pvo could not be written and in a wider face standing in for the
// designed one; error.pvo keeps the date in the user's full form.
TEST_F(EditorTest, ReportWindowShowsEveryLineInEveryLocale)
{
    struct Restore {
        ~Restore() { QLocale::setDefault(QLocale::system()); }
    } restore;
    TForm3 window(services, form->ui.PageControl1, form->ui.TabSheet4);
    window.setReportMoment([this] { return form->reportMoment(); });
    form->setReportWindow(&window);
    const QDateTime moment(QDate(2026, 12, 28), QTime(23, 58, 58));
    form->setClock([&] { return moment; });
    for (const auto& slot : kSlots) {
        if (slot.section == Section::Info)
            continue;
        form->setText(slot.modifierField, "Shift+Alt");
        form->setText(slot.keyField, "F10");
        if (slot.section == Section::Command)
            form->setChecked(slot.targetField, true);
    }
    services.heldElsewhere.insert({7, 13}); // Ctrl+Alt+Shift+Enter: the information hotkey
    QPlainTextEdit* memo = window.ui.Memo1;
    const QFont designedFace = memo->font();
    const QString prefix = QStringLiteral("Plivona V1.1->Проверка->От:");

    // Shows the report of a failed pass and notes what the window shows.
    struct Shown {
        QStringList lines;
        std::vector<std::string> wrapped;
        qreal height = 0, room = 0;
        int pixels = 0;
    };
    const auto showReport = [&] {
        Shown shown;
        QTimer::singleShot(0, &window, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            QCoreApplication::processEvents();
            auto* layout = memo->document()->documentLayout();
            for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
                shown.lines << block.text();
                shown.height += layout->blockBoundingRect(block).height(); // lays the block out
                if (block.layout()->lineCount() != 1)
                    shown.wrapped.push_back(block.text().toStdString());
            }
            shown.room = memo->viewport()->height() - 2 * memo->document()->documentMargin();
            shown.pixels = QFontInfo(memo->font()).pixelSize();
            window.reject();
        });
        EXPECT_FALSE(form->registration.RegisterAll(true));
        return shown;
    };

    const struct {
        const char* locale;
        QString fullDate, shortDate;
    } cases[] = {
        {"ru_RU", "28.12.2026 23:58:58", "28.12.2026 23:58"},
        {"en_US", "12/28/26 11:58:58 PM", "12/28/26 11:58 PM"},
        {"de_DE", "28.12.26 23:58:58", "28.12.26 23:58"},
        {"C", "28 Dec 2026 23:58:58", "28 Dec 2026 23:58"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(DateTimeToStr(moment).toStdString(), c.fullDate.toStdString());
        EXPECT_EQ(ShortDateTimeToStr(moment).toStdString(), c.shortDate.toStdString());
        EXPECT_EQ(ShortDateTimeToStr(QDateTime(moment.date(), QTime(0, 0))).toStdString(),
                  QLocale().toString(moment.date(), QLocale::ShortFormat).toStdString())
            << "midnight: the date alone";
        for (const QFont& face : {designedFace, QFont(QStringLiteral("DejaVu Sans"))}) {
            for (const bool fileWritten : {true, false}) {
                SCOPED_TRACE(std::string(c.locale) + ", " + face.family().toStdString() +
                             (fileWritten ? "" : ", error.pvo not written"));
                memo->setFont(face);
                std::filesystem::remove(dir.file("error.pvo"));
                form->registration.setReportFolder(fileWritten ? "" : dir.file("missing") + "/");
                const Shown shown = showReport();
                ASSERT_EQ(shown.lines.size(), fileWritten ? 32 : 33);
                EXPECT_TRUE(shown.lines[0] == prefix + c.fullDate || shown.lines[0] == prefix + c.shortDate)
                    << shown.lines[0].toStdString();
                EXPECT_EQ(shown.wrapped, std::vector<std::string>{});
                EXPECT_LE(shown.height, shown.room) << "lines below the window's edge";
                if (face == designedFace) {
                    EXPECT_EQ(shown.pixels, 13) << "the designed face keeps its size";
                }
                if (fileWritten) {
                    const auto saved = LoadLines(dir.file("error.pvo"), 100);
                    ASSERT_TRUE(saved);
                    ASSERT_EQ(saved->size(), 31u);
                    EXPECT_EQ(saved->front(), (prefix + c.fullDate).toStdString());
                }
            }
        }
    }
    form->setReportWindow(nullptr);
}

// Both mail buttons carry a mail glyph, not the trash can of "discard",
// which reads as "delete".
TEST_F(EditorTest, MailButtonsShowAMailGlyphNotATrashCan)
{
    TForm3 window(services, form->ui.PageControl1, form->ui.TabSheet4);
    const auto image = [](const QIcon& icon, QSize size) {
        return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (QPushButton* button : {window.ui.BitBtn3, form->ui.BitBtn10}) {
        SCOPED_TRACE(button->text().toStdString());
        ASSERT_FALSE(button->icon().isNull());
        const QSize size = button->iconSize();
        const QImage shown = image(button->icon(), size);
        for (const auto deleting : {QStyle::SP_DialogDiscardButton, QStyle::SP_TrashIcon})
            EXPECT_TRUE(shown != image(button->style()->standardIcon(deleting, nullptr, button), size))
                << "the glyph of deleting";
        EXPECT_TRUE(shown == image(MailIcon(), size)) << "the mail glyph";
    }
}

// On Linux the desktops' frames draw the title in the desktop's font, bold,
// beside the window's icon and their own buttons: the window is as wide as
// the title needs with that room beside it, a larger font makes it wider,
// and the memo and the buttons follow its width.
TEST_F(EditorTest, ReportWindowLeavesTheFrameRoomForItsWholeTitle)
{
    const QFont appFont = QApplication::font();
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{appFont};
    const QString title = QStringLiteral("PLIVONA V1.1->ERROR->Message");
    int previous = 0;
    for (const int pixels : {12, 16, 22}) {
        SCOPED_TRACE(pixels);
        QFont font = appFont;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
        font.setBold(true);
        const int text = QFontMetrics(font).horizontalAdvance(title);
        TForm3 window(services, form->ui.PageControl1, form->ui.TabSheet4);
        const int width = window.width();
        EXPECT_EQ(width, std::max(311, text + kTitleFrameRoom)) << "the title's text: " << text;
        EXPECT_GT(width, previous) << "a larger font, a wider window";
        previous = width;
        EXPECT_EQ(window.minimumSize(), QSize(width, 564));
        EXPECT_EQ(window.maximumSize(), QSize(width, 564));
        const ReportPlaces places = PlaceReportControls(width);
        const auto rect = [](const ReportRect& r) { return QRect(r.x, r.y, r.width, r.height); };
        EXPECT_EQ(window.ui.Memo1->geometry(), rect(places.memo));
        EXPECT_EQ(window.ui.BitBtn1->geometry(), rect(places.close));
        EXPECT_EQ(window.ui.BitBtn2->geometry(), rect(places.help));
        EXPECT_EQ(window.ui.BitBtn3->geometry(), rect(places.mail));
        EXPECT_EQ(window.ui.BitBtn3->geometry().right(), width - 6) << "Мыло keeps its margin";
    }
    EXPECT_GT(previous, 311);
}

TEST_F(EditorTest, ReportWindowButtons)
{
    TForm3 window(services, form->ui.PageControl1, form->ui.TabSheet4);
    EXPECT_EQ(window.windowTitle(), "PLIVONA V1.1->ERROR->Message");
    window.setReportLines({"a", "b"});
    EXPECT_EQ(window.ui.Memo1->toPlainText(), "a\nb");

    QTimer::singleShot(0, &window, [&] { window.ui.BitBtn2->click(); });
    window.showModal();
    EXPECT_EQ(form->ui.PageControl1->currentWidget(), form->ui.TabSheet4);
    EXPECT_TRUE(form->tabHighlighted(form->ui.TabSheet4));
    EXPECT_FALSE(form->isVisible());

    // The mail link goes out while the window is still up.
    bool visibleAtOpen = false;
    services.onShellOpen = [&](const std::string&) { visibleAtOpen = window.isVisible(); };
    QTimer::singleShot(0, &window, [&] { window.ui.BitBtn3->click(); });
    window.showModal();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(visibleAtOpen);
    EXPECT_EQ(services.callsStartingWith("open mailto:"),
              std::vector<std::string>{"open mailto:plivona@example.org?subject=Кнопочный глюк <1/1>||1"});

    QTimer::singleShot(0, &window, [&] { window.ui.BitBtn1->click(); });
    window.showModal();
    EXPECT_FALSE(window.isVisible());
}

// On a session that offers no way to bind hotkeys (Wayland) "Прописать
// кнопки" fails honestly: the failure box and the report window each say why
// in one more line, on one row of the window; error.pvo holds the same 31
// lines as for a pass refused by held combinations, and Config.pv is not
// written.
TEST_F(EditorTest, OnASessionThatRefusesHotkeysApplyFailsAndSaysWhy)
{
    TForm3 window(services, form->ui.PageControl1, form->ui.TabSheet4);
    form->setReportWindow(&window);
    const std::string config = savedFile();
    const std::string refusal(kWaylandRefusalText);

    // What the report window shows while it is up.
    struct Seen {
        QStringList lines;
        int lastLineRows = 0;
    };
    auto applyAndLook = [&] {
        Seen seen;
        QTimer::singleShot(0, &window, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            QCoreApplication::processEvents();
            QPlainTextEdit* memo = window.ui.Memo1;
            seen.lines = memo->toPlainText().split(QLatin1Char('\n'));
            const QTextBlock last = memo->document()->lastBlock();
            memo->document()->documentLayout()->blockBoundingRect(last); // lays it out
            seen.lastLineRows = last.layout()->lineCount();
            window.ui.BitBtn1->click();
        });
        form->ui.BitBtn5->click();
        return seen;
    };

    // First the same bindings refused because other programs hold them.
    services.heldElsewhere = {{2, 65}, {1, 66}, {4, 116}, {3, 76}, {7, 13}};
    const Seen held = applyAndLook();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "    Ошибка в установке кнопок!    ");
    const auto heldFile = LoadLines(dir.file("error.pvo"), 40);
    ASSERT_TRUE(heldFile);
    ASSERT_EQ(held.lines.size(), 32);

    services.heldElsewhere.clear();
    services.boxes.clear();
    services.refusal = refusal;
    const Seen refused = applyAndLook();

    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "    Ошибка в установке кнопок!    \n" + refusal);
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Error);
    EXPECT_FALSE(form->registration.hotkeysActive());
    EXPECT_TRUE(services.registered.empty());
    EXPECT_EQ(savedFile(), config);

    // The window: the report as before, then the reason on one row.
    ASSERT_EQ(refused.lines.size(), 33);
    EXPECT_EQ(refused.lines.mid(1, 31), held.lines.mid(1, 31)); // line 1 carries the time
    EXPECT_EQ(refused.lines.back().toStdString(), refusal);
    EXPECT_EQ(refused.lastLineRows, 1);

    // The file: 31 lines, the same but for the time in line 1.
    const auto refusedFile = LoadLines(dir.file("error.pvo"), 40);
    ASSERT_TRUE(refusedFile);
    ASSERT_EQ(refusedFile->size(), 31u);
    EXPECT_EQ(Lines(refusedFile->begin() + 1, refusedFile->end()),
              Lines(heldFile->begin() + 1, heldFile->end()));
    EXPECT_EQ(dir.read("error.pvo").find(*Cp1251::encode(refusal)), std::string::npos);
}

// The reason follows the longest report (the widest names, every binding
// refused, a wide date in the Russian format) and still shows without
// scrolling: every line on one row, nothing below the window's edge.
TEST_F(EditorTest, ReportWindowShowsTheRefusalBelowTheLongestReport)
{
    TForm3 window(services, form->ui.PageControl1, form->ui.TabSheet4);
    for (const auto& slot : kSlots) {
        if (slot.section == Section::Info)
            continue;
        form->setText(slot.modifierField, "Shift+Alt");
        form->setText(slot.keyField, "F10");
    }
    const std::array<bool, kSlotCount> refused{};
    Lines report = ComposeCheckReport(*form, refused, "28.12.2026 23:58:58", 0xFFFFFFFFu);
    report.emplace_back(kWaylandRefusalText);
    window.setReportLines(report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    QPlainTextEdit* memo = window.ui.Memo1;
    auto* layout = memo->document()->documentLayout();
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // lays the block out
        EXPECT_EQ(block.layout()->lineCount(), 1) << "wrapped: " << block.text().toStdString();
    }
    EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0) << "lines below the window's edge";
    const QRect last = memo->cursorRect(QTextCursor(memo->document()->lastBlock()));
    EXPECT_TRUE(memo->viewport()->rect().contains(last));
}
