#pragma once

#include <QLabel>

// A caption that shows the focus frame while its control has the keys: a check box's, whose
// box alone is too small for a frame the eye finds, or its own when it is a control itself.
class FocusCaption : public QLabel {
public:
    explicit FocusCaption(QWidget* parent, QWidget* control = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* control_;
};
