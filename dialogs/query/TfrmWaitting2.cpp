/*
 * Builds the fixed-size progress window and turns each posted login step into one log line, one
 * bar step and a new percentage. The step arrives in event(), which hands its stage number to
 * stageDone(); an unknown number ends there with nothing changed. The window counts no stages
 * itself, so a stage sent twice is logged twice and moves the bar twice.
 */
#include "TfrmWaitting2.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ClockService.h"
#include "ShadedPicture.h"
#include "WindowMessageEvent.h"
#include "WindowMessageIds.h"
#include "uTranslation.h"

namespace {

const char* const kStageTexts[TfrmWaitting2::kStageCount] = {
    "恢复上次窗口大小完成！", "连接行情服务器完成！", "读取系统配置完成！",
    "设置委托面板风格完成！", "初始化表格完成！",
};
// From the starting value 1, five stages give 1 + 5 * 19 = 96. A sixth step would ask for 115,
// which QProgressBar ignores as out of range, so the bar would stay at 96.
constexpr int kStageStep = 19;

} // namespace

TfrmWaitting2::TfrmWaitting2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmWaitting2"));
    setFixedSize(400, 220);
    // Created before the other children, so it lies beneath them. It stays out of the layout and
    // takes its geometry from the size fixed above.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgBack"));
    picture->setGeometry(rect());
    picture->setPixmap(
        shadedPicture(size(), Qt::white, QColor(226, 236, 250), QColor(170, 190, 220)));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("正在初始化环境，请稍候..."), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(title);
    pbProgress_ = new QProgressBar(this);
    pbProgress_->setObjectName(QStringLiteral("pbProgress"));
    pbProgress_->setRange(0, 100);
    pbProgress_->setTextVisible(false);
    pbProgress_->setValue(1);
    layout->addWidget(pbProgress_);
    lblProgress_ = new QLabel(QStringLiteral("1%"), this);
    lblProgress_->setObjectName(QStringLiteral("lblProgress"));
    lblProgress_->setAlignment(Qt::AlignRight);
    layout->addWidget(lblProgress_);
    mmoLog_ = new QPlainTextEdit(this);
    mmoLog_->setObjectName(QStringLiteral("mmoLog"));
    mmoLog_->setReadOnly(true);
    layout->addWidget(mmoLog_, 1);
}

QString TfrmWaitting2::stageText(int stage) {
    return stage >= 0 && stage < kStageCount ? QString::fromUtf8(kStageTexts[stage]) : QString();
}

void TfrmWaitting2::stageDone(int stage) {
    const QString text = stageText(stage);
    if (text.isEmpty())
        return;
    const QString time =
        ClockService::current().now().time().toString(QStringLiteral("HH:mm:ss zzz "));
    mmoLog_->appendPlainText(time + TransText(text, '0'));
    pbProgress_->setValue(pbProgress_->value() + kStageStep);
    // Read back from the bar, so the label agrees with it even when a step was ignored.
    lblProgress_->setText(QString::number(pbProgress_->value()) + QLatin1Char('%'));
    pbProgress_->repaint();
    // The set-up runs on this thread: the change shows only if the queue runs now.
    QCoreApplication::processEvents();
}

bool TfrmWaitting2::event(QEvent* event) {
    if (const WindowMessageEvent* message = WindowMessageEvent::from(event);
        message && message->message() == MsgLoginStep) {
        stageDone(static_cast<int>(message->wParam()));
        return true;
    }
    return QWidget::event(event);
}

void TfrmWaitting2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimizing;
    // skipping them leaves a window the user moved where it is.
    if (event->spontaneous())
        return;
    TransForm(this, QStringLiteral("Velontra"));
    // On a 1920x1080 screen at the origin the centres are (959, 539) and (199, 109), so the window
    // goes to (760, 430).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
