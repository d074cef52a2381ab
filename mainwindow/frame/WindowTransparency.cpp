/*
 * Ties a check box and a slider to the opacity of a window. User input reaches the two handlers
 * through signals, and both end in trbAlphaBlendChange, the one place that sets the opacity. Saved
 * values come in through SetSaved, which must run before Apply to have an effect.
 */
#include "WindowTransparency.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QWidget>

WindowTransparency::WindowTransparency(QWidget& window, QWidget* parent)
    : QObject(parent), window_(window) {
    chkAlphaBlend_ = new QCheckBox(QStringLiteral("窗体透明度"), parent);
    chkAlphaBlend_->setObjectName(QStringLiteral("chkAlphaBlend"));
    trbAlphaBlend_ = new QSlider(Qt::Horizontal, parent);
    trbAlphaBlend_->setObjectName(QStringLiteral("trbAlphaBlend"));
    trbAlphaBlend_->setRange(kMinimum, kMaximum);
    trbAlphaBlend_->setValue(kMinimum);
    trbAlphaBlend_->setFixedWidth(100);
    trbAlphaBlend_->setEnabled(false);
    // clicked() fires for the user's clicks but not for setChecked(), while valueChanged() also
    // fires for setValue() in code.
    connect(chkAlphaBlend_, &QCheckBox::clicked, this, [this] { chkAlphaBlendClick(); });
    connect(trbAlphaBlend_, &QSlider::valueChanged, this, [this] { trbAlphaBlendChange(); });
}

bool WindowTransparency::on() const {
    return chkAlphaBlend_->isChecked();
}

int WindowTransparency::position() const {
    return trbAlphaBlend_->value();
}

// Mirrors the slider within its range: position 50 gives 255 and position 255 gives 50.
int WindowTransparency::BlendValue() const {
    return kMaximum + kMinimum - trbAlphaBlend_->value();
}

void WindowTransparency::SetSaved(bool on, int position) {
    if (applied_)
        return;
    // With its signals on, the slider would change the window's opacity at once. Both blockers
    // last until the method returns.
    const QSignalBlocker boxQuiet(chkAlphaBlend_);
    const QSignalBlocker sliderQuiet(trbAlphaBlend_);
    chkAlphaBlend_->setChecked(on);
    trbAlphaBlend_->setValue(position);
}

void WindowTransparency::Apply() {
    applied_ = true;
    chkAlphaBlendClick();
    trbAlphaBlendChange();
}

void WindowTransparency::chkAlphaBlendClick() {
    trbAlphaBlend_->setEnabled(on());
    trbAlphaBlendChange();
}

void WindowTransparency::trbAlphaBlendChange() {
    // Opacity runs from 0 to 1: position 152 blends at 153, which is 153 / 255 = 0.6. An unticked
    // box makes the window opaque wherever the slider stands.
    window_.setWindowOpacity(on() ? BlendValue() / 255.0 : 1.0);
}
