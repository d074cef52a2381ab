#pragma once

#include <QString>

class KeptSecret;

// The silent certificate check the transfer page runs before each transfer, with
// the key password kept at start-up.
class TRCDoneForCA {
public:
    // `accountFolder`: program folder followed by the fund account, where MyTrade.ini
    // keeps the chosen certificate type.
    // The key password stays where it is kept and is only read for the check.
    TRCDoneForCA(QString fundAccount, QString clientName, const KeptSecret& keyPassword,
                 QString accountFolder);

    // True only when the library accepts the certificate: a refusal, an undecided
    // result and a library that cannot be bound all fail.
    bool VerifyCertificate() const;

private:
    QString fundAccount_;
    QString clientName_;
    const KeptSecret& keyPassword_;
    QString accountFolder_;
};
