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

    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    void Start();
    void Stop() { m_timer.stop(); }
    bool isRunning() const { return m_timer.isActive(); }
    // One tick of the scroll timer.
    void scrollTick();

private:
    QTimer m_timer;
    QString m_caption;
};
