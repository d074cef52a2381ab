#pragma once

#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

// GBK is the code page of the wire, the files and the fixed-width records;
// everything inside the program is UTF-8. These are the only conversions.
class GbkText {
public:
    // Bytes that are not valid GBK become U+FFFD; the rest of the text is kept.
    static std::string toUtf8(std::string_view gbk);
    // Characters GBK cannot hold become '?'.
    static std::string fromUtf8(std::string_view utf8);

    static QString toQString(std::string_view gbk);
    static QByteArray fromQString(const QString& text);

    // True when every byte is 7-bit: such a text is the same in both encodings.
    static bool isAscii(std::string_view bytes);
};
