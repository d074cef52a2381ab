/*
 * Turns the site's field list into a TSiteAnswer by position. Field 0 is split again at ';' into
 * the trade and push servers, the rest become settings. A short answer is accepted: a position
 * past the end reads as empty text, so the field count decides where absent differs from empty.
 */
#include "TSiteAnswer.h"

namespace {

QString field(const QStringList& list, int index) {
    return index < list.size() ? list.at(index) : QString();
}

// Text that is no integer, empty text included, gives 0: " 8001 " reads as 8001, "80a" as 0.
int numberOrZero(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

TSiteAnswer TSiteAnswer::fromFields(const QStringList& fields) {
    TSiteAnswer a;
    const int n = static_cast<int>(fields.size());
    a.fieldCount = n;
    const QStringList servers = field(fields, 0).split(QLatin1Char(';'));
    a.tradeSiteName = field(servers, 0);
    a.tradeAddress = field(servers, 1).trimmed();
    a.tradePort = numberOrZero(field(servers, 2));
    a.tradeSafeLevel = field(servers, 4);
    a.tradeCommPwd = field(servers, 5);
    a.tradeCertFile = field(servers, 6);
    a.tradeCertPwd = field(servers, 7);
    // The push server repeats the trade server's layout ten parts further on.
    a.pushSiteName = field(servers, 10);
    a.pushAddress = field(servers, 11).trimmed();
    a.pushPort = numberOrZero(field(servers, 12));
    a.pushSafeLevel = field(servers, 14);
    a.pushCommPwd = field(servers, 15);
    a.pushCertFile = field(servers, 16);
    a.pushCertPwd = field(servers, 17);

    const QLatin1String one("1");
    a.siteStation = field(fields, 2);
    a.serverVersion = field(fields, 11);
    a.updateMode = a.serverVersion.section(QLatin1Char(';'), 0, 0);
    a.bookingEnabled = field(fields, 13) == one;
    a.historyQueryEnabled = field(fields, 14) == one;
    // This switch is on when the field is absent: 16 fields give true, 17 need a "1" in the last.
    a.reverseButtonsEnabled = n <= 16 || field(fields, 16) == one;
    a.unifiedAuthEnabled = n > 17 && field(fields, 17) == one;
    a.riskRatioInverted = n > 19 && field(fields, 19) == one;
    a.componentVersions = n >= 21 ? field(fields, 20) : QString();
    // Both notices are set together, so an answer of 22 fields leaves even field 21 unset.
    if (n > 22) {
        a.riskNoticeS = field(fields, 21);
        a.riskNoticeT = field(fields, 22);
    }
    if (n > 23)
        a.agentClientSetup = field(fields, 23) == one;
    a.lastOperatorFlag = n >= 25 && field(fields, 24) == one;

    a.cfmmcUrl = field(fields, 3);
    a.cfmmcAutoLogin = field(fields, 4);
    a.monthBillQueryType = field(fields, 5);
    a.commField = field(fields, 6);
    a.moveHint = field(fields, 7);
    a.downloadType = field(fields, 8);
    a.downloadAddress = field(fields, 9);
    a.useConfirmCode = field(fields, 10);
    a.confirmCodeType = field(fields, 12);
    return a;
}
