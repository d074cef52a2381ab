#include "TQnFuMsgHint.h"

#include <algorithm>

#include "TfrmQnMsgHint.h"

TQnFuMsgHint::TQnFuMsgHint(QObject* owner) : QObject(owner) {
    m_flashTimer.setInterval(500);
    connect(&m_flashTimer, &QTimer::timeout, this, &TQnFuMsgHint::flashTick);
}

TQnFuMsgHint::~TQnFuMsgHint() {
    // Popups have no parent window; the ones still showing go with the component.
    const auto remaining = std::move(m_popups);
    for (const auto& popup : remaining)
        delete popup.data();
}

int TQnFuMsgHint::taskbarEdgeOf(const std::optional<QRect>& taskbar) {
    if (!taskbar)
        return EdgeUnknown;
    const QRect& r = *taskbar;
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
    const PopupDesktop desktop = m_desktop();
    const int edge = taskbarEdgeOf(desktop.taskbar);
    if (edge != m_taskbarEdge) {
        m_taskbarEdge = edge;
        m_openCount = 0;
    }
    const QRect& work = desktop.workArea;
    const int workBottom = work.top() + work.height();
    if (m_openCount == 0) {
        m_stackOffset = 0;
    } else if (edge == EdgeTop) {
        if (m_stackOffset + m_popupHeight + m_popupStartY > workBottom)
            return false;
    } else if (edge != EdgeUnknown) {
        if (workBottom - m_stackOffset - m_popupHeight - m_popupStartY < 0)
            return false;
    }

    ++m_openCount;
    TfrmQnMsgHint::Settings settings;
    settings.text = Text;
    settings.title = Title;
    settings.timeOut = TimeOut;
    settings.width = m_popupWidth;
    settings.height = m_popupHeight;
    settings.slideIn = true;
    settings.startColour = startColourOf(Text);
    auto* popup = new TfrmQnMsgHint(this, settings);
    m_popups.erase(std::remove(m_popups.begin(), m_popups.end(), nullptr), m_popups.end());
    m_popups.emplace_back(popup);
    popup->showAt(work, edge, m_stackOffset, m_popupStartX, m_popupStartY);
    if (edge != EdgeUnknown)
        m_stackOffset += m_popupHeight + kGap;
    m_flashTimer.start();
    return true;
}

void TQnFuMsgHint::popupClosed(TfrmQnMsgHint* popup) {
    m_openCount = std::max(0, m_openCount - 1);
    m_popups.erase(std::remove(m_popups.begin(), m_popups.end(), popup), m_popups.end());
}

std::vector<TfrmQnMsgHint*> TQnFuMsgHint::popups() const {
    std::vector<TfrmQnMsgHint*> result;
    for (const auto& popup : m_popups)
        if (popup)
            result.push_back(popup.data());
    return result;
}

void TQnFuMsgHint::StopFlash() {
    m_flashTimer.stop();
    if (m_flashImg)
        m_flashImg->setVisible(true);
}

void TQnFuMsgHint::flashTick() {
    m_flashTimer.stop();
    if (m_flashImg)
        m_flashImg->setVisible(m_flashImg->isHidden());
    m_flashTimer.start();
}
