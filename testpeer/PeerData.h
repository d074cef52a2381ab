#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QString>

// Reads a peer data file: one record a line, fields separated by '|', blank lines and
// lines starting with '#' skipped. False when the file cannot be read or `onRecord`
// refuses a record.
bool ReadPeerRecords(const QString& fileName,
                     const std::function<bool(const std::vector<std::string>&)>& onRecord);

// A request field's text; empty when the request does not carry it.
std::string PeerField(const std::map<std::string, std::string>& fields, const char* name);

// The simulated broker's book, read from a small data file (testpeer/data/broker.txt).
struct PeerAccount {
    std::string fundAccount;
    std::string password;
    std::string fundPassword;
    std::string clientNumber;
    std::string clientName;
    std::string branchNo;
    std::string clientId;
    std::string rights;
    std::string billUnconfirmed;
    std::string riskInfo;
    std::string identityText;
};

struct PeerTradingCode {
    std::string fundAccount;
    std::string exchange;
    std::string seatNo;
    std::string futuresAccount;
    std::string rights;
    std::string restricts;
    std::string mainFlag;
};

struct PeerContract {
    std::string exchange;
    std::string code;
    std::string name;
    std::string lotsPerHand;
    std::string priceStep;
    std::string holdUnit;
    std::string volumeLimit;
    std::string openMarginRatio;
    std::string dropUnit;
    std::string upperLimit;
    std::string lowerLimit;
};

struct PeerClock {
    std::string exchange;
    std::int64_t offsetMs = 0;
    std::int64_t diffTime = 0;
};

// An agent: the combination the server keeps for it, the client accounts it may order
// for (with the trading password its list stores for each, which may be stale), its
// groups and their members.
struct PeerAgentClient {
    std::string account;
    std::string storedPassword;
};

struct PeerAgentGroup {
    int groupNo = 0;
    std::string name;
    int baseType = 1; // 1 by base, 2 by total
};

struct PeerAgentMember {
    int groupNo = 0;
    std::string account;
    int ratio = 1; // the multiple (by base) or minimum lots (by total)
    int orderNo = 1;
};

struct PeerAgent {
    std::string fundAccount;
    std::string combineNo;
    std::string combineName;
    std::vector<PeerAgentClient> clients;
    std::vector<PeerAgentGroup> groups;
    std::vector<PeerAgentMember> members;
};

struct PeerData {
    std::string initDate;
    std::string lastDate;
    std::vector<PeerAccount> accounts;
    std::vector<PeerTradingCode> tradingCodes;
    std::vector<PeerContract> contracts;
    std::vector<PeerClock> clocks;
    std::vector<PeerAgent> agents;
    std::string cfmmcCompanyId;
    std::string cfmmcKey;
    std::string cfmmcKeyId;
    std::string notice;
    std::string lastLogin;

    // Nothing when the file cannot be read or a line is malformed.
    static std::optional<PeerData> Load(const QString& fileName);
    // The data file of the repository.
    static QString DefaultFile();

    const PeerAccount* FindAccount(const std::string& fundAccount) const;
    PeerAccount* FindAccount(const std::string& fundAccount);
    const PeerAccount* FindClientNumber(const std::string& clientNumber) const;
    PeerAgent* FindAgent(const std::string& fundAccount);
};
