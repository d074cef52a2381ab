/*
 * Opens notification popups in a stack beside the taskbar and blinks a picture until StopFlash()
 * is called. Popup() asks the desktop source where the taskbar is, places a new TfrmQnMsgHint at
 * the current stack offset and starts the flash timer; the popup reports its end through
 * popupClosed(). The open count decides when the stack starts again at its first place. The list
 * holds guarded pointers because popups free themselves.
 */
#include "TQnFuMsgHint.h"

#include <algorithm>

#include "TfrmQnMsgHint.h"

TQnFuMsgHint::TQnFuMsgHint(QObject* owner) : QObject(owner) {
    flashTimer_.setInterval(500);
    connect(&flashTimer_, &QTimer::timeout, this, &TQnFuMsgHint::flashTick);
}

TQnFuMsgHint::~TQnFuMsgHint() {
    // Popups have no parent window; the ones still showing go with the component.
    const auto remaining = std::move(popups_);
    // Deleting an open popup calls popupClosed(), which erases from popups_; looping over the
    // moved-out list keeps that erase away from this iteration.
    for (const auto& popup : remaining)
        delete popup.data();
}

int TQnFuMsgHint::taskbarEdgeOf(const std::optional<QRect>& taskbar) {
    if (!taskbar)
        return EdgeUnknown;
    const QRect& r = *taskbar;
    // With equal coordinates, as for a bar starting at (0, 0), the longer side decides. Otherwise
    // a bar at (0, 1040) counts as bottom and one at (1860, 0) as right.
    if (r.left() == r.top()) {
        if (r.height() > r.width())
            return EdgeLeft;
        if (r.width() > r.height())
            return EdgeTop;
    }
    return r.left() < r.top() ? EdgeBottom : EdgeRight;
}

QColor TQnFuMsgHint::startColourOf(const QString& text) {
    const int code = text.isEmpty() ? 0 : text.front().digitValue();
    switch (code) {
    case 1:
        return QColor(255, 204, 51);
    case 2:
        return QColor(255, 0, 0);
    default:
        return QColor(153, 204, 255);
    }
}

bool TQnFuMsgHint::Popup() {
    const PopupDesktop desktop = desktop_();
    const int edge = taskbarEdgeOf(desktop.taskbar);
    if (edge != taskbarEdge_) {
        taskbarEdge_ = edge;
        openCount_ = 0;
    }
    const QRect& work = desktop.workArea;
    const int workBottom = work.top() + work.height();
    if (openCount_ == 0) {
        // Places are not reused one by one: the offset returns to 0 once no popup is counted open.
        // With the default sizes it runs 0, 123, 246.
        stackOffset_ = 0;
    } else if (edge == EdgeTop) {
        if (stackOffset_ + popupHeight_ + popupStartY_ > workBottom)
            return false;
    } else if (edge != EdgeUnknown) {
        if (workBottom - stackOffset_ - popupHeight_ - popupStartY_ < 0)
            return false;
    }

    ++openCount_;
    TfrmQnMsgHint::Settings settings;
    settings.text = Text;
    settings.title = Title;
    settings.timeOut = TimeOut;
    settings.width = popupWidth_;
    settings.height = popupHeight_;
    settings.slideIn = true;
    settings.startColour = startColourOf(Text);
    auto* popup = new TfrmQnMsgHint(this, settings);
    popups_.erase(std::remove(popups_.begin(), popups_.end(), nullptr), popups_.end());
    popups_.emplace_back(popup);
    popup->showAt(work, edge, stackOffset_, popupStartX_, popupStartY_);
    if (edge != EdgeUnknown)
        stackOffset_ += popupHeight_ + kGap;
    flashTimer_.start();
    return true;
}

void TQnFuMsgHint::popupClosed(TfrmQnMsgHint* popup) {
    // Popup() resets the count when the taskbar changes sides, so popups opened before that may
    // still report here; the count must not go negative.
    openCount_ = std::max(0, openCount_ - 1);
    popups_.erase(std::remove(popups_.begin(), popups_.end(), popup), popups_.end());
}

std::vector<TfrmQnMsgHint*> TQnFuMsgHint::popups() const {
    std::vector<TfrmQnMsgHint*> result;
    for (const auto& popup : popups_)
        if (popup)
            result.push_back(popup.data());
    return result;
}

void TQnFuMsgHint::StopFlash() {
    flashTimer_.stop();
    if (flashImg_)
        flashImg_->setVisible(true);
}

void TQnFuMsgHint::flashTick() {
    flashTimer_.stop();
    if (flashImg_)
        flashImg_->setVisible(flashImg_->isHidden());
    flashTimer_.start();
}
