/*
 * Loads a card into the entry widgets by field position; a card that is too short yields empty
 * strings, not an index error. Code and exchange go in first because the item list, hedge box and
 * trading codes follow from the exchange. The two queries come last, since the second reads back
 * the side, open/close choice and price just set.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "ControlTag.h"
#include "ExchangeRules.h"
#include "IOrderPanelHost.h"
#include "OrderPanel.h"

void OrderPanel::FillFromCard(const QStringList& card) {
    const QString code = card.value(0).trimmed();
    const QString exchange = card.value(1).trimmed();
    cbbEntrustCode->setEditText(code);
    ControlTag::setHint(cbbEntrustCode, exchange);
    SetKpItems(exchange);
    if (ExchangeRules::HedgeInTradingCode(exchange))
        chkHedge->setChecked(false);
    GetTradingCode(exchange, QString());
    // The step is kept in thousandths, as the contract answer keeps it; the small
    // addition keeps 0.7 x 1000 from truncating to 699.
    ControlTag::setTag(edtEntrustPrice,
                       static_cast<int>(card.value(2).trimmed().toDouble() * 1000 + 1e-6));
    const QString side = card.value(3).trimmed();
    if (side == QLatin1String("1"))
        SelectSide(0);
    else if (side == QLatin1String("2"))
        SelectSide(1);
    const QString kp = card.value(4).trimmed();
    // The place in this list is the box index: "4" gives 2 and so needs a third item, while "6"
    // gives -1 and leaves the choice alone.
    const int kpIndex = QStringList{"1", "2", "4"}.indexOf(kp);
    if (kpIndex >= 0 && kpIndex < cbbEntrustKP->count())
        SetKp(kpIndex);
    // Stored even when no box item matched, because the maximum-lots query below sends this hint.
    if (!kp.isEmpty())
        ControlTag::setHint(cbbEntrustKP, kp);
    if (!ExchangeRules::ClosesCarryHedge(exchange) && !kp.isEmpty() && kp != QLatin1String("1"))
        chkHedge->setChecked(false);
    edtEntrustPrice->setText(card.value(6).trimmed());
    const QString lots = card.value(5).trimmed();
    edtEntrustAmount->setText(lots == QLatin1String("0") ? QString() : lots);
    host_.checks.QueryContractInfo(code);
    host_.checks.QueryEnableAmount(code, ControlTag::hint(cbbEntrustBS),
                                   ControlTag::hint(cbbEntrustKP),
                                   edtEntrustPrice->text().trimmed(), QStringLiteral("0"));
}
