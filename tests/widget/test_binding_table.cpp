// The binding table, the configuration lines and the window's controls
// agree: each slot's controls stand on its page, in the row of its index and
// in the columns of their kind, every binding control belongs to one slot,
// and a row set up on screen answers its own hotkey.
#include "Fixture.h"

#include "bindings/BindingTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <map>
#include <set>

using namespace plivona;
using namespace plivona::test;

namespace {

// Compares the binding table with the window as it is laid out: the helpers find a control's page
// by ancestry, its row by the nearest index digit and its column by the heading above it. The
// first test goes from kSlots to the widgets and back, the second clicks each switch and looks at
// the fields of all rows. The third fills the rows from what the page shows, without the table,
// applies them and delivers each registered hotkey to the fake services, whose call log must match
// the row. SetUp() writes both files before start(), because FormCreate() does the start-up work
// there.
class BindingTableOnScreen : public Form1Test {
protected:
    void SetUp() override
    {
        writeLines("Config.pv", GoodConfig());
        writeHelp();
        start();
    }

    static QList<QWidget*> pages(const TForm1& form)
    {
        return {form.ui.TabSheet1, form.ui.TabSheet2, form.ui.TabSheet3};
    }
    // The information hotkey has no row on these pages, so Section::Info gives null; the callers
    // skip that section first.
    QWidget* pageOf(Section section)
    {
        switch (section) {
        case Section::Launch:
            return form->ui.TabSheet1;
        case Section::Command:
            return form->ui.TabSheet2;
        case Section::Open:
            return form->ui.TabSheet3;
        case Section::Info:
            break;
        }
        return nullptr;
    }
    // The page (TabSheet1..3) that holds `w`.
    QWidget* pageHolding(const QWidget* w)
    {
        for (QWidget* page : pages(*form))
            if (page->isAncestorOf(w))
                return page;
        return nullptr;
    }
    // The digit of the "Индекс" column nearest to the middle of `w`'s row.
    QString rowIndex(const QWidget* w)
    {
        // geometry() is relative to the parent, so the comparison needs `w` and the digit labels
        // to share one. `w` must also be on one of the three pages, as the page is used without a
        // null check.
        const QWidget* page = pageHolding(w);
        const int middle = w->geometry().center().y();
        QString nearest;
        int distance = 1 << 20;
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            const QString text = label->text();
            if (text.size() != 1 || !text.at(0).isDigit())
                continue;
            // With digits centred at y 40 and 70, a control centred at 62 is 22 and 8 away and
            // gets the second digit. On a tie the label found first stays; a page without digits
            // gives an empty string.
            const int d = std::abs(label->geometry().center().y() - middle);
            if (d < distance) {
                distance = d;
                nearest = text;
            }
        }
        return nearest;
    }
    // The heading of the column `w` stands in ("Первая кнопка", "Вторая кнопка"), or "".
    QString column(const QWidget* w)
    {
        // The control's middle has to lie within the heading's width, both edges included, so a
        // control may be wider than its heading or slightly shifted.
        const int middle = w->geometry().center().x();
        for (const QLabel* label : pageHolding(w)->findChildren<QLabel*>()) {
            const QString heading = label->text().trimmed();
            if ((heading == "Первая кнопка" || heading == "Вторая кнопка") &&
                label->geometry().left() <= middle && middle <= label->geometry().right())
                return heading;
        }
        return {};
    }
    // The binding controls of the three pages: name fields, targets, switches
    // and browse buttons.
    std::set<QString> bindingControls()
    {
        std::set<QString> names;
        for (QWidget* page : pages(*form))
            for (QWidget* w : page->findChildren<QWidget*>()) {
                // An editable drop-down list has a QLineEdit of its own as a child; the parent
                // test keeps it from counting as a target.
                const bool target = qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parent());
                if (qobject_cast<QComboBox*>(w) || target || qobject_cast<QCheckBox*>(w) ||
                    qobject_cast<QPushButton*>(w))
                    names.insert(w->objectName());
            }
        return names;
    }
};

} // namespace

TEST_F(BindingTableOnScreen, EverySlotsControlsStandInItsRowAndColumns)
{
    // Names of the controls reached through the table. The comparison at the end works on whole
    // sets, so a control that no slot names makes the test fail.
    std::set<QString> owned;
    for (const auto& slot : kSlots) {
        if (slot.section == Section::Info)
            continue;
        SCOPED_TRACE(slot.hotkeyId);
        const QString index = QString::number(slot.index);
        auto* modifier = form->findChild<QComboBox*>(QString::fromUtf8(slot.modifierField));
        auto* key = form->findChild<QComboBox*>(QString::fromUtf8(slot.keyField));
        QWidget* target = form->findChild<QWidget*>(QString::fromUtf8(slot.targetField));
        // Fatal, because the lines below dereference all three.
        ASSERT_TRUE(modifier && key && target);
        for (QWidget* w : {static_cast<QWidget*>(modifier), static_cast<QWidget*>(key), target}) {
            EXPECT_EQ(pageHolding(w), pageOf(slot.section)) << w->objectName().toStdString();
            EXPECT_EQ(rowIndex(w), index) << w->objectName().toStdString();
            owned.insert(w->objectName());
        }
        EXPECT_EQ(column(modifier), "Первая кнопка");
        EXPECT_EQ(column(key), "Вторая кнопка");
        if (slot.section == Section::Command)
            EXPECT_TRUE(qobject_cast<QCheckBox*>(target));
        else
            EXPECT_TRUE(qobject_cast<QLineEdit*>(target));

        // Launch rows, and only they, have a browse button; it fills their path.
        EXPECT_EQ(!slot.browseButton.empty(), slot.section == Section::Launch);
        if (slot.browseButton.empty())
            continue;
        auto* browse = form->findChild<QPushButton*>(QString::fromUtf8(slot.browseButton));
        ASSERT_NE(browse, nullptr);
        EXPECT_EQ(pageHolding(browse), pageOf(slot.section));
        EXPECT_EQ(rowIndex(browse), index);
        owned.insert(browse->objectName());
        // The answer carries the name of the clicked button, so a button that fills another row's
        // path is noticed.
        form->setBrowser([&] { return std::optional<QString>("chosen by " + browse->objectName()); });
        browse->click();
        EXPECT_EQ(qobject_cast<QLineEdit*>(target)->text(), "chosen by " + browse->objectName());
    }
    // No binding control on the pages is left without a slot.
    EXPECT_EQ(owned, bindingControls());
}

TEST_F(BindingTableOnScreen, SwitchEnablesTheFieldsOfItsOwnRow)
{
    for (QCheckBox* box : form->ui.TabSheet2->findChildren<QCheckBox*>()) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Switched off first, so that the next click is sure to switch it on, whatever the
        // configuration file said.
        if (box->isChecked())
            box->click();
        box->click();
        for (QComboBox* field : form->ui.TabSheet2->findChildren<QComboBox*>())
            EXPECT_EQ(field->isEnabled(), rowIndex(field) == rowIndex(box))
                << field->objectName().toStdString();
        // Left off again: the next round expects the fields of every row but its own to be
        // disabled.
        box->click();
    }
}

TEST_F(BindingTableOnScreen, RowSetUpOnScreenAnswersItsOwnHotkey)
{
    // What each switch's command does, by its caption.
    const std::map<QString, std::vector<std::string>> commandCalls{
        {"Переключения раскладки клавиатуры", {"layout 0 0"}},
        {"Запустить хронитель экрана", {"screensaver"}},
        {"Выключить компьютор", {"privilege SeShutdownPrivilege", "exit 17"}},
        {"Свернуть все", {"desktop sliv.scf"}},
        {"Открыть--Закрыть CD", {"mci Set cdaudio door open wait"}},
    };
    struct Row {
        QWidget* target;
        // Serves both as the name picked in the second column and as the key code looked up among
        // the registered hotkeys, 'A' being 65.
        char letter;
        std::vector<std::string> expected;
    };
    // Every row gets Ctrl and a letter of its own, and a target of its own.
    std::vector<Row> rows;
    char letter = 'A';
    for (QWidget* page : pages(*form)) {
        for (QWidget* w : page->findChildren<QWidget*>()) {
            auto* edit = qobject_cast<QLineEdit*>(w);
            auto* box = qobject_cast<QCheckBox*>(w);
            // Only a row's target, a path field or a switch, starts a new row; everything else on
            // the page is passed over, so each row uses up one letter.
            if (!(edit && !qobject_cast<QComboBox*>(w->parent())) && !box)
                continue;
            Row row{w, letter++, {}};
            if (edit) {
                // Row and page together make the text unique, so a hotkey that opens another row's
                // target shows up in the recorded call.
                edit->setText("target in row " + rowIndex(w) + " of " + page->objectName());
                row.expected = {"open " + edit->text().toStdString() + "|open|1"};
            } else {
                if (!box->isChecked())
                    box->click();
                // at() throws on a caption missing from the map, so a renamed switch fails the
                // test instead of expecting nothing.
                row.expected = commandCalls.at(box->text());
            }
            for (QComboBox* field : page->findChildren<QComboBox*>()) {
                if (rowIndex(field) != rowIndex(w))
                    continue;
                const QString name = column(field) == "Первая кнопка" ? "Ctrl" : QString(QChar(row.letter));
                field->setCurrentIndex(field->findText(name));
                // findText() gives -1 for a name the list does not offer; this stops the test
                // there instead of applying a half-filled row.
                ASSERT_EQ(field->currentText(), name) << field->objectName().toStdString();
            }
            rows.push_back(row);
        }
    }
    // Five launch rows, five switches and six open rows, which take the letters A to P. Without
    // this count a row the search missed would go untested unnoticed.
    ASSERT_EQ(rows.size(), 16u);

    form->ui.BitBtn5->click();
    ASSERT_TRUE(form->registration.hotkeysActive());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target->objectName().toStdString());
        std::vector<int> ids;
        // The id is looked up by its combination, not taken from the table: the first row is
        // Ctrl+A, the pair {2, 65}. Exactly one id may hold it.
        for (const auto& [id, combination] : services.registered)
            if (combination == std::pair<unsigned, int>{kModControl, row.letter})
                ids.push_back(id);
        ASSERT_EQ(ids.size(), 1u);
        // Cleared for each row, so the comparison covers this one delivery and an additional call
        // fails it too.
        services.calls.clear();
        services.deliverHotkey(ids[0]);
        EXPECT_EQ(services.calls, row.expected);
    }
}
