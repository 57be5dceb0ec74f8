#include "ui/TForm1.h"

#include "bindings/Config.h"
#include "help/Contact.h"
#include "ui/Clock.h"
#include "ui/NameField.h"
#include "ui/OpenDialog.h"
#include "ui/Pictures.h"
#include "ui/QtText.h"
#include "ui/TForm4.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>

#include <stdexcept>

namespace plivona {
namespace {

// A standard icon holding only the small picture the button shows.
QIcon SmallIcon(const QPushButton* button, QStyle::StandardPixmap which)
{
    return QIcon(button->style()->standardIcon(which, nullptr, button).pixmap(button->iconSize()));
}

} // namespace

TForm1::TForm1(Services& services, QWidget* parent)
    : QWidget(parent),
      hotkeys(services, *this,
              [this](const std::string& text) { ui.Memo2->setPlainText(QString::fromStdString(text)); },
              [this] { return nowText(); }),
      registration(hotkeys.registration()),
      m_services(services)
{
    ui.setupUi(this);
    createFrame();
    createControls();
    createHelpTree();
    createTrayIcon();
    createPageHandlers();
    watchQuit();
    // Minimised or restored from its taskbar entry, the program goes to the
    // tray or comes back as the tray icon's buttons take it there.
    m_services.setRequestHandler([this](Services::ApplicationRequest request) {
        if (request == Services::ApplicationRequest::Minimize)
            Minimize();
        else
            Restore();
    });
    m_services.setTrayHandler([this](bool available) { TrayHostChanged(available); });
    m_services.setHotkeyWaitHandler([this](bool waiting) { HotkeyWait(waiting); });
}

TForm1::~TForm1()
{
    m_services.setRequestHandler({});
    m_services.setTrayHandler({});
    m_services.setHotkeyWaitHandler({});
}

void TForm1::createFrame()
{
    // A dialog frame without caption buttons, fixed in size: no resizable
    // border on Windows (MSWindowsFixedSizeDialogHint), and equal smallest
    // and largest sizes for an X window manager, which then offers neither
    // resizing nor maximising.  Where the desktop lets the user close and
    // minimise any window (Wayland), the frame says it can be closed, so
    // that Alt+F4 closes it on XWayland as on Wayland, and then also that
    // it can be minimised: a frame that names what the window manager may
    // do forbids the rest, and Mutter would then minimise the editor
    // neither for "Свернуть" nor from its title bar.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (m_services.windowsCloseFromOutside())
        flags |= Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setFixedSize(771, 348);
    m_clockTitle = QStringLiteral("Старт");
    setWindowTitle(m_clockTitle);
    setWindowIcon(AppIcon());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TForm1::createOpenDialog()
{
    OpenDialog1 = CreateOpenDialog(this);
}

void TForm1::createPageHandlers()
{
    // The signal gives only the new index, so m_currentPage remembers which page to hide. The old
    // page's hide handler runs before the new page's show handler.
    connect(ui.PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* page = ui.PageControl1->widget(index);
        if (m_currentPage && m_currentPage != page)
            pageHandler(m_currentPage, false);
        m_currentPage = page;
        pageHandler(page, true);
    });
    // The page that is already open sends no change signal, so its show handler is run here by
    // hand.
    m_currentPage = ui.PageControl1->currentWidget();
    pageHandler(m_currentPage, true);
}

void TForm1::createControls()
{
    for (QWidget* child : findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(child) || qobject_cast<QLineEdit*>(child) ||
            qobject_cast<QCheckBox*>(child)) {
            if (!child->objectName().isEmpty())
                m_controls.insert(child->objectName(), child);
        }
    }

    for (const auto& slot : kSlots) {
        if (!slot.browseButton.empty()) {
            auto* button = findChild<QPushButton*>(Q(slot.browseButton));
            auto* target = qobject_cast<QLineEdit*>(control(slot.targetField));
            button->setIcon(SmallIcon(button, QStyle::SP_DialogOpenButton));
            connect(button, &QPushButton::clicked, this, [this, target] { BrowseClick(target); });
        }
        // A switch's behaviour runs on a click and on a change by the program.
        if (slot.section == Section::Command) {
            // The toggled signal comes only when the state really changes. Setting a box to the
            // state it already has does not run CheckBoxClick, and its two fields stay enabled or
            // disabled as they were.
            auto* box = qobject_cast<QCheckBox*>(control(slot.targetField));
            connect(box, &QCheckBox::toggled, this, [this, box] { CheckBoxClick(box); });
        }
    }

    // The name fields keep to their offered names themselves (NameField).
    for (int n = 1; n <= 32; ++n) {
        auto* field = findChild<NameField*>(QStringLiteral("ComboBox%1").arg(n));
        connect(field, &NameField::keyReleased, this,
                [this, field] { guarded([this, field] { ComboBoxKeyUp(field); }); });
    }
    // Enter and Escape on the fields, the switches, the tab control and the buttons.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QPushButton*>(w) || qobject_cast<QTabBar*>(w) || w == ui.PageControl1)
            w->installEventFilter(this);

    ui.BitBtn5->setIcon(SmallIcon(ui.BitBtn5, QStyle::SP_DialogOkButton));
    ui.BitBtn8->setIcon(SmallIcon(ui.BitBtn8, QStyle::SP_DialogNoButton));
    ui.BitBtn6->setIcon(SmallIcon(ui.BitBtn6, QStyle::SP_BrowserReload));
    ui.BitBtn7->setIcon(SmallIcon(ui.BitBtn7, QStyle::SP_DialogCancelButton));
    ui.BitBtn10->setIcon(MailIcon());
    // Qt does not support exceptions leaving a slot, so each of these handlers runs inside
    // guarded.
    connect(ui.BitBtn5, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn5Click(); }); });
    connect(ui.BitBtn8, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn8Click(); }); });
    connect(ui.BitBtn6, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn6Click(); }); });
    connect(ui.BitBtn7, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn7Click(); }); });
    connect(ui.BitBtn10, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn10Click(); }); });

    ui.Memo1->hide();
    ui.Memo3->hide();
    applyTopicLook(-1);
}

// --- start-up -------------------------------------------------------------

void TForm1::FormCreate()
{
    guarded([this] {
        // Emptied first, so that a failed load leaves no old bindings in ConfigLines or Memo1. An
        // exception below skips everything after it: without the config file there is no help
        // text, no intro and no registration.
        ConfigLines.clear();
        ui.Memo1->clear();
        const auto config = LoadLines(std::string(kConfigFileName), kConfigLineCount);
        if (!config)
            throw std::runtime_error("Cannot open file " + std::string(kConfigFileName));
        ConfigLines = *config;
        ui.Memo1->setPlainText(Joined(ConfigLines));

        const auto help = ReadFileBytes("pv11.pvh", kHelpScanLimit);
        if (!help) {
            // Without help the start-up stops here and registers nothing, but
            // the loaded bindings go into the controls all the same: the next
            // "Прописать кнопки" saves them instead of empty fields.
            ApplyConfig(ConfigLines, *this);
            throw std::runtime_error("Cannot open file pv11.pvh");
        }
        HelpLines = HelpText::FromFileBytes(*help);
        ui.Memo3->setPlainText(QString::fromStdString(HelpLines.whole));

        for (auto line : kHelpIntro)
            ui.Memo2->append(Q(line));

        // The controls are filled before registering, because the controller works on this form,
        // which it received as its BindingFields.
        ApplyConfig(ConfigLines, *this);
        registration.RegisterAll(false);
    });
}

void TForm1::guarded(const std::function<void()>& handler)
{
    // An exception ends only the handler, and steps already taken are not undone: when
    // BitBtn5Click fails to save, the hotkeys it has just registered stay registered.
    try {
        handler();
    } catch (const std::exception& error) {
        m_services.showError(error.what());
    } catch (...) {
        m_services.showError("Unexpected error");
    }
}

std::string TForm1::nowText() const
{
    // The moment is kept as well as turned into text, so reportMoment gives the very time the
    // report shows; m_reportMoment is mutable because this method is const. The system time serves
    // until setClock supplies another clock.
    m_reportMoment = m_now ? m_now() : QDateTime::currentDateTime();
    return DateTimeToStr(m_reportMoment).toStdString();
}

// --- binding controls -------------------------------------------------------

QWidget* TForm1::control(std::string_view name) const
{
    // The lookup gives null for a name that is not in the table. Throwing here lets callers use
    // the result without a test and makes a wrong field name show up at once.
    QWidget* w = m_controls.value(Q(name));
    if (!w)
        throw std::logic_error("no control " + std::string(name));
    return w;
}

std::string TForm1::text(std::string_view name) const
{
    QWidget* w = control(name);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().toStdString();
    return {};
}

void TForm1::setText(std::string_view name, const std::string& value)
{
    QWidget* w = control(name);
    const QString text = QString::fromStdString(value);
    // Only a NameField or an edit line takes text; for a check box the call does nothing.
    if (auto* field = qobject_cast<NameField*>(w)) {
        field->setName(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
    }
}

bool TForm1::checked(std::string_view name) const
{
    auto* box = qobject_cast<QCheckBox*>(control(name));
    return box && box->isChecked();
}

void TForm1::setChecked(std::string_view name, bool value)
{
    if (auto* box = qobject_cast<QCheckBox*>(control(name)))
        box->setChecked(value); // a change runs the switch's click behaviour
}

void TForm1::setEnabled(std::string_view name, bool enabled)
{
    control(name)->setEnabled(enabled);
}

// --- editor handlers ----------------------------------------------------------

void TForm1::BrowseClick(QLineEdit* target)
{
    std::optional<QString> chosen;
    if (m_browse) {
        chosen = m_browse();
    } else {
        // The dialog never changes the current directory; being one object it
        // offers the file last chosen through any of the buttons, unless the
        // field names one of its own.
        if (!OpenDialog1)
            createOpenDialog();
        ShowPathIn(OpenDialog1, target->text());
        if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty())
            chosen = OpenDialog1->selectedFiles().first();
    }
    // The path as the system writes it: with backslashes on Windows.
    if (chosen)
        target->setText(QDir::toNativeSeparators(*chosen));
}

void TForm1::CheckBoxClick(QCheckBox* box)
{
    // The slot is found again by the box's object name, so that name must match the binding table.
    // A box that no slot names is ignored.
    const BindingSlot* slot = SlotBySwitch(box->objectName().toStdString());
    if (!slot)
        return;
    control(slot->modifierField)->setEnabled(box->isChecked());
    control(slot->keyField)->setEnabled(box->isChecked());
}

void TForm1::pageHandler(QWidget* page, bool shown)
{
    using Handler = void (TForm1::*)();
    // Pairs each page with its handlers: moving from TabSheet1 to TabSheet4 calls TabSheet1Hide
    // and then TabSheet4Show. A page that is not listed, or null, runs nothing.
    const struct {
        QWidget* page;
        Handler show, hide;
    } pages[] = {
        {ui.TabSheet1, &TForm1::TabSheet1Show, &TForm1::TabSheet1Hide},
        {ui.TabSheet2, &TForm1::TabSheet2Show, &TForm1::TabSheet2Hide},
        {ui.TabSheet3, &TForm1::TabSheet3Show, &TForm1::TabSheet3Hide},
        {ui.TabSheet4, &TForm1::TabSheet4Show, &TForm1::TabSheet4Hide},
        {ui.TabSheet5, &TForm1::TabSheet5Show, &TForm1::TabSheet5Hide},
    };
    for (const auto& p : pages)
        if (p.page == page)
            (this->*(shown ? p.show : p.hide))();
}

void TForm1::TabSheetShow(QWidget* page)
{
    if (page == ui.TabSheet4)
        repaint();
    const int index = ui.PageControl1->indexOf(page);
    // The property is what tabHighlighted reads, so it must change together with the tab's colour,
    // here and in TabSheetHide.
    page->setProperty("highlighted", true);
    ui.PageControl1->tabBar()->setTabTextColor(index, palette().color(QPalette::Highlight));
}

void TForm1::TabSheetHide(QWidget* page)
{
    const int index = ui.PageControl1->indexOf(page);
    page->setProperty("highlighted", false);
    // An invalid colour makes the tab bar go back to its normal text colour.
    ui.PageControl1->tabBar()->setTabTextColor(index, QColor());
}

void TForm1::TabSheet5Show()
{
    // The about picture is drawn when its page is first shown.
    if (ui.Image1->pixmap().isNull())
        ui.Image1->setPixmap(AboutPicture());
    TabSheetShow(ui.TabSheet5);
}

bool TForm1::tabHighlighted(QWidget* page) const
{
    return page->property("highlighted").toBool();
}

void TForm1::ComboBoxKeyUp(QComboBox* field)
{
    // A key release touches no other field.  Text in this one that is not an
    // offered name falls back to the field's last name.
    if (auto* nameField = qobject_cast<NameField*>(field))
        nameField->restoreName();
}

bool TForm1::handleEnterEscape(QObject* watched, QKeyEvent* event)
{
    // Only Shift, Ctrl and Alt count. The keypad's Enter carries a keypad modifier of its own, and
    // a test for no modifiers at all would shut it out.
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (!plain)
        return false;
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
        return false;
    // With a drop-down list open, the keys only close the list.
    for (int n = 1; n <= 32; ++n) {
        auto* field = findChild<QComboBox*>(QStringLiteral("ComboBox%1").arg(n));
        if (field->view() && field->view()->isVisible())
            return false;
    }
    // Escape is tested before the button case, so it presses BitBtn7 even when another button has
    // the focus.
    if (key == Qt::Key_Escape) {
        ui.BitBtn7->click();
        return true;
    }
    // Enter presses the focused button; from a field, a switch or the tabs it presses BitBtn5.
    // Enter on BitBtn8 thus withdraws the hotkeys, while Enter in an edit line registers and
    // saves.
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        button->click();
        return true;
    }
    ui.BitBtn5->click();
    return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // A name field's edit line is never the focus widget: the field itself
    // takes the keys, so they are seen there, once.
    if (auto* combo = qobject_cast<QComboBox*>(watched->parent()); combo && combo->lineEdit() == watched)
        return QWidget::eventFilter(watched, event);
    if (handleEnterEscape(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TForm1::BitBtn5Click()
{
    // The old hotkeys are withdrawn first, so that a combination kept from before can be
    // registered afresh. If RegisterAll returns false, nothing is saved, and ConfigLines and Memo1
    // keep the previous bindings.
    registration.UnregisterAll(false);
    if (!registration.RegisterAll(true))
        return;
    // An empty string means success. Any other text is thrown for guarded to show, and Memo1 keeps
    // its old contents.
    const std::string error = SaveConfig(ConfigLines, *this);
    if (!error.empty())
        throw std::runtime_error(error);
    ui.Memo1->setPlainText(Joined(ConfigLines));
}

void TForm1::BitBtn8Click()
{
    registration.UnregisterAll(true);
}

void TForm1::BitBtn6Click()
{
    Minimize();
}

void TForm1::BitBtn7Click()
{
    // A pass still waiting for the desktop's approval is given up first, so
    // that the program ends at once and leaves no request behind.
    registration.AbandonPass();
    m_exitRequested = true;
    if (m_mainWindow)
        m_mainWindow->close();
    else
        QApplication::quit();
}

void TForm1::BitBtn10Click()
{
    m_services.shellOpen(AboutMailLink(), std::string(), kShowNormal);
}

} // namespace plivona
