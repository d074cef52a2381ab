#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "PopupDesktop.h"

class TfrmQnMsgHint;

// Shows short notifications as small windows sliding in beside the taskbar,
// stacked one above the other, and blinks its owner's picture while they wait.
class TQnFuMsgHint : public QObject {
    Q_OBJECT
public:
    enum TaskbarEdge { EdgeUnknown = -1, EdgeLeft = 0, EdgeTop = 1, EdgeRight = 2, EdgeBottom = 3 };

    explicit TQnFuMsgHint(QObject* owner = nullptr);
    ~TQnFuMsgHint() override;

    // The first character of the text is a colour code, the rest the message.
    QString Text = QStringLiteral("text");
    QString Title = QStringLiteral("title");
    int TimeOut = 7;

    int PopupStartX() const { return popupStartX_; }
    int PopupStartY() const { return popupStartY_; }
    int popupWidth() const { return popupWidth_; }
    int popupHeight() const { return popupHeight_; }
    int openCount() const { return openCount_; }
    int stackOffset() const { return stackOffset_; }
    int taskbarEdge() const { return taskbarEdge_; }

    // False when the stack has no room left; the message is then not shown.
    bool Popup();
    void SetFlashImg(QWidget* image) { flashImg_ = image; }
    QWidget* FlashImg() const { return flashImg_; }
    void StopFlash();
    bool isFlashing() const { return flashTimer_.isActive(); }
    // One tick of the flash timer.
    void flashTick();

    // Tests and screens without a shell taskbar replace where the popups go.
    void setDesktopSource(std::function<PopupDesktop()> source) { desktop_ = std::move(source); }

    // The popups now on screen, oldest first.
    std::vector<TfrmQnMsgHint*> popups() const;

    static int taskbarEdgeOf(const std::optional<QRect>& taskbar);
    static QColor startColourOf(const QString& text);

    // Called by a popup as it closes.
    void popupClosed(TfrmQnMsgHint* popup);

    static constexpr int kGap = 2;

private:
    int popupWidth_ = 205;
    int popupHeight_ = 121;
    QPointer<QWidget> flashImg_;
    QTimer flashTimer_;
    int popupStartX_ = 16;
    int popupStartY_ = 2;
    int openCount_ = 0;
    int stackOffset_ = 0;
    int taskbarEdge_ = EdgeLeft;
    std::function<PopupDesktop()> desktop_ = &PopupDesktop::primaryScreen;
    std::vector<QPointer<TfrmQnMsgHint>> popups_;
};
