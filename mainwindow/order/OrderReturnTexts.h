#pragma once

#include <QString>

#include "PushRecords.h"

// The entrust hint line's texts of the order-status and fill returns.

// The text of an order-status return; empty for statuses without one.
QString EntrustBackText(const TEntrustBackData& record, const QString& time);
// The text of a fill return; `price` is already formatted by the price step.
QString TradeBackText(const TTradeBackData& record, const QString& time, const QString& price);
