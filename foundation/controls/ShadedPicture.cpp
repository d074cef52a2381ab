/*
 * Paints a vertical gradient over a new pixmap, then the frame on top.
 */
#include "ShadedPicture.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap shadedPicture(const QSize& size, const QColor& top, const QColor& bottom,
                      const QColor& frame) {
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    painter.fillRect(picture.rect(), shade);
    painter.setPen(frame);
    // The outline's right and bottom lines fall one pixel beyond the given size, so 100 by 50 is
    // drawn as 99 by 49.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}
