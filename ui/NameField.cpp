#include "ui/NameField.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace plivona {

NameField::NameField(QWidget* parent) : QComboBox(parent)
{
    // A name picked from the list, with the mouse or the keyboard, is the
    // field's name from now on.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_name = itemText(index);
    });
}

void NameField::setName(const QString& text)
{
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    setEditText(text);
    m_name = text;
}

void NameField::restoreName()
{
    const QString current = currentText();
    if (findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    if (current != m_name)
        setEditText(m_name);
}

void NameField::stepToLetter(QChar letter)
{
    const int total = count();
    for (int step = 1; step <= total; ++step) {
        const int index = (currentIndex() + step + total) % total;
        if (itemText(index).startsWith(letter, Qt::CaseInsensitive)) {
            setCurrentIndex(index);
            setEditText(itemText(index));
            return;
        }
    }
}

void NameField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Moving through the list, opening it, moving the cursor, and keys that
    // only modify others: as any drop-down list does.
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        QComboBox::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // A letter picks the next name that begins with it.  Everything else
    // that would edit the text (Backspace, Delete, blanks, paste, cut, undo)
    // is taken and does nothing.
    const QString typed = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && !typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isSpace())
        stepToLetter(typed.at(0));
    event->accept();
}

void NameField::keyReleaseEvent(QKeyEvent* event)
{
    QComboBox::keyReleaseEvent(event);
    emit keyReleased();
}

void NameField::inputMethodEvent(QInputMethodEvent* event)
{
    // Text composed by an input method counts as typed: its first letter
    // picks a name, nothing is written into the field.
    const QString typed = event->commitString();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isSpace())
        stepToLetter(typed.at(0));
    event->accept();
}

} // namespace plivona
