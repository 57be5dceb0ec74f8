// The wait for the desktop's approval: a registration pass that waits longer
// than a moment says so, quiet or loud, in the editor's title, the tray
// icon's tooltip and the waiting window (no window where none may show
// then: Qt's Wayland plugin), and all of it goes when the answer comes; an
// answer that comes at once shows nothing.
#include "Fixture.h"

#include "app/Title.h"
#include "ui/TForm4.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace plivona;
using namespace plivona::test;

namespace {

// Counts every showing of the waiting window, however short.
class ShowCounter : public QObject {
public:
    int shown = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("Form4"))
            ++shown;
        return false;
    }
};

struct WaitCase {
    const char* name;
    bool loud;    // "Прописать кнопки" rather than the start-up pass
    bool lasting; // the desktop asks the user, who answers only later
    bool windowAllowed; // a window may show while the desktop asks
};

const QString kWaitingTip = QStringLiteral("Plivona ждёт, когда рабочий стол разрешит кнопки.");
const QString kUsualTip = QStringLiteral("Plivona (Нажми ЛЕВУЮ ИЛИ ПРАВУЮ (есть разница)кнопку)");

class WaitingTest : public Form1Test, public testing::WithParamInterface<WaitCase> {
protected:
    ShowCounter counter;
    WaitingTest() { qApp->installEventFilter(&counter); }
    ~WaitingTest() override { qApp->removeEventFilter(&counter); }

    TForm4* waitWindow() const { return form ? form->waitWindow() : nullptr; }
    bool waitWindowShown() const { return waitWindow() && waitWindow()->isVisible(); }
};

} // namespace

TEST_P(WaitingTest, ToldWhileTheDesktopAsksAndGoneWithTheAnswer)
{
    const WaitCase c = GetParam();
    services.waitWindowAllowed = c.windowAllowed;
    writeLines("Config.pv", GoodConfig());
    writeHelp();
    const QString waitingTitle = QString::fromStdString(WaitingTitleText());
    bool toldWhileWaiting = false;
    bool shownWhileWaiting = false;
    QString tipWhileWaiting;
    bool editorShown = true;
    const QString clockTitle = QString::fromStdString(TitleText("01.02.2025 10:00:00"));
    const auto wait = [&] {
        editorShown = form && form->isVisible();
        if (c.lasting) {
            toldWhileWaiting = QTest::qWaitFor([&] { return form->windowTitle() == waitingTitle; }, 5000);
            // The window, where one may show, shows with the title.
            shownWhileWaiting = waitWindowShown();
            tipWhileWaiting = form->TrayIcon1->toolTip();
            // The title clock ticks meanwhile; past the window's delay
            // too, where none may show.
            form->setClockTitle(clockTitle);
            QTest::qWait(int(2 * TForm4::kShowDelay.count()));
            shownWhileWaiting = shownWhileWaiting || waitWindowShown();
            toldWhileWaiting = toldWhileWaiting && form->windowTitle() == waitingTitle;
        } else {
            QCoreApplication::processEvents(); // the answer comes at once
        }
    };
    if (c.loud) {
        start();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        services.boxes.clear();
        services.whileWaiting = wait;
        form->ui.BitBtn5->click();
    } else {
        services.whileWaiting = wait;
        start();
    }
    ASSERT_EQ(services.callsStartingWith("wait").size(), 1u);
    EXPECT_EQ(editorShown, c.loud);
    // The pass went on after the wait as ever.
    EXPECT_TRUE(form->registration.hotkeysActive());
    if (c.loud) {
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].text, " Кнопки успешно установленны! ");
    }
    // Past the delay nothing tells a wait any more: the clock has the title
    // again and the tooltip is the usual one.
    QTest::qWait(int(2 * TForm4::kShowDelay.count()));
    EXPECT_FALSE(waitWindowShown());
    EXPECT_EQ(form->windowTitle(), c.lasting ? clockTitle : QStringLiteral("Старт"));
    EXPECT_EQ(form->TrayIcon1->toolTip(), kUsualTip);
    if (!c.lasting) {
        EXPECT_EQ(counter.shown, 0) << "an answer that came at once showed the waiting window";
        return;
    }
    EXPECT_TRUE(toldWhileWaiting) << "the editor's title did not tell the wait while the desktop asked";
    EXPECT_EQ(tipWhileWaiting, kWaitingTip);
    if (!c.windowAllowed) {
        EXPECT_FALSE(shownWhileWaiting);
        EXPECT_EQ(counter.shown, 0) << "a window showed where none may while the desktop asks";
        return;
    }
    ASSERT_TRUE(shownWhileWaiting) << "no waiting window while the desktop asked";
    EXPECT_EQ(counter.shown, 1);
    TForm4* window = waitWindow();
    EXPECT_EQ(window->windowTitle(), "Plivona");
    EXPECT_EQ(window->ui.Label1->text(), "Plivona ждёт, когда рабочий стол разрешит кнопки.");
    // The desktop's dialog keeps the keyboard and stays on top (Qt's
    // offscreen platform activates every window it shows: the Wayland test
    // checks the focus in KDE's session).
    EXPECT_TRUE(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Its line shows whole.
    EXPECT_LE(window->ui.Label1->fontMetrics().horizontalAdvance(window->ui.Label1->text()),
              window->ui.Label1->width());
}

INSTANTIATE_TEST_SUITE_P(Passes, WaitingTest,
                         testing::Values(WaitCase{"QuietStartLasting", false, true, true},
                                         WaitCase{"QuietStartAtOnce", false, false, true},
                                         WaitCase{"LoudLasting", true, true, true},
                                         WaitCase{"LoudAtOnce", true, false, true},
                                         WaitCase{"QuietStartLastingNoWindow", false, true, false},
                                         WaitCase{"QuietStartAtOnceNoWindow", false, false, false},
                                         WaitCase{"LoudLastingNoWindow", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wait within a wait (a second call of the same pass) keeps the window up
// until the outer one ends, and the window goes before the answer's box.
TEST_F(Form1Test, WaitingWindowStaysForTheOuterWaitAndGoesBeforeTheAnswersBox)
{
    writeLines("Config.pv", GoodConfig());
    writeHelp();
    start();
    const auto shown = [this] { return form->waitWindow() && form->waitWindow()->isVisible(); };
    services.hotkeyWait(true);
    services.hotkeyWait(true);
    ASSERT_TRUE(QTest::qWaitFor(shown, 5000));
    services.hotkeyWait(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown());
    services.hotkeyWait(false);
    EXPECT_FALSE(shown());
    // An end with no wait changes nothing; the next wait shows it again.
    services.hotkeyWait(false);
    services.hotkeyWait(true);
    EXPECT_TRUE(QTest::qWaitFor(shown, 5000));
    services.hotkeyWait(false);

    // A refused pass: the window has gone when the failure box shows.
    services.heldElsewhere.insert({kModControl, 'A'});
    bool shownWhileRefused = false;
    services.whileWaiting = [&] { shownWhileRefused = QTest::qWaitFor(shown, 5000); };
    bool shownWithBox = true;
    services.whileBoxOpen = [&](const FakeServices::Box&) { shownWithBox = shown(); };
    services.boxes.clear();
    form->ui.BitBtn5->click();
    ASSERT_FALSE(services.boxes.empty());
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Error);
    EXPECT_TRUE(shownWhileRefused);
    EXPECT_FALSE(shownWithBox);
}
