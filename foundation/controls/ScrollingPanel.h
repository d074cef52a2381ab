#pragma once

#include <QScrollArea>

class QLayout;

// A panel of controls that scrolls in one direction when the window gives it less room
// than its controls need, so that a narrow or low window never grows by itself for them.
// Across that direction it asks for the whole of its controls, plus the scroll bar's
// room while the bar shows. With scrolling off it asks for all of them both ways.
class ScrollingPanel : public QScrollArea {
    Q_OBJECT
public:
    ScrollingPanel(Qt::Orientation direction, QWidget* parent = nullptr);
    // A panel that scrolls sideways around a row of controls laid out by `row`.
    static ScrollingPanel* AroundRow(QLayout* row, QWidget* parent);

    // The panel that holds the controls; a shown panel of this one's size or larger.
    void SetPanel(QWidget* panel);
    QWidget* Panel() const { return widget(); }

    void SetDirection(Qt::Orientation direction);
    Qt::Orientation Direction() const { return direction_; }
    void SetScrolling(bool scrolling);
    // Across the direction it asks for the bar's room also while the bar is away, for a
    // holder that fixes its size once: the bar then never covers the controls' edge.
    void SetBarRoomKept(bool kept);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Whether the controls need more room along the direction than the panel has now.
    bool Cramped() const;
    void ApplyPolicies();
    // The panel's combo and spin boxes, watched for the wheel; fields added later are
    // taken up when the panel lays them out.
    void WatchWheelFields();

    Qt::Orientation direction_;
    bool scrolling_ = true;
    bool cramped_ = false;
    bool barRoomKept_ = false;
};
