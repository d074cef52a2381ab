#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QTimer>

// A notice line that scrolls from right to left across its parent, one pixel
// per tick, and starts again at the parent's right edge. It stands still while it is
// hidden and goes on from where it stood when shown again.
class TMoveLabel : public QLabel {
    Q_OBJECT
public:
    explicit TMoveLabel(QWidget* parent = nullptr);

    int Interval = 20;

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);

    void Start();
    void Stop();
    // Started and not stopped, also while hidden.
    bool isRunning() const { return started_; }
    // One tick of the scroll timer.
    void scrollTick();

protected:
    // Each step repaints the line where it was and where it is: the text is laid out
    // and drawn once into a picture, which the steps then only copy.
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    bool started_ = false;
    QString caption_;
    QPixmap drawn_;
    QString drawnText_;
};
