// The main window: the binding editor, the help and about pages, the bottom
// button panel and the tray icon.  It shows and edits the bindings; the
// hotkey controller it holds answers the presses.
#pragma once

#include "actions/HotkeyController.h"
#include "app/platform/Services.h"
#include "bindings/BindingFields.h"
#include "bindings/TextFile.h"
#include "help/HelpScan.h"
#include "registration/Registration.h"

#include "ui_Form1.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHash>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QCheckBox;
class QLineEdit;
class QMenu;

namespace plivona {

class TForm4;

class TForm1 : public QWidget, public BindingFields {
    Q_OBJECT

public:
    explicit TForm1(Services& services, QWidget* parent = nullptr);
    ~TForm1() override;

    // The start-up work: load "Config.pv" and "pv11.pvh", write the intro,
    // fill the controls and register every binding quietly.  A file that
    // cannot be opened ends it with the standard error box.
    void FormCreate();
    // The editor closed from outside: every hotkey is withdrawn quietly.
    void FormClose();

    // The window whose closing ends the program.
    void setMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }
    // "Выход" was pressed.  The start-up pass waits for the desktop before
    // the program's main loop runs, so a "Выход" during it ends the program
    // there (main looks), since a quit before that loop is lost.
    bool exitRequested() const { return m_exitRequested; }
    void setReportWindow(ReportWindow* window) { registration.setReportWindow(window); }
    // The clock of the report's first line.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    // The moment the last report's first line gives.
    QDateTime reportMoment() const { return m_reportMoment; }
    // The file chooser of the browse buttons; by default OpenDialog1.  Returns
    // the chosen file, or nothing when the user cancels.
    void setBrowser(std::function<std::optional<QString>()> browse) { m_browse = std::move(browse); }

    // BindingFields: the binding controls by name.
    std::string text(std::string_view control) const override;
    void setText(std::string_view control, const std::string& text) override;
    bool checked(std::string_view control) const override;
    void setChecked(std::string_view control, bool checked) override;
    void setEnabled(std::string_view control, bool enabled) override;

    // Whether a notification area is at hand to hold the tray icon; by
    // default as Qt finds it on the desktop.
    void setTrayCheck(std::function<bool()> available) { m_trayAvailable = std::move(available); }
    bool trayAvailable() const;

    // The tray: send the editor to the tray, or bring it back in front.
    // Without a notification area the editor is minimised to the taskbar.
    void Minimize();
    void Restore();
    // Right after the editor was shown: sends it to the tray once the window
    // manager has put it on the screen (Minimize at once where there is no
    // tray, or where it is already there).
    void MinimizeOnceShown();
    // The notification area went away (or came): without it, an editor
    // waiting in the tray comes back to the taskbar, minimised, as at a start
    // without a tray.
    void TrayHostChanged(bool available);

    // A pass waits for the desktop's approval (true), or the answer came.
    // Past a moment, quiet or loud, whether the editor shows or not, the
    // editor's title and the tray icon's tooltip say so, and so does a
    // small window where one may show then.
    void HotkeyWait(bool waiting);
    // The window that says the program waits for the desktop's approval;
    // made on the first such wait, none before.
    TForm4* waitWindow() const { return m_waitWindow.get(); }
    // The title clock's tick: the title shows `title` unless the wait is
    // told there.
    void setClockTitle(const QString& title);
    // The tray icon's tooltip: what the program waits for, while it is told.
    QString trayTip() const;

    // Whether the tab of `page` is drawn highlighted.
    bool tabHighlighted(QWidget* page) const;

    Ui::Form1 ui;
    Lines ConfigLines;
    HelpText HelpLines;
    HotkeyController hotkeys;
    // The controller's registration, for the buttons and the tray.
    Registration& registration;
    QSystemTrayIcon* TrayIcon1 = nullptr;
    // The icon's menu, which shows nothing: StatusNotifier hosts that open
    // an item's menu instead of asking the item (Xfce, MATE, LXQt) reach the
    // right-button toggle through it.
    QMenu* TrayMenu1 = nullptr;
    // A right-button toggle is under way (its box is up): another way the
    // tray tells of the same click does not toggle again.
    bool m_trayRightBusy = false;
    // The wait of MinimizeOnceShown, while it lasts: a Restore or a Minimize
    // in the meantime ends it.
    QPointer<QObject> m_minimizeWhenShown;
    // Built on the first browse.
    QFileDialog* OpenDialog1 = nullptr;

    // Handlers, named after their controls and events.
    // BitBtn1Click .. BitBtn4Click, BitBtn9Click and CheckBox1Click ..
    // CheckBox5Click: the browse buttons and the switches named by the binding
    // table run BrowseClick and CheckBoxClick for their own slot.
    void TabSheet1Show() { TabSheetShow(ui.TabSheet1); }
    void TabSheet2Show() { TabSheetShow(ui.TabSheet2); }
    void TabSheet3Show() { TabSheetShow(ui.TabSheet3); }
    void TabSheet4Show() { TabSheetShow(ui.TabSheet4); }
    void TabSheet5Show();
    void TabSheet1Hide() { TabSheetHide(ui.TabSheet1); }
    void TabSheet2Hide() { TabSheetHide(ui.TabSheet2); }
    void TabSheet3Hide() { TabSheetHide(ui.TabSheet3); }
    void TabSheet4Hide() { TabSheetHide(ui.TabSheet4); }
    void TabSheet5Hide() { TabSheetHide(ui.TabSheet5); }
    // ComboBox1KeyUp .. ComboBox32KeyUp: the same for each name field.
    void ComboBoxKeyUp(QComboBox* field);
    void BitBtn5Click();
    void BitBtn8Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn10Click();
    void TreeView1Click();
    void TrayIcon1MouseUp(Qt::MouseButton button);
    void TrayActivated(QSystemTrayIcon::ActivationReason reason);
    void TrayMenuAboutToShow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the browse buttons, the switches and the pages have in common.
    void BrowseClick(QLineEdit* target);
    void CheckBoxClick(QCheckBox* box);
    void TabSheetShow(QWidget* page);
    void TabSheetHide(QWidget* page);
    // Runs the show or hide handler of `page`.
    void pageHandler(QWidget* page, bool shown);

    QWidget* control(std::string_view name) const;
    void createFrame();
    void createControls();
    void createHelpTree();
    void createTrayIcon();
    // From then on the editor knows when the program is told to end.
    void watchQuit();
    void createPageHandlers();
    void createOpenDialog();
    void applyTopicLook(int topic);
    std::string nowText() const;
    // Runs a handler; an error it raises is shown in the standard error box
    // and the program goes on.
    void guarded(const std::function<void()>& handler);
    bool handleEnterEscape(QObject* watched, QKeyEvent* event);

    Services& m_services;
    QWidget* m_mainWindow = nullptr;
    bool m_exitRequested = false;
    // The application is closing its windows to end the program.
    bool m_quitting = false;
    std::function<QDateTime()> m_now;
    mutable QDateTime m_reportMoment;
    std::function<std::optional<QString>()> m_browse;
    std::function<bool()> m_trayAvailable;
    QHash<QString, QWidget*> m_controls;
    QWidget* m_currentPage = nullptr;
    std::unique_ptr<TForm4> m_waitWindow;
    QString m_clockTitle; // the title the clock gave last
};

} // namespace plivona
