#include "StatusLine.h"

#include <algorithm>
#include <functional>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include "ClockService.h"
#include "ControlTag.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "TMoveLabel.h"
#include "TQnFuMsgHint.h"
#include "uTranslation.h"

namespace {

const QColor errorColor(255, 0, 0);  // BGR 255
const QColor noticeColor(0, 128, 0); // BGR 0x8000

template <typename Label = QLabel>
Label* addLabel(QWidget* parent, const char* name, int stretch = 0) {
    auto* label = new Label(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    static_cast<QHBoxLayout*>(parent->layout())->addWidget(label, stretch);
    return label;
}

QWidget* addBar(QWidget* window, const char* name) {
    auto* bar = new QWidget(window);
    bar->setObjectName(QString::fromUtf8(name));
    bar->setMinimumHeight(StatusLine::BarHeight);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 0, 2, 0);
    return bar;
}

void showLine(QLabel* line, const QString& text, const QColor* color) {
    if (color != nullptr) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::WindowText, *color);
        line->setPalette(palette);
    }
    line->setText(text);
    ControlTag::setHint(line, text);
    line->setToolTip(text);
}

// The user's own key or button press, wherever it goes; keys the program makes itself
// (the password edit's decoys) are not spontaneous.
class ReturnLineInputWatch : public QObject {
public:
    ReturnLineInputWatch(QObject* parent, std::function<void()> acted)
        : QObject(parent), acted_(std::move(acted)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (event->spontaneous() && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress ||
                                     type == QEvent::ShortcutOverride))
            acted_();
        return false;
    }

private:
    std::function<void()> acted_;
};

struct ClockStep {
    int tick;
    int exchange;
    const char* title;
};
constexpr ClockStep clockSteps[] = {
    {5, 1, "郑州时间："},
    {10, 2, "大连时间："},
    {15, 3, "上海时间："},
    {20, 4, "中金时间："},
};

} // namespace

StatusLine::StatusLine(QWidget* window, IStatusLineHost& host) : QObject(window), host_(host) {
    setObjectName(QStringLiteral("StatusLine"));
    pnlBottom_ = addBar(window, "pnlBottom");
    pnlReturnMsg_ = addLabel<ElidedLabel>(pnlBottom_, "pnlReturnMsg", 1);
    pnlChangeSite_ = addLabel(pnlBottom_, "pnlChangeSite");
    ControlTag::setHint(pnlChangeSite_, TransText(QStringLiteral("双击切换站点"), '0'));
    pnlChangeSite_->setToolTip(ControlTag::hint(pnlChangeSite_));
    pnlExchTime_ = addLabel(pnlBottom_, "pnlExchTime");
    pnlMoveHint_ = new QWidget(pnlBottom_);
    pnlMoveHint_->setObjectName(QStringLiteral("pnlMoveHint"));
    pnlMoveHint_->setMinimumWidth(200);
    // Opaque, so that the notice's steps repaint the panel alone, not the whole bar and
    // window beneath it.
    pnlMoveHint_->setAutoFillBackground(true);
    // The notice runs through its panel at any width; the message line takes the room
    // the other panels leave, so a long refusal reads to its end on a narrow window.
    static_cast<QHBoxLayout*>(pnlBottom_->layout())->addWidget(pnlMoveHint_);
    imgSysMsg_ = addLabel(pnlBottom_, "imgSysMsg");
    ControlTag::setHint(imgSysMsg_, TransText(QStringLiteral("个人消息"), '0'));
    imgSysMsg_->setToolTip(ControlTag::hint(imgSysMsg_));

    pnlEntrustBackInfo_ = addBar(window, "pnlEntrustBackInfo");
    pnlEntrustHint_ = addLabel<ElidedLabel>(pnlEntrustBackInfo_, "pnlEntrustHint", 1);
    // A long message (an order's fill return, a group order's refusals) ends in an ellipsis
    // before the clock or the window's edge, whole in its tip, rather than widening the
    // window or running on over the bar's lower edge.
    for (QLabel* line : {pnlReturnMsg_, pnlEntrustHint_})
        line->setMinimumWidth(1);

    // The one popup of the window's system and personal messages.
    messagePopup_ = new TQnFuMsgHint(this);
    messagePopup_->Title = TransText(QStringLiteral("期货网上交易提示："), '0');

    for (QLabel* target : {static_cast<QLabel*>(pnlEntrustHint_), imgSysMsg_, pnlChangeSite_})
        target->installEventFilter(this);
    userInputWatch_ = new ReturnLineInputWatch(this, [this] { UserActed(); });
}

StatusLine::~StatusLine() {
    standingHints_.clear();
    SetErrorStands(false);
}

void StatusLine::AddStatusWidget(QWidget* widget) {
    static_cast<QHBoxLayout*>(pnlBottom_->layout())->addWidget(widget);
}

void StatusLine::ShowReturnMessage(int kind, const QString& text) {
    const QString notForwarded = QStringLiteral("请求不能成功转发！");
    const QString shown = text == notForwarded ? TransText(notForwarded, '0') : text;
    const QColor black(Qt::black);
    const QColor* color = nullptr;
    if (kind == 0) {
        if (host_.BothLinksUp() && !shown.trimmed().isEmpty() && host_.ShowErrorMsg()) {
            MessageBoxService::current().show(pnlBottom_->window(), shown,
                                              MessageTitles::errorInfo(), MessageButtons::Ok,
                                              MessageIcon::Error);
            return;
        }
        color = &errorColor;
    } else if (kind == 1) {
        if (ErrorStands())
            return;
        color = &black;
    }
    showLine(pnlReturnMsg_, shown, color);
    linkNewsShown_ = false;
    if (kind == 0)
        SetErrorStands(!shown.trimmed().isEmpty());
}

void StatusLine::ShowLinkMessage(int kind, const QString& text) {
    // News of a link replaces what was said of the links, however recent; a refusal
    // that came since is newer, and stays.
    if (kind == 1 && linkNewsShown_)
        SetErrorStands(false);
    ShowReturnMessage(kind, text);
    if (pnlReturnMsg_->text() != text)
        return;
    // A link back is followed by the answers of the queries the program sends by
    // itself: their successes leave it standing as they leave a refusal.
    SetErrorStands(true);
    linkNewsShown_ = true;
}

bool StatusLine::ErrorStands() {
    if (errorStands_ && ClockService::current().monotonicMs() - errorShownAtMs_ >= ErrorStandsMs)
        SetErrorStands(false);
    return errorStands_;
}

void StatusLine::SetErrorStands(bool stands) {
    errorStands_ = stands;
    if (stands)
        errorShownAtMs_ = ClockService::current().monotonicMs();
    WatchUserInput();
}

void StatusLine::WatchUserInput() {
    // Watched only while it matters: every event of the program passes the filter.
    const bool watch = errorStands_ || !standingHints_.isEmpty();
    if (watch == inputWatched_)
        return;
    inputWatched_ = watch;
    if (QCoreApplication* application = QCoreApplication::instance()) {
        if (watch)
            application->installEventFilter(userInputWatch_);
        else
            application->removeEventFilter(userInputWatch_);
    }
}

void StatusLine::UserActed() {
    // The standing hint has been seen: from now on it ages and gives way as any other.
    if (!standingHints_.isEmpty()) {
        standingHints_.clear();
        hintAfterStanding_.clear();
        ControlTag::setTag(pnlEntrustHint_, 0);
    }
    SetErrorStands(false);
}

void StatusLine::ShowEntrustHint(int kind, const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    if (kind == -1 && host_.ShowErrorMsg()) {
        MessageBoxService::current().show(pnlEntrustBackInfo_->window(), text,
                                          TransText(QStringLiteral("错误提示:"), '0'),
                                          MessageButtons::Ok, MessageIcon::Error);
    } else if (!standingHints_.isEmpty()) {
        hintAfterStanding_ = text;
        ShowStandingHints();
    } else {
        showLine(pnlEntrustHint_, text,
                 kind == -1 ? &errorColor : (kind == 0 ? &noticeColor : nullptr));
        ControlTag::setTag(pnlEntrustHint_, 0);
    }
    host_.WriteLog(1, text);
}

void StatusLine::ShowStandingHint(const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    if (host_.ShowErrorMsg())
        MessageBoxService::current().show(pnlEntrustBackInfo_->window(), text,
                                          TransText(QStringLiteral("错误提示:"), '0'),
                                          MessageButtons::Ok, MessageIcon::Error);
    else {
        standingHints_.append(text);
        while (standingHints_.size() > StandingHintsKept)
            standingHints_.removeFirst();
        ShowStandingHints();
        WatchUserInput();
    }
    host_.WriteLog(1, text);
}

void StatusLine::ShowStandingHints() {
    QStringList shown = standingHints_;
    if (!hintAfterStanding_.isEmpty())
        shown.append(hintAfterStanding_);
    showLine(pnlEntrustHint_, shown.join(QStringLiteral("  ")), &errorColor);
    pnlEntrustHint_->setToolTip(shown.join(QLatin1Char('\n')));
    ControlTag::setTag(pnlEntrustHint_, 0);
}

void StatusLine::EntrustHintTick() {
    if (!standingHints_.isEmpty())
        return;
    const qint64 age = ControlTag::tag(pnlEntrustHint_) + 1;
    if (age < HintLifeTicks) {
        ControlTag::setTag(pnlEntrustHint_, age);
        return;
    }
    ControlTag::setTag(pnlEntrustHint_, 0);
    pnlEntrustHint_->clear();
}

void StatusLine::ExchangeClockTick() {
    if (!clocks_.AnyOffsetSet()) {
        pnlExchTime_->setText(ExchangeClocks::TimeText(ExchangeClocks::LocalMsOfDay()));
        return;
    }
    clockTicks_ = clockTicks_ % ClockCycleTicks + 1;
    for (const ClockStep& step : clockSteps) {
        if (step.tick != clockTicks_)
            continue;
        pnlExchTime_->setText(TransText(QString::fromUtf8(step.title), '0') +
                              ExchangeClocks::TimeText(clocks_.ExchangeMsOfDay(step.exchange)));
    }
}

void StatusLine::QueueSystemMessage(const QString& entry) {
    std::lock_guard guard(systemMessagesLock_);
    systemMessages_.append(entry);
}

void StatusLine::MessagePopupTick() {
    messagePopup_->SetFlashImg(imgSysMsg_);
    QStringList taken;
    {
        std::lock_guard guard(systemMessagesLock_);
        const auto count = std::min<qsizetype>(MessagesPerTick, systemMessages_.size());
        taken = systemMessages_.mid(0, count);
        systemMessages_.remove(0, count);
    }
    for (const QString& entry : taken) {
        host_.WriteLog(2, entry.mid(1));
        messagePopup_->Text = entry;
        messagePopup_->Popup();
    }
}

void StatusLine::SetSiteName(const QString& name) {
    pnlChangeSite_->setText(name);
}

void StatusLine::StartMoveHint(const QString& moveHint) {
    if (moveHint.trimmed().isEmpty())
        return;
    if (moveLabel_ == nullptr) {
        moveLabel_ = new TMoveLabel(pnlMoveHint_);
        moveLabel_->setObjectName(QStringLiteral("MoveLabel"));
        // Created after the window was shown: a child stays hidden until shown itself.
        moveLabel_->show();
    }
    // The broker's notice as it stands, unless the language has the words of a known one.
    moveLabel_->setCaption(TransText(moveHint, '0'));
    moveLabel_->Start();
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    if (watched == pnlEntrustHint_)
        host_.OpenEntrustLog();
    else if (watched == imgSysMsg_)
        host_.OpenSystemMessages(1);
    else if (watched == pnlChangeSite_)
        host_.ChangeSite();
    else
        return false;
    return true;
}
