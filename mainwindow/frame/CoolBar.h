#pragma once

#include <vector>

#include <QWidget>

class QFrame;

// The band at the top of the main window holding the menu tool bar, the fast tool bar and
// the transparency controls. At one row's height the fast tool bar follows the menu tool
// bar; at two rows' height it takes the second row. Dragging on a free bar picks the rows
// by where the mouse is; a locked bar keeps one row.
class CoolBar : public QWidget {
public:
    static constexpr int OneRow = 27;
    static constexpr int TwoRows = 54;
    // A drag below this y asks for the second row.
    static constexpr int RowLimit = 26;

    explicit CoolBar(QWidget* parent = nullptr);

    // `tail` stands at the right end of the first row.
    void SetBands(QWidget* menuBand, QWidget* fastBand, std::vector<QWidget*> tail);
    // OneRow or TwoRows; the fast band moves with it.
    void SetRows(int height);
    bool Locked() const { return locked_; }
    void SetLocked(bool locked);
    QFrame* Grip() const { return grip_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Arrange();

    QWidget* menuBand_ = nullptr;
    QWidget* fastBand_ = nullptr;
    std::vector<QWidget*> tail_;
    QFrame* grip_ = nullptr;
    bool locked_ = false;
    bool dragging_ = false;
};
