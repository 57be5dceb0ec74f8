// A modifier or key field of the binding editor: an editable drop-down list
// whose keyboard only steps through the offered names.
//
// An editable combo box is itself the focus widget and hands keys to its
// edit line directly, past any event filter; so the field's keyboard rules
// live here, where every key reaches them.
#pragma once

#include <QComboBox>
#include <QString>

class QInputMethodEvent;
class QKeyEvent;

namespace plivona {

class NameField : public QComboBox {
    Q_OBJECT

public:
    explicit NameField(QWidget* parent = nullptr);

    // Puts `text` into the field, an offered name or not (a value loaded from
    // the configuration file), and makes it the field's name.
    void setName(const QString& text);
    // The last offered name picked, or the last value put in by setName.
    QString name() const { return m_name; }
    // Text that is not an offered name (pasted with the mouse) goes back to
    // the field's name.
    void restoreName();

signals:
    // A key went up while the field had the focus.
    void keyReleased();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Selects the next offered name after the current one that begins with
    // `letter`, ignoring case; nothing when no name does.
    void stepToLetter(QChar letter);

    QString m_name;
};

} // namespace plivona
