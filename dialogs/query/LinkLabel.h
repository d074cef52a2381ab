#pragma once

#include <QLabel>

// A label used as a link: a hand cursor, blue while the mouse is over it, black when it
// leaves (or colours of the caller's choice), and a click signal.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    void setColors(const QColor& resting, const QColor& hovered);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setTextColor(const QColor& color);

    QColor resting_ = Qt::black;
    QColor hovered_ = Qt::blue;
};
