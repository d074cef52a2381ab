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
    Phase phase() const { return phase_; }
    // The geometry the popup was given, right and bottom exclusive.
    QRect placedRect() const { return rect_; }
    int startOffset() const { return startOffset_; }
    const QImage& gradient() const { return gradient_; }
    QString shownMessage() const;
    QString shownTitle() const;
    int exitInterval() const { return tmrExit_.interval(); }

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
    QTimer tmrExit_;
    QTimer tmrScroll_;
    QTimer tmrScrollDown_;
    QPointer<TQnFuMsgHint> owner_;
    bool freeOnClose_ = false;
    Settings settings_;
    int startOffset_ = 0;
    int edge_ = -1;
    QRect work_;
    int startX_ = 0;
    int startY_ = 0;
    QRect rect_;
    QImage gradient_;
    Phase phase_ = Phase::SlidingIn;
};
