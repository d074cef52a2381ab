/*
 * Shows a borderless, fixed-size product window whose text lies over a drawn picture. The
 * constructor builds the widgets, setVisible() settles the stay-on-top flag before the window
 * appears, and showEvent() then translates the form, fills in the version and centres it. With no
 * title bar, the picture serves as the handle for moving the window.
 */
#include "TfrmAbout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "DialogLook.h"
#include "IHostWindow.h"
#include "LinkLabel.h"
#include "ShadedPicture.h"
#include "ShellService.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 260;

// The transparent background lets the picture show through, and plain text keeps markup characters
// literal. The parent owns the returned label.
QLabel* WhiteLabel(QWidget* parent, const char* name, const QString& text, int pixelSize) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(IHostWindow& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), host_(host),
      programFile_(QCoreApplication::applicationFilePath()) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(kWidth, kHeight);

    // Created first and placed by hand outside the layout, so the widgets made later are stacked
    // above it.
    imgAbout_ = new QLabel(this);
    imgAbout_->setObjectName(QStringLiteral("imgAbout"));
    imgAbout_->setGeometry(0, 0, kWidth, kHeight);
    imgAbout_->setPixmap(shadedPicture(QSize(kWidth, kHeight), QColor(28, 58, 112),
                                       QColor(10, 24, 52), QColor(90, 130, 190)));
    imgAbout_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addWidget(
        WhiteLabel(this, "lblProduct", QStringLiteral("Velontra 期货网上交易系统"), 20));
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(WhiteLabel(this, "lblVersionCaption", QStringLiteral("版本："), 12));
    lblVersion_ = WhiteLabel(this, "lblVersion", QString(), 12);
    versionRow->addWidget(lblVersion_);
    versionRow->addStretch(1);
    layout->addLayout(versionRow);
    layout->addStretch(1);
    // The window keeps its picture's size: longer translations wrap instead of running off.
    for (QLabel* label :
         {WhiteLabel(this, "lblCopyright", QStringLiteral("版权所有 © Velontra。保留所有权利。"),
                     12),
          WhiteLabel(this, "lblWarning",
                     QStringLiteral("警告：本软件受著作权法保护，未经许可不得复制或传播。"), 12)}) {
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* bottom = new QHBoxLayout;
    auto* homePage = new LinkLabel(QString::fromLatin1(kHomePage), this);
    homePage->setObjectName(QStringLiteral("lblHomePage"));
    homePage->setColors(QColor(150, 190, 255), Qt::white);
    connect(homePage, &LinkLabel::clicked, this, &TfrmAbout::lblHomePageClick);
    bottom->addWidget(homePage);
    bottom->addStretch(1);
    auto* btn1 = new QPushButton(QStringLiteral("确定"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setFlat(true);
    btn1->setStyleSheet(QStringLiteral("color: white;"));
    connect(btn1, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(btn1);
    layout->addLayout(bottom);
}

void TfrmAbout::lblHomePageClick() {
    // Opens the constant rather than the label's text, so a changed caption cannot alter the
    // target.
    ShellService::current().open(QString::fromLatin1(kHomePage));
}

void TfrmAbout::setVisible(bool visible) {
    // Both show() and exec() come through here. The flag is touched only while the window is
    // hidden, because changing it on a visible window would hide it.
    if (visible && !isVisible())
        DialogLook::followStayOnTop(this, host_.StayOnTop());
    QDialog::setVisible(visible);
}

void TfrmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example after minimising; handling
    // them would pull a window the user has moved back to the centre.
    if (event->spontaneous())
        return;
    TransForm(this, QStringLiteral("Velontra"));
    // Set after TransForm(), so the label ends up with the version read from the program file
    // whatever the translation did to it.
    lblVersion_->setText(QString::fromStdString(TToolKit::GetFileVersion(programFile_)));
    // On a 1920 by 1080 screen at the origin the centres are (959, 539) and (209, 129), which puts
    // the window at (750, 410).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    // Dragging the picture moves the borderless window.
    if (watched == imgAbout_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    // The press is passed on even when it has started a move. The native window handle is tested
    // above because it is null until that window exists.
    return QDialog::eventFilter(watched, event);
}
