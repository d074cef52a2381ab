/*
 * Runs the certificate check without a dialog: it binds the library for this one call, reads the
 * chosen type from the account's ini file and compares the result with 1.
 */
#include "TRCDoneForCA.h"

#include <QDir>

#include "CertificateLibrary.h"
#include "IniFile.h"
#include "KeptSecret.h"

// The password is held by reference, so the KeptSecret must outlive this object.
TRCDoneForCA::TRCDoneForCA(QString fundAccount, QString clientName, const KeptSecret& keyPassword,
                           QString accountFolder)
    : fundAccount_(std::move(fundAccount)), clientName_(std::move(clientName)),
      keyPassword_(keyPassword), accountFolder_(std::move(accountFolder)) {}

bool TRCDoneForCA::VerifyCertificate() const {
    CertificateLibrary library;
    if (library.open(0, nullptr) != CertificateLibrary::OpenResult::Ok) {
        return false;
    }
    const IniFile tradeIni(QDir(accountFolder_).filePath(QStringLiteral("MyTrade.ini")));
    // Type 0 is used when no index can be read.
    const int type = tradeIni.readInteger(QStringLiteral("Param"), QStringLiteral("EKEYIndex"), 0);
    return keyPassword_.use([&](const QString& password) {
        return library.check(type, fundAccount_, clientName_, password).result == 1;
    });
}
