#pragma once

#include <cstdint>
#include <functional>

#include <QImage>
#include <QString>

// The four-character verification code of the login dialog and its picture.
class VerificationCode {
public:
    using Draw = std::function<std::uint64_t(std::uint64_t bound)>;

    static QString alphabet(int codeType);
    // Four characters, each drawn from the whole alphabet.
    static QString drawCode(int codeType, const Draw& draw);
    // Trimmed input and code compared without case.
    static bool matches(const QString& typed, const QString& code);
    // The code drawn with noise lines and a border, `size` pixels.
    static QImage picture(const QString& code, QSize size, const Draw& draw);
};
