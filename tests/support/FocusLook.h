#pragma once

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

// Whether a control shows the keys to the eye: its look with them against its look
// without. Header-only, for the dialog tests and the tests against the peer.
namespace FocusLook {

// How far a colour must change to be seen: the style's focus frame is a light tint of the
// ground; a stark mark (a dark dotted line) stands apart from any tint.
constexpr int kTintStep = 24;
constexpr int kStarkStep = 96;
// The fewest changed pixels of a frame around a caption.
constexpr int kFramePixels = 20;

inline QImage look(QWidget& widget) {
    QCoreApplication::processEvents();
    return widget.grab().toImage();
}

// Enough pixels differ by the step.
inline bool apart(const QImage& one, const QImage& other, int step = kTintStep) {
    if (one.size() != other.size())
        return true;
    int differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QColor a = one.pixelColor(x, y);
            const QColor b = other.pixelColor(x, y);
            if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                          std::abs(a.blue() - b.blue())}) >= step)
                ++differing;
        }
    return differing >= kFramePixels;
}

// Tab as X sends it, to the focused control, until `target` has the keys (at most `presses`
// times): the target's look just before the press that reached it, nothing when none did.
inline std::optional<QImage> lookBeforeTabReaches(QWidget& target, int presses = 12) {
    for (int press = 0; press < presses; ++press) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr)
            return std::nullopt;
        const QImage before = look(target);
        QTest::keyClick(focused, Qt::Key_Tab);
        if (target.hasFocus())
            return before;
    }
    return std::nullopt;
}

} // namespace FocusLook
