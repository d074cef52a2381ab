#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include "ElidedLabel.h"

namespace {

// At each width the label paints what a plain label painting its shown text paints: the
// text whole where it fits, else its start and an ellipsis that stays inside the label.
TEST(ElidedLabel, ALineTooLongForTheLabelEndsInAnEllipsisAndKeepsItsWholeText) {
    const QString text = QStringLiteral(
        "Order no.: [2104] Fill[ Account: 80001, m2501, Buy, Open, Fill price: 2968]");
    ElidedLabel label;
    label.setText(text);
    const int whole = label.fontMetrics().horizontalAdvance(text);
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    const struct {
        int width;
        bool cut;
    } cases[] = {{whole / 3, true}, {whole - 1, true}, {whole + 2, false}, {whole + 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        label.resize(c.width, 24);
        const QString shown = label.shownText();
        if (c.cut) {
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(text.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), c.width);
        } else {
            EXPECT_EQ(shown, text);
        }
        plain.setText(shown);
        plain.resize(label.size());
        EXPECT_EQ(label.grab().toImage(), plain.grab().toImage());
        EXPECT_EQ(label.text(), text);
    }
}

// Set to wrap words, as the mini window sets its message lines, the label runs on to its
// next lines as a plain wrapped label does: the whole text, no ellipsis.
TEST(ElidedLabel, AWrappedLabelShowsItsWholeTextOnItsLines) {
    const QString text = QStringLiteral("16:56:42 576 ->代理委托下单成功！委托批号：501");
    ElidedLabel label;
    label.setWordWrap(true);
    label.setText(text);
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setWordWrap(true);
    plain.setText(text);
    const int width = label.fontMetrics().horizontalAdvance(text) / 2;
    label.resize(width, label.heightForWidth(width));
    plain.resize(label.size());
    EXPECT_EQ(label.shownText(), text);
    EXPECT_EQ(label.grab().toImage(), plain.grab().toImage());
}

} // namespace
