/*
 * Makes the four-character login code, compares what the user typed with it, and paints it as a
 * picture with noise over it. The random numbers come from the caller's draw function, which gets
 * a bound and must return a value below it. drawCode picks the characters from the alphabet of the
 * code type, and picture then takes that code as its text.
 */
#include "VerificationCode.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace {

// A colour from a BGR value as the system writes colours.
QColor fromBgr(std::uint32_t bgr) {
    // The lowest byte is red and the third is blue: 15780518 is 0xF0CAA6, so red is 166, green 202
    // and blue 240.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

// Numbers other than 0 and 1 get letters and digits together, so the alphabet is not empty and
// drawCode has something to pick from.
QString VerificationCode::alphabet(int codeType) {
    switch (codeType) {
    case 0:
        return QStringLiteral("0123456789");
    case 1:
        return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    default:
        return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    }
}

QString VerificationCode::drawCode(int codeType, const Draw& draw) {
    const QString letters = alphabet(codeType);
    QString code;
    for (int i = 0; i < 4; ++i)
        code +=
            letters.at(static_cast<qsizetype>(draw(static_cast<std::uint64_t>(letters.size()))));
    return code;
}

// Case does not matter, and spaces around the typed text are dropped: " ab12 " matches "AB12".
bool VerificationCode::matches(const QString& typed, const QString& code) {
    return typed.trimmed().toUpper() == code.toUpper();
}

QImage VerificationCode::picture(const QString& code, QSize size, const Draw& draw) {
    const int width = size.width();
    const int height = size.height();
    auto random = [&](int bound) {
        // A picture two pixels wide or less gives a bound of 0 or below in the noise loop; 0 is
        // returned then without calling draw.
        return bound > 0 ? static_cast<int>(draw(static_cast<std::uint64_t>(bound))) : 0;
    };

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A QRect made from two points includes both, so a border of one pixel stays white.
    painter.fillRect(QRect(QPoint(1, 1), QPoint(width - 2, height - 2)),
                     QApplication::palette().color(QPalette::ToolTipBase));

    QFont font(QStringLiteral("Arial Black"));
    font.setPointSize(18);
    int x = 1 + random(10);
    for (const QChar ch : code) {
        font.setItalic(random(2) == 1);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, random(4) * 64));
        const int y = random(8) - 1;
        const QFontMetrics metrics(font);
        // drawText takes the baseline, so the ascent is added to make y, from -1 to 6, the top of
        // the character.
        painter.drawText(QPoint(x, y + metrics.ascent()), QString(ch));
        // Moves on by the character's own width and 0 to 9 pixels, so gaps vary but the characters
        // do not run back over each other.
        x += metrics.horizontalAdvance(ch) + random(10);
    }

    // Drawn after the characters, so the strokes lie over them. Each goes at most 4 pixels left
    // and up from its start.
    for (int i = 0; i < 51; ++i) {
        const QPoint from(2 + random(width - 2), 2 + random(height - 2));
        painter.setPen(fromBgr(15780518u + static_cast<std::uint32_t>(random(100))));
        painter.drawLine(from, from - QPoint(random(5), random(5)));
    }

    // One colour for the four edge lines, each channel being 0, 64, 128 or 192. They come last so
    // that the noise does not cover them.
    painter.setPen(QColor(random(4) * 64, random(4) * 64, random(4) * 64));
    painter.drawLine(0, 0, width, 0);
    painter.drawLine(width - 1, 0, width, 65);
    painter.drawLine(0, 0, 0, height);
    painter.drawLine(0, height - 1, 240, height);
    return image;
}
