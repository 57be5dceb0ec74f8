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
#include <QLineEdit>
#include <QLocale>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QSortFilterProxyModel>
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
// (the model writes them in the system's locale, "1 bytes"), and, while the
// entry for programs without an extension is chosen, only the folders and
// the files the user may run.  The rows keep the model's own order.
class FileColumns : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setRunnableOnly(bool on)
    {
        if (on == m_runnableOnly)
            return;
        m_runnableOnly = on;
        invalidateFilter();
    }

    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!m_runnableOnly || !files)
            return true;
        const QModelIndex source = files->index(row, 0, parent);
        return files->isDir(source) || (files->permissions(source) & QFileDevice::ExeUser);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3)) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == 1)
                return files->isDir(source) ? QString() : FileSizeText(files->size(source));
            return Russian().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QSortFilterProxyModel::data(index, role);
    }

    void sort(int column, Qt::SortOrder order) override { sourceModel()->sort(column, order); }

private:
    bool m_runnableOnly = false;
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
    const auto follow = [dialog, columns, runnable, runnableName] {
        // The dialog names its entry without the pattern when it hides them.
        const QString chosen = dialog->selectedNameFilter();
        columns->setRunnableOnly(chosen == runnable || chosen == runnableName);
    };
    QObject::connect(dialog, &QFileDialog::filterSelected, columns, follow);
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
