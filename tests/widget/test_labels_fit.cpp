// The editor's labels and switches are laid out for Arial: in the font the
// system gives for Arial, every text fits its control whole.  A system
// without a font of Arial's widths (only DejaVu Sans, which is wider) cuts
// them.
#include "tests/widget/Fixture.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

namespace plivona::test {
namespace {

class LabelsFitTest : public Form1Test {
protected:
    void SetUp() override
    {
        writeLines("Config.pv", GoodConfig());
        writeHelp();
        start();
    }
};

// One column of a glyph's smoothed edge may fall outside: the digits' labels
// are 10 pixels wide for a 19-pixel font, where the ink of "4" takes 11
// columns in a font of Arial's widths, its last one a faint edge.
constexpr qreal kEdge = 1;

// How far the drawn text reaches right of where it starts: its ink, not its
// advance (a digit's advance passes its narrow label, its ink does not).
qreal InkWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).tightBoundingRect(text).right();
}

// The pixels left right of a label's text inside its frame and margins.
qreal SpaceLeft(const QLabel* label)
{
    return label->contentsRect().width() - 2 * label->margin() - InkWidth(label->font(), label->text());
}

// A check box: the text's room is what the indicator and its gap leave.
qreal SpaceLeft(const QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return text.width() - InkWidth(box->font(), box->text());
}

TEST_F(LabelsFitTest, EveryTextFitsInTheFontGivenForArial)
{
    // The form asks for Arial; the system answers with a font of Arial's
    // widths that the package brings: Liberation Sans (fonts-liberation2)
    // or Arimo (fonts-croscore), where Arial itself is not installed.
    const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    EXPECT_TRUE(family == "Arial" || family == "Liberation Sans" || family == "Arimo")
        << "Arial is drawn in " << family.toStdString();

    // The style sheets give the fonts once a control is polished (shown,
    // for those of the pages not shown yet).
    for (QWidget* widget : form->findChildren<QWidget*>())
        widget->ensurePolished();
    int checked = 0;
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || label->wordWrap())
            continue;
        if (label->font().family() != "Arial")
            continue;
        ++checked;
        EXPECT_GE(SpaceLeft(label), -kEdge) << label->objectName().toStdString() << " \""
                                       << label->text().toStdString() << "\" in "
                                       << QFontInfo(label->font()).family().toStdString();
    }
    for (const QCheckBox* box : form->findChildren<QCheckBox*>()) {
        if (box->text().isEmpty() || box->font().family() != "Arial")
            continue;
        ++checked;
        EXPECT_GE(SpaceLeft(box), -kEdge) << box->objectName().toStdString() << " \""
                                     << box->text().toStdString() << "\" in "
                                     << QFontInfo(box->font()).family().toStdString();
    }
    EXPECT_GT(checked, 10);
}

} // namespace
} // namespace plivona::test
