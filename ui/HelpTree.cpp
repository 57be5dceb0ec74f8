#include "ui/HelpTree.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace plivona {

namespace {

// Gives each row the height its caption needs when wrapped at the room the
// row has: the tree's width less the indentation of the row's level.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeView* tree) : QStyledItemDelegate(tree), m_tree(tree)
    {
        tree->viewport()->installEventFilter(this);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        int level = m_tree->rootIsDecorated() ? 1 : 0;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            ++level;
        QStyleOptionViewItem room(option);
        room.features |= QStyleOptionViewItem::WrapText;
        room.rect = QRect(0, 0, qMax(1, m_tree->viewport()->width() - level * m_tree->indentation()), 1);
        return QStyledItemDelegate::sizeHint(room, index);
    }

protected:
    // The rows' heights follow the tree's width; the tree keeps them until
    // it lays its items out again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(m_tree, &QTreeView::doItemsLayout, Qt::QueuedConnection);
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    QTreeView* m_tree;
};

} // namespace

void WrapCaptions(QTreeView* tree)
{
    tree->setWordWrap(true);
    tree->setUniformRowHeights(false);
    tree->setTextElideMode(Qt::ElideNone);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->header()->setStretchLastSection(true);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->setItemDelegate(new WrappingDelegate(tree));
}

} // namespace plivona
