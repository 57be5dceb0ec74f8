#include "ui/OpenDialog.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

namespace plivona {
namespace {

QLocale Russian()
{
    return QLocale(QLocale::Russian, QLocale::Russia);
}

// Between the dialog's file model and its views: sizes and dates in Russian
// (the model writes them in the system's locale, "1 bytes").  The rows are
// the model's own, one for one: a filtering model between the two loses
// track of its rows when a screen reader follows the lists while the folder
// is being read, and the program crashed.
class FileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3)) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == 1)
                return files->isDir(source) ? QString() : FileSizeText(files->size(source));
            return Russian().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// While the entry for programs without an extension is chosen, the lists
// show only the folders and the files the user may run: the others are
// hidden in both views, as the folder's rows come in.
class RunnableRows : public QObject {
public:
    RunnableRows(QFileDialog* dialog, QAbstractItemModel* rows) : QObject(dialog), m_rows(rows)
    {
        m_list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        m_tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        connect(rows, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) { apply(parent, first, last); });
        const auto all = [this] { applyAll(); };
        connect(rows, &QAbstractItemModel::layoutChanged, this, all);
        connect(rows, &QAbstractItemModel::modelReset, this, all);
        connect(rows, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    apply(from.parent(), from.row(), to.row());
                });
        connect(dialog, &QFileDialog::directoryEntered, this, all);
    }

    void setOn(bool on)
    {
        if (on == m_on)
            return;
        m_on = on;
        applyAll();
    }

private:
    bool hidden(const QModelIndex& index) const
    {
        auto* proxy = qobject_cast<QAbstractProxyModel*>(m_rows);
        auto* files = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
        if (!m_on || !files)
            return false;
        const QModelIndex source = proxy->mapToSource(index);
        return !files->isDir(source) && !(files->permissions(source) & QFileDevice::ExeUser);
    }

    void apply(const QModelIndex& parent, int first, int last)
    {
        for (int row = first; row <= last; ++row) {
            const bool hide = hidden(m_rows->index(row, 0, parent));
            if (m_tree && m_tree->isRowHidden(row, parent) != hide)
                m_tree->setRowHidden(row, parent, hide);
            if (m_list && m_list->rootIndex() == parent && m_list->isRowHidden(row) != hide)
                m_list->setRowHidden(row, hide);
        }
    }

    void applyAll()
    {
        for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_tree), static_cast<QAbstractItemView*>(m_list)})
            if (view) {
                const QModelIndex root = view->rootIndex();
                apply(root, 0, m_rows->rowCount(root) - 1);
            }
    }

    QAbstractItemModel* m_rows;
    QListView* m_list = nullptr;
    QTreeView* m_tree = nullptr;
    bool m_on = false;
};

// The name suggestions under the file name are a popup of their own: one
// still open when the dialog closes, or opened by a listing that arrives
// after it closed, would stay on the screen and take the next click.  They
// go whenever the dialog is not on the screen.
class SuggestionsGuard : public QObject {
public:
    SuggestionsGuard(QFileDialog* dialog, QWidget* popup) : QObject(dialog), m_dialog(dialog), m_popup(popup)
    {
        popup->installEventFilter(this);
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Hide) {
            m_popup->hide();
        } else if (watched == m_popup && event->type() == QEvent::Show && !m_dialog->isVisible()) {
            QTimer::singleShot(0, m_popup, [popup = m_popup, dialog = m_dialog] {
                if (!dialog->isVisible())
                    popup->hide();
            });
        }
        return false;
    }

private:
    QFileDialog* m_dialog;
    QWidget* m_popup;
};

// The detail view's columns: the name takes what the others leave, and the
// size, kind and date are never narrower than their titles and the texts
// shown in them (a Russian date, "17.12.2026 04:05", is wider than the
// English one the dialog's own widths allow for).  The texts come in as the
// folder is read, so the widths follow the changes of the rows and the
// scrolling, a moment later and once for many changes, measuring the rows
// on the screen (a folder of programs holds thousands); they only grow,
// keeping what the user widened.
class ColumnWidths : public QObject {
public:
    ColumnWidths(QFileDialog* dialog, QTreeView* view, QAbstractItemModel* rows)
        : QObject(dialog), m_view(view)
    {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setResizeContentsPrecision(0); // the rows in sight
        m_timer.setSingleShot(true);
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, &ColumnWidths::fit);
        const auto later = [this] { m_timer.start(); };
        connect(rows, &QAbstractItemModel::rowsInserted, this, later);
        connect(rows, &QAbstractItemModel::dataChanged, this, later);
        connect(rows, &QAbstractItemModel::layoutChanged, this, later);
        connect(rows, &QAbstractItemModel::modelReset, this, later);
        connect(dialog, &QFileDialog::directoryEntered, this, later);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, later);
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_timer.start();
        return false;
    }

    void fit()
    {
        QHeaderView* header = m_view->header();
        const QAbstractItemView* view = m_view; // where the size hint is public
        for (int column = 1; column < header->count(); ++column) {
            const int needed = std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
            if (header->sectionSize(column) < needed)
                header->resizeSection(column, needed);
        }
    }

private:
    QTreeView* m_view;
    QTimer m_timer;
};

// No file name in the dialog's field and none chosen in its lists: none
// is offered that the row's field did not name.
void OfferNoFile(QFileDialog* dialog)
{
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel())
            view->selectionModel()->clearSelection();
}

} // namespace

QString ProgramsFolder()
{
#ifdef Q_OS_WIN
    const QString folder = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ProgramFiles"));
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return QDir::fromNativeSeparators(folder);
    return QStringLiteral("C:/Program Files");
#else
    return QStringLiteral("/usr/bin");
#endif
}

void ShowPathIn(QFileDialog* dialog, const QString& path)
{
    QString file = QDir::fromNativeSeparators(path.trimmed());
    if (file.isEmpty())
        return;
    // A bare name is a program found on the PATH, never a file beside Plivona.
    if (QDir::isRelativePath(file)) {
        if (file.contains(QLatin1Char('/')))
            return;
        file = QStandardPaths::findExecutable(file);
        if (file.isEmpty())
            return;
    }
    const QFileInfo info(file);
    if (info.isFile()) {
        dialog->setDirectory(info.absolutePath());
        dialog->selectFile(info.fileName());
    } else if (info.isDir()) {
        dialog->setDirectory(info.absoluteFilePath());
        OfferNoFile(dialog);
    } else if (QFileInfo(info.absolutePath()).isDir()) {
        dialog->setDirectory(info.absolutePath());
        OfferNoFile(dialog);
    }
}

QString FileSizeText(qint64 bytes)
{
    if (bytes < 1024) {
        const qint64 tens = bytes % 100, ones = bytes % 10;
        const bool few = ones >= 2 && ones <= 4 && !(tens >= 12 && tens <= 14);
        return QStringLiteral("%1 %2").arg(bytes).arg(few ? QStringLiteral("байта") : QStringLiteral("байт"));
    }
    static const char* const units[] = {"КБ", "МБ", "ГБ", "ТБ"};
    double value = static_cast<double>(bytes);
    int unit = -1;
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    return Russian().toString(value, 'f', 1) + QLatin1Char(' ') + QString::fromUtf8(units[unit]);
}

QFileDialog* CreateOpenDialog(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, QStringLiteral("Выбор программы"));
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters{QStringLiteral("Программы *.exe, *.com, *.bat (*.exe *.com *.bat)"),
                              QStringLiteral("Все (*.*) (*)")};

    // The dialog drawn by Qt itself (a system's own dialog speaks the
    // system's language and keeps its own suggestions).
    auto* columns = new FileColumns(dialog);
    dialog->setProxyModel(columns);
#ifdef Q_OS_WIN
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.first());
#else
    // Programs here carry no extension: one more entry, after those two and
    // chosen first, shows the folders and the files the user may run.
    const QString runnableName = QStringLiteral("Исполняемые файлы");
    const QString runnable = runnableName + QStringLiteral(" (*)");
    dialog->setNameFilters(filters + QStringList{runnable});
    auto* runnableRows = new RunnableRows(dialog, columns);
    const auto follow = [dialog, runnableRows, runnable, runnableName] {
        // The dialog names its entry without the pattern when it hides them.
        const QString chosen = dialog->selectedNameFilter();
        runnableRows->setOn(chosen == runnable || chosen == runnableName);
    };
    QObject::connect(dialog, &QFileDialog::filterSelected, runnableRows, follow);
    dialog->selectNameFilter(runnable);
    follow();
#endif
    if (auto* completer = dialog->findChild<QCompleter*>(); completer && completer->popup())
        new SuggestionsGuard(dialog, completer->popup());
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
        new ColumnWidths(dialog, view, columns);
    dialog->setDirectory(ProgramsFolder());
    return dialog;
}

} // namespace plivona
