#pragma once

#include <cstdint>

#include <QString>

#include "FixedText.h"

// One bank of the booking window. The number compares as an integer (-1 when the
// text is no number) and shows as received, so a leading zero still reaches the
// request; account and name are fixed-width texts.
struct BookingBank {
    std::int32_t bankNo = -1;
    QString numberText;
    char bankAccount[64] = {};
    char bankName[48] = {};

    static BookingBank from(const QString& number, const QString& account, const QString& name) {
        BookingBank bank;
        bool ok = false;
        const int value = number.trimmed().toInt(&ok);
        bank.bankNo = ok ? value : -1;
        bank.numberText = number.trimmed();
        FixedText::write(bank.bankAccount, account.toStdString());
        FixedText::write(bank.bankName, name.toStdString());
        return bank;
    }
    QString account() const { return QString::fromStdString(FixedText::read(bankAccount)); }
    QString name() const { return QString::fromStdString(FixedText::read(bankName)); }
    // The bank box entry: number, one blank, name.
    QString entry() const { return numberText + QLatin1Char(' ') + name(); }
};
