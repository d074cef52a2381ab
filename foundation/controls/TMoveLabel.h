#pragma once

#include <QLabel>
#include <QPixmap>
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

protected:
    // Each step repaints the line where it was and where it is: the text is laid out
    // and drawn once into a picture, which the steps then only copy.
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QTimer timer_;
    QString caption_;
    QPixmap drawn_;
    QString drawnText_;
};
