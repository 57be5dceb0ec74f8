// The registration report window, shown modally after a failed registration.
#pragma once

#include "app/platform/Services.h"
#include "registration/Registration.h"

#include "ui_Form3.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QTabWidget;
class QWidget;

namespace plivona {

class TForm3 : public QDialog, public ReportWindow {
    Q_OBJECT

public:
    // `pageControl` and `helpPage`: where "Помощь" leads.
    TForm3(Services& services, QTabWidget* pageControl, QWidget* helpPage, QWidget* parent = nullptr);

    // The moment the report's first line gives, for a shorter form of it
    // where the full one is too wide for the window.
    void setReportMoment(std::function<QDateTime()> moment) { m_reportMoment = std::move(moment); }

    void setReportLines(const Lines& lines) override;
    void showModal() override;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    Ui::Form3 ui;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The client width at which the desktop's frame shows the whole title.
    int titleRoomWidth() const;
    // The window `width` pixels wide, its controls in their places.
    void placeControls(int width);
    // The memo's room for the report's lines.
    QSizeF reportArea() const;
    bool reportFits(const QStringList& lines, const QFont& font) const;

    Services& m_services;
    QTabWidget* m_pageControl;
    QWidget* m_helpPage;
    std::function<QDateTime()> m_reportMoment;
};

} // namespace plivona
