#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QFrame;
class TQnFuMsgHint;

// One notification of the message popup: slides in, stays `timeOut` seconds,
// slides out and frees itself; a click closes it at once.
class TfrmQnMsgHint : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString text;
        QString title;
        int timeOut = 7;
        int width = 205;
        int height = 121;
        bool slideIn = true;
        QColor startColour;
        QColor endColour = Qt::white;
    };

    TfrmQnMsgHint(TQnFuMsgHint* owner, const Settings& settings);
    ~TfrmQnMsgHint() override;

    // Places the popup on the given edge of the work area, `startOffset` away
    // from the first popup's place, and shows it without taking the focus.
    void showAt(const QRect& workArea, int edge, int startOffset, int startX, int startY);

    // The label's text: "新消息:" and the start of the message.
    static QString messageLine(const QString& text);
    // Colour of row `row` of a gradient `rows` high.
    static QColor gradientRow(const QColor& start, const QColor& end, int row, int rows);

    // One tick of each timer.
    void scrollTick();
    void exitTick();
    void scrollDownTick();

    enum class Phase { SlidingIn, Shown, SlidingOut, Closed };
    Phase phase() const { return m_phase; }
    // The geometry the popup was given, right and bottom exclusive.
    QRect placedRect() const { return m_rect; }
    int startOffset() const { return m_startOffset; }
    const QImage& gradient() const { return m_gradient; }
    QString shownMessage() const;
    QString shownTitle() const;
    int exitInterval() const { return m_tmrExit.interval(); }

    void closePopup();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void applyRect();
    void paintGradient();
    void layoutMessage();

    QFrame* pnlBorder;
    QLabel* imgGradient;
    QLabel* lblText;
    QLabel* lblTitle;
    QTimer m_tmrExit;
    QTimer m_tmrScroll;
    QTimer m_tmrScrollDown;
    QPointer<TQnFuMsgHint> m_owner;
    bool m_freeOnClose = false;
    Settings m_settings;
    int m_startOffset = 0;
    int m_edge = -1;
    QRect m_work;
    int m_startX = 0;
    int m_startY = 0;
    QRect m_rect;
    QImage m_gradient;
    Phase m_phase = Phase::SlidingIn;
};
