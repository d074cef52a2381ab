/*
 * Answers the position grids' popup menu by asking the main window afresh on each call and keeping
 * no state, so a library bound or released between two popups is seen at the next one.
 */
#include "PositionMenu.h"

#include "ConditionClient.h"
#include "ConditionServer.h"
#include "ITradeCard.h"
#include "OperatorRecord.h"
#include "TfrmMain.h"

// False covers both a missing library and an unbound one.
bool PositionMenu::ClientConditionLoaded() const {
    const ConditionClient* client = window_.ConditionClientLibrary();
    return client != nullptr && client->IsBound();
}

bool PositionMenu::ServerConditionBound() const {
    const ConditionServer* server = window_.ConditionServerLibrary();
    return server != nullptr && server->IsBound();
}

bool PositionMenu::ReverseButtonsEnabled() const {
    return window_.Operator().record().ReversePositionEnabled != 0;
}

bool PositionMenu::TradeCardBound() const {
    return window_.TradeCard().TradeCardBound();
}

void PositionMenu::AddToTradeCard(const QString& code) {
    window_.TradeCard().AddToTradeCard(code);
}
