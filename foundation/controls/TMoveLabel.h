#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>

// A notice line that scrolls from right to left across its parent, one pixel
// per tick, and starts again at the parent's right edge.
class TMoveLabel : public QLabel {
    Q_OBJECT
public:
    explicit TMoveLabel(QWidget* parent = nullptr);

    int Interval = 20;

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);

    void Start();
    void Stop() { timer_.stop(); }
    bool isRunning() const { return timer_.isActive(); }
    // One tick of the scroll timer.
    void scrollTick();

private:
    QTimer timer_;
    QString caption_;
};
