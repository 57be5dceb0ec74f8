#include "ui/TForm3.h"

#include "help/Contact.h"
#include "ui/Pictures.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

#include <exception>

namespace plivona {

TForm3::TForm3(Services& services, QTabWidget* pageControl, QWidget* helpPage, QWidget* parent)
    : QDialog(parent), m_services(services), m_pageControl(pageControl), m_helpPage(helpPage)
{
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(311, 564);
    setWindowIcon(AppIcon());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // The report in its designed 13-pixel font, so that its lines show whole
    // and none wraps.  With a wider font or date format than that, long lines
    // wrap and a scroll bar reaches what no longer fits.
    QFont font = ui.Memo1->font();
    // Where "MS Sans Serif" is not at hand, a sans serif about as compact
    // stands in for it.  Without a frame and with a narrow margin, 33 lines
    // of 16 pixels fit the memo's height, and the widest line its width.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Tahoma")});
    font.setPixelSize(13);
    ui.Memo1->setFont(font);
    ui.Memo1->setFrameShape(QFrame::NoFrame);
    ui.Memo1->document()->setDocumentMargin(1);
    ui.BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ui.BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    ui.BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    connect(ui.BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    connect(ui.BitBtn2, &QPushButton::clicked, this, &TForm3::BitBtn2Click);
    connect(ui.BitBtn3, &QPushButton::clicked, this, &TForm3::BitBtn3Click);
}

void TForm3::setReportLines(const Lines& lines)
{
    QStringList list;
    for (const auto& line : lines)
        list << QString::fromStdString(line);
    ui.Memo1->setPlainText(list.join(QLatin1Char('\n')));
}

void TForm3::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Lay the report out at the memo's full width before asking whether it
    // needs a scroll bar: laid out at a narrower width (before the window had
    // its size) it would wrap, need the bar, and keep it.
    ui.Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTimer::singleShot(0, this, [this] { ui.Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded); });
}

void TForm3::showModal()
{
    exec();
}

void TForm3::BitBtn1Click()
{
    reject();
}

void TForm3::BitBtn2Click()
{
    reject();
    // The help page becomes the main window's current page; the main window
    // itself stays where it is.
    if (m_pageControl && m_helpPage)
        m_pageControl->setCurrentWidget(m_helpPage);
}

void TForm3::BitBtn3Click()
{
    // The mail program starts while the window still shows (and owns
    // whatever the desktop may say); the window closes right after.
    try {
        m_services.shellOpen(ReportMailLink(), std::string(), kShowNormal);
    } catch (const std::exception& error) {
        m_services.showError(error.what());
    }
    reject();
}

} // namespace plivona
