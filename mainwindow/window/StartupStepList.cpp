#include "StartupStepList.h"

const QStringList& StartupStepList::InitialSteps() {
    static const QStringList steps{
        QStringLiteral("105"),  QStringLiteral("104"),  QStringLiteral("100"),
        QStringLiteral("103"),  QStringLiteral("1510"), QStringLiteral("1528"),
        QStringLiteral("1532"), QStringLiteral("1500"), QStringLiteral("1060"),
        QStringLiteral("1535"), QStringLiteral("1016")};
    return steps;
}

int StartupStepList::TakeNext() {
    if (steps_.isEmpty())
        return -1;
    bool ok = false;
    const int step = steps_.takeFirst().trimmed().toInt(&ok);
    return ok ? step : 0;
}
