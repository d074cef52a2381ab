#pragma once

#include <QWidget>

class QToolButton;

// The small up and down buttons beside an edit that steps its value. The buttons
// take no focus, so Tab passes them by.
class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    explicit UpDownButtons(QWidget* parent = nullptr);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    // up true for the upper button.
    void clicked(bool up);

private:
    QToolButton* up_;
    QToolButton* down_;
};
