#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

class AgentModel;

// The order entry's arithmetic, apart from its widgets: strict number reading, the
// price grid, the limits, lot units, the members' shares and the left-out accounts.
namespace AgentEntryRules {

// The whole trimmed text as a finite number; nothing for "", "1e", "abc", "nan".
std::optional<double> ReadNumber(const QString& text);
// The whole trimmed text as a whole number (optional sign, digits only).
std::optional<long long> ReadWhole(const QString& text);

// The price step in thousandths of a price unit; 1 when the step does not give one.
int StepThousandths(double step);
// The price on the step grid (nearest whole number of steps); unchanged for a step of 0.
double OnStepGrid(double price, int stepThousandths);

// A price outside the day's limits. A limit of 0 is unknown and never caps; a price of
// 0 is a market price and never tested.
bool OutsideLimits(double price, double downLimit, double upLimit);

// The contract's line of the host's contract list; empty when none.
QString ContractLine(const QStringList& contracts, const QString& code);
// The opening (open/close "1") or closing lot unit of the contract; a missing, unreadable
// or zero unit counts as 1.
int LotUnit(const QStringList& contracts, const QString& code, const QString& openClose);
// The available lots rounded down to a whole multiple of the unit.
long long AvailableLots(long long enableAmount, int unit);

// A member's lots of an order: by base (1) lots × value, by total (2) lots × value ÷ sum;
// nothing for any other order type or a sum of 0.
std::optional<long long> MemberShare(int orderType, long long lots, long long value, long long sum);

// The accounts of the unverified clients, each followed by "|", in list order; nothing
// when they do not fit into `room` bytes (cutting would order for unverified clients).
std::optional<std::string> AccountGroup(const AgentModel& model, std::size_t room);

// The first price-link line whose key equals the code, else the first whose key is the
// code's variety; -1 when none.
int FindPriceLink(const QStringList& lines, const QString& code);
// Field n of a comma-separated price-link line as a number, 0 when it does not read.
double PriceLinkField(const QString& line, int n);

} // namespace AgentEntryRules
