// A window of another program that holds the keyboard focus while the tests
// press keys: `focus_window LOG` shows it and writes "active" and "inactive"
// into LOG as the desktop gives and takes the focus, and "key N" for every key
// (by its Qt code) that reaches it.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>

namespace {

class FocusWindow : public QLabel {
public:
    explicit FocusWindow(const QString& log) : QLabel(QStringLiteral("Окно с фокусом")), m_log(log)
    {
        setWindowTitle(QStringLiteral("Plivona test focus"));
        resize(400, 200);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate)
            write("active");
        else if (e->type() == QEvent::WindowDeactivate)
            write("inactive");
        return QLabel::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        write("key " + QByteArray::number(e->key()));
    }

private:
    void write(const QByteArray& line)
    {
        QFile file(m_log);
        if (file.open(QIODevice::Append))
            file.write(line + '\n');
    }
    QString m_log;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    FocusWindow window(QString::fromLocal8Bit(argv[1]));
    // Maximised, so that a click at the middle of the screen gives it the focus.
    window.showMaximized();
    return app.exec();
}
