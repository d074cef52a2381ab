#pragma once

#include <QObject>

class QCheckBox;
class QSlider;
class QWidget;

// The window's transparency: the box `chkAlphaBlend` ("窗体透明度") switches it and
// frees the slider; the slider's far end is the most transparent.
class WindowTransparency : public QObject {
public:
    static constexpr int kMinimum = 50;
    static constexpr int kMaximum = 255;

    // The box and the slider are made children of `parent`; `window` takes the opacity.
    WindowTransparency(QWidget& window, QWidget* parent);

    QCheckBox* chkAlphaBlend() const { return chkAlphaBlend_; }
    QSlider* trbAlphaBlend() const { return trbAlphaBlend_; }
    bool on() const;
    int position() const;

    // The saved state without touching the window yet; a position off the slider's
    // range lands on its nearer end. Once applied, the box and the slider are the
    // user's: settings read again later leave them alone.
    void SetSaved(bool on, int position);
    // The box's and then the slider's handler, as a click and a drag would run them.
    void Apply();
    // The blend value (50 to 255) the window shows while the box is ticked.
    int BlendValue() const;

private:
    void chkAlphaBlendClick();
    void trbAlphaBlendChange();

    QWidget& window_;
    QCheckBox* chkAlphaBlend_ = nullptr;
    QSlider* trbAlphaBlend_ = nullptr;
    bool applied_ = false;
};
