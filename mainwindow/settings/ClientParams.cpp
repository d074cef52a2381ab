/*
 * Reads the main window's options from Client.ini into a plain value and hands three of them on to
 * the operator record. load does the file work, which includes writing back the program's version
 * once its tip has been raised; applyTo touches no file, so it can run at any later time.
 */
#include "ClientParams.h"

#include "IniFile.h"
#include "OperatorRecord.h"
#include "TToolKit.h"

namespace {
const QString kParam = QStringLiteral("Param");
}

int ClientParams::buildNumber(const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() < 4)
        return 0;
    bool ok = false;
    const int number = parts.at(3).trimmed().toInt(&ok);
    return ok ? number : 0;
}

ClientParams ClientParams::load(IniFile& clientIni, const QString& ownVersion) {
    ClientParams params;
    params.moveHint = clientIni.readString(kParam, QStringLiteral("MoveHint"));
    params.cfmmcAutoLogin =
        clientIni.readBool(QStringLiteral("CFMMC"), QStringLiteral("AutoLogin"), false);
    params.monthBillQueryType =
        clientIni.readInteger(QStringLiteral("MonthBill"), QStringLiteral("QueryType"), 1) == 1 ? 2
                                                                                                : 0;

    const QString scrambled = clientIni.readString(kParam, QStringLiteral("CommFiled"));
    const QString flags = QString::fromStdString(TToolKit::DecodeText(scrambled.toStdString()));
    // Positions past the end of a short text become false: "101" gives true, false, true, false.
    for (int i = 0; i < int(params.commFiledFlags.size()); ++i)
        params.commFiledFlags[i] = i < flags.size() && flags.at(i) == QLatin1Char('1');

    const QString notice = clientIni.readString(kParam, QStringLiteral("转帐提示信息")).trimmed();
    if (!notice.isEmpty())
        params.bankNotice = QString(notice).replace(QLatin1Char('^'), QLatin1Char('\n'));

    const QString lastTip = clientIni.readString(kParam, QStringLiteral("LastTipVer"),
                                                 QString::fromLatin1(kDefaultLastTipVer));
    if (buildNumber(lastTip) < buildNumber(ownVersion)) {
        params.newVersionTip = true;
        clientIni.writeString(kParam, QStringLiteral("LastTipVer"), ownVersion);
    }

    params.priceHeightNoLimit =
        clientIni.readString(QStringLiteral("Common"), QStringLiteral("PriceHeightNoLimit")) ==
        QLatin1String("1");
    return params;
}

void ClientParams::applyTo(OperatorRecord& operatorRecord) const {
    // setText keeps its own copy of the text, so these params may be destroyed afterwards.
    operatorRecord.setText(offsetof(TROperator, MoveHint), moveHint);
    TROperator& record = operatorRecord.record();
    record.CfmmcAutoLogin = cfmmcAutoLogin ? 1 : 0;
    record.MonthBillQueryType = monthBillQueryType;
}
