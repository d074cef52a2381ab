#pragma once

#include <algorithm>
#include <cstdlib>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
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

} // namespace FocusLook
