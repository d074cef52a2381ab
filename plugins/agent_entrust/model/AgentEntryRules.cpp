/*
 * Holds the rules for reading and checking what is typed into an order: numbers, price steps and
 * limits, lot sizes, shares of group members, and lookups in the host's comma-separated lines. The
 * functions keep no state between calls. Input that cannot be used gives an empty optional, an
 * empty line, -1 or a harmless default such as a lot unit of 1, so callers must check for the form
 * that applies.
 */
#include "AgentEntryRules.h"

#include <cmath>

#include <QRegularExpression>

#include "AgentModel.h"
#include "FixedText.h"
#include "TBusinessToolKit.h"

namespace AgentEntryRules {

// Accepts "5.", ".5" and "+3"; rejects "1e5", "1,000" and an empty text.
std::optional<double> ReadNumber(const QString& text) {
    // Digits with at most one point and an optional sign: no exponent, no spaces inside.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // A very long run of digits passes the pattern but overflows a double.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> ReadWhole(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const long long value = trimmed.toLongLong(&ok);
    // The pattern sets no length limit, so a number too big for long long fails here.
    if (!ok)
        return std::nullopt;
    return value;
}

// A step of 0.2 gives 200. One below half a thousandth gives 0, which OnStepGrid takes as no grid.
int StepThousandths(double step) {
    bool ok = false;
    const int value = QString::asprintf("%10.0f", step * 1000).trimmed().toInt(&ok);
    return ok ? value : 1;
}

double OnStepGrid(double price, int stepThousandths) {
    if (stepThousandths <= 0)
        return price;
    const double step = stepThousandths / 1000.0;
    bool ok = false;
    // Rounds to the nearest step, not down: 3501.25 at 200 thousandths is 17506.25 steps, so 17506
    // and a price of 3501.2.
    long long n = QString::asprintf("%.0f", price / step).toLongLong(&ok);
    if (!ok)
        n = 1;
    return static_cast<double>(n) * step;
}

// A price or limit of about zero counts as not set. The limits themselves are allowed: with 3400
// and 3600, 3600 is inside and 3600.2 outside.
bool OutsideLimits(double price, double downLimit, double upLimit) {
    if (price <= 0.00001)
        return false;
    if (downLimit > 0.00001 && price < downLimit)
        return true;
    return upLimit > 0.00001 && price > upLimit;
}

QString ContractLine(const QStringList& contracts, const QString& code) {
    const QString key = QLatin1Char(',') + code.trimmed().toUpper() + QLatin1Char(',');
    // An empty code makes the key ",,", which would match any line with an empty field.
    if (key.size() <= 2)
        return QString();
    for (const QString& line : contracts) {
        if (line.toUpper().contains(key))
            return line;
    }
    return QString();
}

int LotUnit(const QStringList& contracts, const QString& code, const QString& openClose) {
    const QStringList fields = ContractLine(contracts, code).split(QLatin1Char(','));
    // The unit is in field 5, counted from zero, for "1" and in field 8 for any other value.
    const int at = openClose == QLatin1String("1") ? 5 : 8;
    if (fields.size() <= at)
        return 1;
    bool ok = false;
    const int unit = fields[at].trimmed().toInt(&ok);
    return ok && unit > 0 ? unit : 1;
}

long long AvailableLots(long long enableAmount, int unit) {
    if (unit <= 0)
        unit = 1;
    // 17 available lots at a unit of 5 give 15.
    return enableAmount - enableAmount % unit;
}

std::optional<long long> MemberShare(int orderType, long long lots, long long value,
                                     long long sum) {
    if (orderType == 1)
        return lots * value;
    // Multiplying first keeps the fraction until the end: 10 lots at value 1 of sum 3 give 3,
    // where 1 / 3 first would give 0. Three such members get 9 lots, so shares may total less than
    // the order.
    if (orderType == 2 && sum != 0)
        return lots * value / sum;
    return std::nullopt;
}

std::optional<std::string> AccountGroup(const AgentModel& model, std::size_t room) {
    std::string group;
    for (const AgentRecord* client : model.Entries(AgentRecordKind::Client)) {
        if (client->verified == 0)
            group += FixedText::read(client->account) + "|";
    }
    // The closing "|" of each account counts towards the room. A list that is too long is refused
    // whole, not cut; an empty one is a valid result.
    if (group.size() > room)
        return std::nullopt;
    return group;
}

int FindPriceLink(const QStringList& lines, const QString& code) {
    const auto find = [&](const QString& key) {
        for (int i = 0; i < lines.size(); ++i) {
            if (!key.isEmpty() && lines[i].section(QLatin1Char(','), 0, 0) == key)
                return i;
        }
        return -1;
    };
    // All lines are searched for the contract before any is tried for its product, so a contract's
    // own line wins wherever it stands.
    const int exact = find(code);
    if (exact >= 0)
        return exact;
    return find(QString::fromStdString(TBusinessToolKit::GetProductCode(code.toStdString())));
}

// Fields count from zero; a missing or unreadable one gives 0, just like a real 0.
double PriceLinkField(const QString& line, int n) {
    return ReadNumber(line.section(QLatin1Char(','), n, n)).value_or(0);
}

} // namespace AgentEntryRules
