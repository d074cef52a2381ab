#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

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

    int PopupStartX() const { return m_popupStartX; }
    int PopupStartY() const { return m_popupStartY; }
    int popupWidth() const { return m_popupWidth; }
    int popupHeight() const { return m_popupHeight; }
    int openCount() const { return m_openCount; }
    int stackOffset() const { return m_stackOffset; }
    int taskbarEdge() const { return m_taskbarEdge; }

    // False when the stack has no room left; the message is then not shown.
    bool Popup();
    void SetFlashImg(QWidget* image) { m_flashImg = image; }
    QWidget* FlashImg() const { return m_flashImg; }
    void StopFlash();
    bool isFlashing() const { return m_flashTimer.isActive(); }
    // One tick of the flash timer.
    void flashTick();

    // Tests and screens without a shell taskbar replace where the popups go.
    void setDesktopSource(std::function<PopupDesktop()> source) { m_desktop = std::move(source); }

    // The popups now on screen, oldest first.
    std::vector<TfrmQnMsgHint*> popups() const;

    static int taskbarEdgeOf(const std::optional<QRect>& taskbar);
    static QColor startColourOf(const QString& text);

    // Called by a popup as it closes.
    void popupClosed(TfrmQnMsgHint* popup);

    static constexpr int kGap = 2;

private:
    int m_popupWidth = 205;
    int m_popupHeight = 121;
    QPointer<QWidget> m_flashImg;
    QTimer m_flashTimer;
    int m_popupStartX = 16;
    int m_popupStartY = 2;
    int m_openCount = 0;
    int m_stackOffset = 0;
    int m_taskbarEdge = EdgeLeft;
    std::function<PopupDesktop()> m_desktop = &PopupDesktop::primaryScreen;
    std::vector<QPointer<TfrmQnMsgHint>> m_popups;
};
