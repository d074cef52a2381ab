#pragma once

class QComboBox;
class QString;

// The open/close box's items beyond open ("1") and close ("2"), as the entrust plug-ins
// show them: close today (the item starting "4") where the exchange keeps today's
// positions apart (ExchangeRules::KeepsTodayApart), and there close today then close (the
// item starting "6") when the account allows it. Elsewhere neither is offered, and a
// choice of either goes back to open.
void ShowCloseTodayItems(QComboBox& box, bool todayApart, bool closeTodayThenClose,
                         const QString& closeTodayItem, const QString& bothItem);
