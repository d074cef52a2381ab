#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class IHostWindow;
class QWidget;

// "代理委托" in miniature: a small stay-on-top window into which the agent window's order
// panel moves while the main window is hidden. The main window moves the panels in and
// out; this window keeps its place and minimises to the tray when the settings say so.
class TfrmCombineMini : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCombineMini(IHostWindow& host, QWidget* parent = nullptr);

    // The saved top and left when they are not zero and the window lies within the
    // screen there, else the place that centres it.
    static QPoint Placement(int savedTop, int savedLeft, const QSize& size, const QRect& screen);
    void PlaceAt(int savedTop, int savedLeft);
    // Once the order panel and the message lines are in: the window takes the size its
    // content asks for and keeps it; each message line wraps at the window's width within
    // the room of MessageTextLines text lines, shown or empty.
    // Fewer rows for the message lines when the window would not fit the screen's height
    // otherwise.
    void KeepContentSize();
    // A member's fill return, the longest message of the lines, wraps to about six lines
    // at the window's width.
    static constexpr int MessageTextLines = 6;
    void done(int result) override;

    // The hint panel at the bottom, where the main window's message line goes.
    QWidget* pnlHint = nullptr;
    // Where the agent window's order panel goes.
    QWidget* pnlOrder = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SavePosition();
    void SetHintRows(int rows);
    // The window frame's height over the content's: known once shown, else the title
    // bar's.
    int FrameExtraHeight() const;
    QRect ScreenArea() const;
    void KeepOnScreen();

    IHostWindow& host_;
    bool saved_ = false;
};
