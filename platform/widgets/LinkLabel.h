#pragma once

#include <QLabel>

// A label used as a link: a hand cursor, blue while the mouse is over it, black when it
// leaves (or colours of the caller's choice), and a click signal. Tab reaches it and Space
// or Enter follows it; with the keys it takes the colour of the mouse over it and a focus
// frame, so that it looks like the link it is about to follow.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    void setColors(const QColor& resting, const QColor& hovered);

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showState();

    QColor resting_ = Qt::black;
    QColor hovered_ = Qt::blue;
};
