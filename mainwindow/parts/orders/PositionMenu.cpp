/*
 * Answers the position popup menu's questions, and passes its add command on, by asking the
 * libraries, the operator record and the trade card at each call, so no answer is cached here.
 */
#include "PositionMenu.h"

#include "AccountSession.h"
#include "ITradeCard.h"
#include "ITradePageLibraries.h"
#include "OperatorRecord.h"

bool PositionMenu::ClientConditionLoaded() const {
    return libraries_.ClientConditionBound();
}

bool PositionMenu::ServerConditionBound() const {
    return libraries_.ServerConditionBound();
}

bool PositionMenu::ReverseButtonsEnabled() const {
    return session_.Operator().record().ReversePositionEnabled != 0;
}

bool PositionMenu::TradeCardBound() const {
    return card_.TradeCardBound();
}

void PositionMenu::AddToTradeCard(const QString& code) {
    card_.AddToTradeCard(code);
}
