/*
 * Tests the help page from the help file on disk to what the user sees. The fixture writes a help
 * file with numbered sections, starts the form and brings the help page to the front. Tests then
 * select topics in the tree and compare the pane's text and look with the help tables. Message
 * boxes, hotkeys and opened addresses go through the fixture's services object, where the tests
 * can inspect or trigger them.
 */
#include "Fixture.h"

#include "help/HelpScan.h"
#include "help/TopicLook.h"

#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

using namespace plivona;
using namespace plivona::test;

namespace {

class HelpPageTest : public Form1Test {
protected:
    void SetUp() override
    {
        // Both files must be on disk before start(), so that the form finds them whenever it reads
        // them.
        writeLines("Config.pv", GoodConfig());
        Lines help;
        for (int topic = 0; topic <= 11; ++topic) {
            if (topic == 9)
                continue; // topic 9 has no section
            help.push_back(StartMarker(topic));
            // The number in the first line shows which section reached the pane; the second line
            // shows that the section arrives whole, with its line break.
            help.push_back("Тема " + std::to_string(topic));
            help.push_back("вторая строка");
            help.push_back(EndMarker(topic));
        }
        writeLines("pv11.pvh", help);
        start();
        form->show();
        // Row rectangles and real mouse clicks need the tree visible and laid out, so its page is
        // made current.
        form->ui.PageControl1->setCurrentWidget(form->ui.TabSheet4);
    }
    // Walks the whole tree, collapsed branches included, and returns nullptr if no item carries
    // the topic. An item without UserRole data would read as 0 and match topic 0.
    QTreeWidgetItem* node(int topic)
    {
        QTreeWidgetItemIterator it(form->ui.TreeView1);
        for (; *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == topic)
                return *it;
        return nullptr;
    }
    // setCurrentItem() emits no click signal, so the handler is called directly after the
    // selection it works on is in place.
    void click(int topic)
    {
        form->ui.TreeView1->setCurrentItem(node(topic));
        form->TreeView1Click();
    }
    QString pane() { return form->ui.Memo2->toPlainText(); }
    // Reads the look back from the widget itself. The mask drops the alpha byte, so opaque yellow
    // 0xFFFFFF00 compares as 0xFFFF00. Any alignment without AlignHCenter counts as Left.
    TopicLook look()
    {
        const QTextEdit* memo = form->ui.Memo2;
        const QColor bg = memo->palette().color(QPalette::Base);
        const QColor fg = memo->palette().color(QPalette::Text);
        const auto align = memo->document()->defaultTextOption().alignment() & Qt::AlignHCenter
                               ? TopicLook::Align::Center
                               : TopicLook::Align::Left;
        return {static_cast<std::uint32_t>(bg.rgb() & 0xFFFFFF),
                static_cast<std::uint32_t>(fg.rgb() & 0xFFFFFF), memo->font().pointSize(), align};
    }
};

} // namespace

TEST_F(HelpPageTest, TreeHoldsTheTwelveTopicsCollapsed)
{
    QTreeWidget* tree = form->ui.TreeView1;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Помощь V1.0");
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    for (const auto& topic : kHelpTopics) {
        QTreeWidgetItem* item = node(topic.topic);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0).toStdString(), topic.caption);
        EXPECT_FALSE(item->isExpanded());
        // A negative parent marks a topic that hangs under no other topic.
        if (topic.parent >= 0) {
            EXPECT_EQ(item->parent(), node(topic.parent));
        }
    }
    EXPECT_EQ(look(), kHelpDesignLook);
}

// Two captions ("Не прописываются кнопки", "Кнопки прописались но они не
// работают") are wider than their room in the tree: every caption must be
// readable within the tree's width and height, with no scrolling.
TEST_F(HelpPageTest, EveryCaptionShowsWholeWithinTheTree)
{
    QTreeWidget* tree = form->ui.TreeView1;
    EXPECT_EQ(tree->width(), 217);
    tree->expandAll();
    // Lets the pending layout work finish, so that the rectangles measured below belong to the
    // expanded tree.
    QCoreApplication::processEvents();
    const QRect viewport = tree->viewport()->rect();
    // The same margin that Qt's item delegate leaves on each side of an item's text.
    const int textMargin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    for (const auto& topic : kHelpTopics) {
        SCOPED_TRACE(topic.caption);
        QTreeWidgetItem* item = node(topic.topic);
        const QString caption = item->text(0);
        const QRect row = tree->visualItemRect(item);
        EXPECT_TRUE(viewport.contains(row)) << "row outside the tree";
        // The caption as the row lays it out: wrapped at its width, it must
        // take no more room than the row has.
        const QRect text = row.adjusted(textMargin, 0, -textMargin, 0);
        // The height of 1000 only gives the text room to wrap downwards. A single word too long to
        // wrap still widens the result, which the width check catches.
        const QRect needed = tree->fontMetrics().boundingRect(QRect(0, 0, text.width(), 1000),
                                                              Qt::TextWordWrap, caption);
        EXPECT_LE(needed.width(), text.width());
        EXPECT_LE(needed.height(), text.height());
        EXPECT_EQ(item->toolTip(0), caption);
    }
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(tree->verticalScrollBar()->maximum(), 0);
}

TEST_F(HelpPageTest, ClickShowsTheSectionInItsLook)
{
    // Background, letters, point size and alignment as the pane shows them.
    using A = TopicLook::Align;
    const std::pair<int, TopicLook> cases[] = {
        {0, {0x00FFFF, 0x000080, 24, A::Center}},  {1, {0x00FFFF, 0x000080, 18, A::Center}},
        {11, {0x00FFFF, 0x000080, 18, A::Center}}, {2, {0x808080, 0x000080, 12, A::Left}},
        {3, {0x008080, 0xFFFFFF, 12, A::Left}},    {4, {0x008000, 0xFFFF00, 12, A::Left}},
        {6, {0xFF0000, 0x000000, 12, A::Left}},    {7, {0x000000, 0xFF0000, 12, A::Left}},
        {10, {0xFFFF00, 0x000080, 12, A::Left}},
    };
    // The form is not restarted between cases, so each click must also undo the previous look:
    // topic 2 has to bring 18 points centred back to 12 points left.
    for (const auto& [topic, expected] : cases) {
        click(topic);
        EXPECT_EQ(pane(), QStringLiteral("Тема %1\nвторая строка").arg(topic));
        EXPECT_EQ(look(), expected) << topic;
    }
}

TEST_F(HelpPageTest, RealMouseClickSelectsAndShowsKeyboardMovesDoNot)
{
    QTreeWidget* tree = form->ui.TreeView1;
    const QRect rect = tree->visualItemRect(tree->topLevelItem(0));
    // Item views take mouse events on their viewport, and visualItemRect() uses the viewport's
    // coordinates.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(pane(), "Тема 0\nвторая строка");
    // Without expanding, the root would be the only row and Key_Down would have nowhere to go.
    tree->expandAll();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), node(1));
    EXPECT_EQ(pane(), "Тема 0\nвторая строка");
}

TEST_F(HelpPageTest, MissingSectionWarnsShowsTheInstructionAndKeepsTheHelp)
{
    click(9);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, std::string(56, ' ') + "Ошибка файла Help.pvh");
    EXPECT_EQ(services.boxes[0].caption, "Plivona (информация)");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(services.boxes[0].owner, BoxOwner::Application);
    EXPECT_EQ(pane().toStdString(), kHelpMissingInstruction);
    // The topic's look applies even when its section is missing.
    EXPECT_EQ(look(), LookOf(9));
    // Every other topic still works.
    click(2);
    EXPECT_EQ(pane(), "Тема 2\nвторая строка");
    // Still one box: the click on topic 2 added no warning.
    EXPECT_EQ(services.boxes.size(), 1u);
}

TEST_F(HelpPageTest, InformationHotkeyTextIsReplacedByTheNextClick)
{
    click(4);
    services.deliverHotkey(kInfoHotkeyId);
    EXPECT_EQ(pane().toStdString(), AuthorInfoPaneText());
    EXPECT_EQ(look(), LookOf(4)); // the look stays
    click(5);
    EXPECT_EQ(pane(), "Тема 5\nвторая строка");
}

TEST_F(HelpPageTest, AboutPageAndItsMailLink)
{
    EXPECT_EQ(form->ui.Label12->text(), "Программа бесплатная.");
    EXPECT_EQ(form->ui.BitBtn10->text(), " Мыло.");
    EXPECT_EQ(form->ui.BitBtn10->geometry(), QRect(627, 188, 90, 26));
    EXPECT_EQ(form->ui.Image1->geometry(), QRect(30, 4, 705, 254));
    // The picture is drawn when the page is first shown.
    EXPECT_TRUE(form->ui.Image1->pixmap().isNull());
    // Changing the page is what triggers the drawing; the pixmap was still null just before.
    form->ui.PageControl1->setCurrentWidget(form->ui.TabSheet5);
    EXPECT_EQ(form->ui.Image1->pixmap().size(), QSize(706, 253));
    form->ui.BitBtn10->click();
    EXPECT_EQ(services.calls.back(), "open mailto:plivona@example.org?subject=Контакт:<1/1>||1");
    EXPECT_EQ(form->ui.PageControl1->currentWidget(), form->ui.TabSheet5);
}
