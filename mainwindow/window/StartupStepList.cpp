/*
 * Holds the fixed order of the start-up steps as text and hands them out one at a time, 105 first.
 */
#include "StartupStepList.h"

#include "ServerFunctions.h"

const QStringList& StartupStepList::InitialSteps() {
    static const QStringList steps = [] {
        const int order[] = {UnifiedAuthCheck,
                             VersionCheck,
                             AccountSetUp,
                             ShowWindow,
                             ServerFunction::GetMarginSettings,
                             ServerFunction::GetExchangeTime,
                             ServerFunction::GetCfmmcKey,
                             ServerFunction::QueryTradeAccountInfo,
                             ServerFunction::ClientInfo,
                             ServerFunction::QueryReservedIdentity,
                             ServerFunction::QuerySystemMessages};
        QStringList texts;
        for (const int step : order)
            texts << QString::number(step);
        return texts;
    }();
    return steps;
}

int StartupStepList::TakeNext() {
    if (steps_.isEmpty())
        return -1;
    bool ok = false;
    // The entry is removed before it is parsed, so a bad one cannot block the list: " 105 " gives
    // 105, "abc" gives 0, and both are gone afterwards.
    const int step = steps_.takeFirst().trimmed().toInt(&ok);
    return ok ? step : 0;
}
