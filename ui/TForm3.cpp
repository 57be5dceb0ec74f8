#include "ui/TForm3.h"

#include "help/Contact.h"
#include "registration/ReportLayout.h"
#include "ui/Clock.h"
#include "ui/Pictures.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTextLayout>
#include <QTimer>

#include <exception>

namespace plivona {

namespace {

// The report's designed font size, and the smallest it is made to let every
// line show whole.
constexpr int kReportPixels = 13;
constexpr int kSmallestPixels = 9;

// The height of `text` in `font` when it takes one line of `width` pixels as
// the memo lays it out; 0 when it needs more.
qreal OneLineHeight(const QString& text, const QFont& font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    const qreal height = line.textLength() >= text.size() ? line.height() : 0;
    layout.endLayout();
    return height;
}

} // namespace

TForm3::TForm3(Services& services, QTabWidget* pageControl, QWidget* helpPage, QWidget* parent)
    : QDialog(parent), m_services(services), m_pageControl(pageControl), m_helpPage(helpPage)
{
    ui.setupUi(this);
    // A fixed dialog frame without caption buttons, as the editor's.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(AppIcon());
    placeControls(titleRoomWidth());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // The report in its designed 13-pixel font, so that its lines show whole
    // and none wraps.  Where "MS Sans Serif" is not at hand, a sans serif
    // about as compact stands in for it.  Without a frame and with a narrow
    // margin, 33 lines of 16 pixels fit the memo's height, and the widest
    // line its width.
    QFont font = ui.Memo1->font();
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Tahoma")});
    font.setPixelSize(kReportPixels);
    ui.Memo1->setFont(font);
    ui.Memo1->setFrameShape(QFrame::NoFrame);
    ui.Memo1->document()->setDocumentMargin(1);
    ui.BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ui.BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    ui.BitBtn3->setIcon(MailIcon());
    connect(ui.BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    connect(ui.BitBtn2, &QPushButton::clicked, this, &TForm3::BitBtn2Click);
    connect(ui.BitBtn3, &QPushButton::clicked, this, &TForm3::BitBtn3Click);
}

int TForm3::titleRoomWidth() const
{
#ifdef Q_OS_WIN
    // Windows' dialog frame shows the whole title at the designed width.
    return kReportDesignedWidth;
#else
    // The desktops' frames draw the title in the desktop's font, mostly
    // bold, beside the window's icon and their own buttons, which they
    // draw whatever the window asks (openbox: minimise, maximise, close).
    QFont font = QGuiApplication::font();
    font.setBold(true);
    return ReportWindowWidth(QFontMetrics(font).horizontalAdvance(windowTitle()));
#endif
}

void TForm3::placeControls(int width)
{
    const ReportPlaces places = PlaceReportControls(width);
    const auto rect = [](const ReportRect& r) { return QRect(r.x, r.y, r.width, r.height); };
    ui.Memo1->setGeometry(rect(places.memo));
    ui.BitBtn1->setGeometry(rect(places.close));
    ui.BitBtn2->setGeometry(rect(places.help));
    ui.BitBtn3->setGeometry(rect(places.mail));
    setFixedSize(places.width, kReportHeight);
}

QSizeF TForm3::reportArea() const
{
    const QPlainTextEdit* memo = ui.Memo1;
    const qreal border = 2 * (memo->frameWidth() + memo->document()->documentMargin());
    return {memo->width() - border, memo->height() - border};
}

bool TForm3::reportFits(const QStringList& lines, const QFont& font) const
{
    const QSizeF area = reportArea();
    qreal height = 0;
    for (const QString& line : lines) {
        const qreal lineHeight = OneLineHeight(line, font, area.width());
        if (lineHeight == 0)
            return false;
        height += lineHeight;
    }
    return height <= area.height();
}

void TForm3::setReportLines(const Lines& lines)
{
    QStringList list;
    for (const auto& line : lines)
        list << QString::fromStdString(line);
    // Where the date in the user's formats makes the first line too wide,
    // the window shows the same moment in a shorter form; the report file
    // keeps the full one.
    QFont designed = ui.Memo1->font();
    designed.setPixelSize(kReportPixels);
    if (!list.isEmpty() && m_reportMoment && OneLineHeight(list[0], designed, reportArea().width()) == 0) {
        const QDateTime moment = m_reportMoment();
        const QString full = DateTimeToStr(moment);
        if (list[0].endsWith(full))
            list[0] = list[0].left(list[0].size() - full.size()) + ShortDateTimeToStr(moment);
    }
    // A font wider or taller than the designed one (another face standing in
    // for it) is made smaller until every line shows whole; what cannot fit
    // even so stays in the designed size, wraps, and a scroll bar reaches it.
    QFont font = designed;
    for (int pixels = kReportPixels; pixels >= kSmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        if (reportFits(list, font))
            break;
    }
    if (!reportFits(list, font))
        font = designed;
    ui.Memo1->setFont(font);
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
