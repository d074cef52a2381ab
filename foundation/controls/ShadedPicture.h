#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

// A picture shaded from one colour at the top to another at the bottom inside a one-pixel
// frame: the ground of the program's borderless windows, which carry no picture files.
QPixmap shadedPicture(const QSize& size, const QColor& top, const QColor& bottom,
                      const QColor& frame);
