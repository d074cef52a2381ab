#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The servers and settings a login site answers with, read from its
// '#'-separated fields. Values the answer leaves alone are empty optionals.
struct TSiteAnswer {
    int fieldCount = 0;

    QString tradeSiteName;
    QString tradeAddress;
    int tradePort = 0;
    QString tradeSafeLevel;
    QString tradeCommPwd;
    QString tradeCertFile;
    QString tradeCertPwd;

    QString pushSiteName;
    QString pushAddress;
    int pushPort = 0;
    QString pushSafeLevel;
    QString pushCommPwd;
    QString pushCertFile;
    QString pushCertPwd;

    QString siteStation;   // field 2
    QString serverVersion; // field 11
    QString updateMode;    // its first ';' part

    bool bookingEnabled = false;
    bool historyQueryEnabled = false;
    bool reverseButtonsEnabled = false;
    bool unifiedAuthEnabled = false;
    bool riskRatioInverted = false;
    QString componentVersions;
    std::optional<QString> riskNoticeS;
    std::optional<QString> riskNoticeT;
    std::optional<bool> agentClientSetup;
    bool lastOperatorFlag = false;

    // For Client.ini.
    QString cfmmcUrl;
    QString cfmmcAutoLogin;
    QString monthBillQueryType;
    QString commField;
    QString moveHint;
    QString downloadType;
    QString downloadAddress;
    QString useConfirmCode;
    QString confirmCodeType;

    static TSiteAnswer fromFields(const QStringList& fields);
};
