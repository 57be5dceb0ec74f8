// The editor's help page: the topic tree and the topic shown beside it.
#include "ui/TForm1.h"

#include "help/TopicLook.h"
#include "ui/HelpTree.h"
#include "ui/QtText.h"

#include <QHash>
#include <QTextDocument>
#include <QTreeWidgetItem>

namespace plivona {
namespace {

constexpr int kTopicRole = Qt::UserRole;

QColor Rgb(std::uint32_t rgb)
{
    // The value is packed as 0xRRGGBB: 0x336699 gives red 51, green 102 and blue 153.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace

void TForm1::createHelpTree()
{
    ui.TreeView1->clear();
    QHash<int, QTreeWidgetItem*> nodes;
    for (const auto& node : kHelpTopics) {
        // A parent must stand before its children in kHelpTopics, because its item is looked up
        // among those already made. With a null parent the new item would belong to no tree.
        QTreeWidgetItem* item = node.parent < 0 ? new QTreeWidgetItem(ui.TreeView1)
                                                : new QTreeWidgetItem(nodes.value(node.parent));
        item->setText(0, Q(node.caption));
        item->setToolTip(0, Q(node.caption));
        item->setData(0, kTopicRole, node.topic);
        nodes.insert(node.topic, item);
    }
    ui.TreeView1->collapseAll();
    // Every caption shows whole within the tree's width.
    WrapCaptions(ui.TreeView1);
    connect(ui.TreeView1, &QTreeWidget::itemClicked, this,
            [this] { guarded([this] { TreeView1Click(); }); });
}

void TForm1::applyTopicLook(int topic)
{
    const TopicLook look = topic < 0 ? kHelpDesignLook : LookOf(topic);
    // Palette and font are copied, changed and set back, so that the colour roles and font
    // properties not named here are kept.
    QPalette palette = ui.Memo2->palette();
    palette.setColor(QPalette::Base, Rgb(look.background));
    palette.setColor(QPalette::Text, Rgb(look.fontColor));
    ui.Memo2->setPalette(palette);
    QFont font = ui.Memo2->font();
    font.setPointSize(look.pointSize);
    ui.Memo2->setFont(font);
    QTextOption option = ui.Memo2->document()->defaultTextOption();
    option.setAlignment(look.align == TopicLook::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
    ui.Memo2->document()->setDefaultTextOption(option);
}

void TForm1::TreeView1Click()
{
    // The click has already made its node the current one, so the handler needs no argument from
    // the signal.
    QTreeWidgetItem* node = ui.TreeView1->currentItem();
    if (!node)
        return;
    const int topic = node->data(0, kTopicRole).toInt();
    const TopicView view = ScanTopic(HelpLines, topic);
    if (view.showWarning)
        m_services.messageBox(std::string(kHelpWarningText), std::string(kHelpWarningCaption),
                              BoxIcon::Warning, BoxOwner::Application);
    // The text is replaced whether or not a warning was shown. The look changes only when the scan
    // asks for it; otherwise the one set before stays.
    ui.Memo2->setPlainText(Joined(view.lines));
    if (view.applyLook)
        applyTopicLook(topic);
}

} // namespace plivona
