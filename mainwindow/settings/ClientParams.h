#pragma once

#include <array>

#include <QString>

class IniFile;
class OperatorRecord;

// The main window's options of Client.ini in the program folder.
class ClientParams {
public:
    QString moveHint;                     // [Param] MoveHint
    bool cfmmcAutoLogin = false;          // [CFMMC] AutoLogin
    int monthBillQueryType = 2;           // 2 when [MonthBill] QueryType is 1, else 0
    std::array<bool, 4> commFiledFlags{}; // [Param] CommFiled, descrambled
    QString bankNotice; // [Param] 转帐提示信息, '^' as line breaks; empty: keep the memo
    bool newVersionTip = false;      // the version-features page is due
    bool priceHeightNoLimit = false; // [Common] PriceHeightNoLimit = "1"

    // Reads the options; when the stored LastTipVer is older than `ownVersion`
    // it sets the tip and stores `ownVersion`.
    static ClientParams load(IniFile& clientIni, const QString& ownVersion);

    // The record's share: MoveHint, CFMMC AutoLogin, monthly bill query type.
    void applyTo(OperatorRecord& operatorRecord) const;

    // The fourth '.'-separated number of a version text; 0 when it is missing
    // or not a number.
    static int buildNumber(const QString& version);

    static constexpr const char* kDefaultLastTipVer = "6.1.3.230";
};
