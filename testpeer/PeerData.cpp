/*
 * Loads the simulated broker's book from a text file of '|' separated records and answers lookups
 * over it. ReadPeerRecords splits each line it keeps and hands the fields to a callback; the
 * callback in Load compares their number with the table of widths and then fills the list or
 * single value the record kind selects. Loading is all or nothing, because the first refused
 * record ends the read and Load returns nothing. The Find methods return pointers into the lists,
 * so a pointer lasts only until its list grows.
 */
#include "PeerData.h"

#include <utility>

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

// Fields of each record kind, the kind included.
constexpr std::pair<const char*, int> kRecordWidths[] = {
    {"trading_date", 3}, {"account", 12},     {"code", 8},        {"contract", 12},
    {"clock", 4},        {"cfmmc", 4},        {"notice", 2},      {"last_login", 2},
    {"agent", 4},        {"agent_client", 4}, {"agent_group", 5}, {"agent_member", 6},
};

// Text that is not a whole number becomes 0 instead of refusing the record.
int PeerDataWhole(const std::string& text) {
    return QString::fromStdString(text).toInt();
}

// An unknown kind gives -1, which no field count can equal, so the width check in Load refuses it
// as well.
int PeerDataWidthOf(const QString& kind) {
    for (const auto& [name, width] : kRecordWidths) {
        if (kind == QLatin1String(name)) {
            return width;
        }
    }
    return -1;
}

} // namespace

std::string PeerField(const std::map<std::string, std::string>& fields, const char* name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

QString PeerData::DefaultFile() {
    return QStringLiteral(VELONTRA_PEER_DATA "/broker.txt");
}

bool ReadPeerRecords(const QString& fileName,
                     const std::function<bool(const std::vector<std::string>&)>& onRecord) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // A '#' marks a comment only in the first column; after leading blanks the line is read as
        // a record.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        std::vector<std::string> fields;
        // Empty parts are kept, so "notice|" still has two fields, and blanks around a field stay
        // part of it.
        for (const QString& part : line.split(QLatin1Char('|'))) {
            fields.push_back(part.toStdString());
        }
        if (!onRecord(fields)) {
            return false;
        }
    }
    return true;
}

std::optional<PeerData> PeerData::Load(const QString& fileName) {
    PeerData data;
    const bool read = ReadPeerRecords(fileName, [&](const std::vector<std::string>& f) {
        const QString kind = QString::fromStdString(f[0]);
        // This check must come first: it makes every index used below valid. A "code" record, for
        // example, needs the kind and seven values, f[0] to f[7].
        if (PeerDataWidthOf(kind) != static_cast<int>(f.size())) {
            return false;
        }
        if (kind == QLatin1String("trading_date")) {
            // Kinds that fill single values may occur again; the later record replaces the earlier
            // one.
            data.initDate = f[1];
            data.lastDate = f[2];
        } else if (kind == QLatin1String("account")) {
            data.accounts.push_back(
                {f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]});
        } else if (kind == QLatin1String("code")) {
            data.tradingCodes.push_back({f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
        } else if (kind == QLatin1String("contract")) {
            data.contracts.push_back(
                {f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]});
        } else if (kind == QLatin1String("clock")) {
            data.clocks.push_back({f[1], QString::fromStdString(f[2]).toLongLong(),
                                   QString::fromStdString(f[3]).toLongLong()});
        } else if (kind == QLatin1String("cfmmc")) {
            data.cfmmcCompanyId = f[1];
            data.cfmmcKey = f[2];
            data.cfmmcKeyId = f[3];
        } else if (kind == QLatin1String("notice")) {
            data.notice = f[1];
        } else if (kind == QLatin1String("last_login")) {
            data.lastLogin = f[1];
        } else if (kind == QLatin1String("agent")) {
            // Only kinds that belong to an agent are left after this branch. They look up their
            // agent in the next condition, and the pointer stays good because they grow that
            // agent's own lists and not the list of agents.
            data.agents.push_back({f[1], f[2], f[3], {}, {}, {}});
        } else if (PeerAgent* agent = data.FindAgent(f[1]); !agent) {
            return false; // an agent's lines follow its own
        } else if (kind == QLatin1String("agent_client")) {
            agent->clients.push_back({f[2], f[3]});
        } else if (kind == QLatin1String("agent_group")) {
            agent->groups.push_back({PeerDataWhole(f[2]), f[3], PeerDataWhole(f[4])});
        } else if (kind == QLatin1String("agent_member")) {
            agent->members.push_back(
                {PeerDataWhole(f[2]), f[3], PeerDataWhole(f[4]), PeerDataWhole(f[5])});
        }
        return true;
    });
    if (!read) {
        return std::nullopt;
    }
    return data;
}

const PeerAccount* PeerData::FindAccount(const std::string& fundAccount) const {
    for (const PeerAccount& account : accounts) {
        if (account.fundAccount == fundAccount) {
            return &account;
        }
    }
    return nullptr;
}

PeerAccount* PeerData::FindAccount(const std::string& fundAccount) {
    // as_const selects the const overload; without it this method would call itself. Casting the
    // const away again is allowed because this object is not const here.
    return const_cast<PeerAccount*>(std::as_const(*this).FindAccount(fundAccount));
}

const PeerAccount* PeerData::FindClientNumber(const std::string& clientNumber) const {
    for (const PeerAccount& account : accounts) {
        if (account.clientNumber == clientNumber) {
            return &account;
        }
    }
    return nullptr;
}

PeerAgent* PeerData::FindAgent(const std::string& fundAccount) {
    for (PeerAgent& agent : agents) {
        if (agent.fundAccount == fundAccount) {
            return &agent;
        }
    }
    return nullptr;
}
