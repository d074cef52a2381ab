/*
 * Shows a message in a box fitted to its text. SetMessage only stores the text and kind; showEvent
 * fills the controls and computes the size, so SetMessage has to come before show(). Closing
 * deletes the object, so it must live on the heap and no pointer to it may be used afterwards.
 */
#include "TFrmMessageBox.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "uTranslation.h"

TFrmMessageBox::TFrmMessageBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmMessageBox"));
    setWindowTitle(TransText(QStringLiteral("提示"), '0'));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    mmoMsg = new QPlainTextEdit(this);
    mmoMsg->setObjectName(QStringLiteral("mmoMsg"));
    mmoMsg->setReadOnly(true);
    mmoMsg->setFrameShape(QFrame::NoFrame);
    mmoMsg->setStyleSheet(QStringLiteral("background: white"));
    mmoMsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Without wrapping or scroll bars, text beyond the control's edge would be out of sight, so
    // showEvent has to make it large enough for the widest line.
    mmoMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmoMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    mmoMsg->setFont(font);
    imgError = new QLabel(this);
    imgError->setObjectName(QStringLiteral("imgError"));
    imgError->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    imgError->setGeometry(20, 20, 32, 32);
    imgError->hide();
    btnOk = new QPushButton(TransText(QStringLiteral("确认"), '0'), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::close);
}

void TFrmMessageBox::SetMessage(const QString& text, const QString& caption, int kind) {
    mmoMsg->clear();
    text_ = text;
    kind_ = kind;
    setWindowTitle(caption);
}

void TFrmMessageBox::showEvent(QShowEvent* event) {
    mmoMsg->setPlainText(text_);
    imgError->setVisible(kind_ == 0);
    const QStringList lines = text_.split(QLatin1Char('\n'));
    // Measured with the memo's own font, set in the constructor; another font would give widths
    // that don't match the text drawn.
    const QFontMetrics metrics(mmoMsg->font());
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.lineSpacing();
    const int count = static_cast<int>(lines.size());
    // Two lines, the widest 200 pixels, at a line height of 16 give a memo of 220 by 40 in a box
    // of 320 by 172. The 70 on the left leaves room for the picture, which ends at 52.
    mmoMsg->setGeometry(70, 20, widest + 20, count * lineHeight + 8);
    setFixedSize(widest + 120, count * lineHeight + 140);
    // Placed after setFixedSize, because the position is taken from the box's new width and
    // height, 20 pixels in from the bottom right corner.
    btnOk->move(width() - btnOk->width() - 20, height() - btnOk->height() - 20);
    QDialog::showEvent(event);
}
