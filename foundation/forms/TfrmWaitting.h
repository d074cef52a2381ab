#pragma once

#include <QWidget>

class QLabel;

// The strip shown while the trade link is connected and logged in.
class TfrmWaitting : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWaitting(QWidget* parent = nullptr);

    QLabel* picture() const { return img1; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* img1;
};
