// The registration report window, shown modally after a failed registration.
#pragma once

#include "app/platform/Services.h"
#include "registration/Registration.h"

#include "ui_Form3.h"

#include <QDialog>

class QTabWidget;
class QWidget;

namespace plivona {

class TForm3 : public QDialog, public ReportWindow {
    Q_OBJECT

public:
    // `pageControl` and `helpPage`: where "Помощь" leads.
    TForm3(Services& services, QTabWidget* pageControl, QWidget* helpPage, QWidget* parent = nullptr);

    void setReportLines(const Lines& lines) override;
    void showModal() override;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    Ui::Form3 ui;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Services& m_services;
    QTabWidget* m_pageControl;
    QWidget* m_helpPage;
};

} // namespace plivona
