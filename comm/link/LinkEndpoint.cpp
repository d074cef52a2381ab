#include "LinkEndpoint.h"

#include "ICommHost.h"

LinkEndpoint LinkEndpoint::TradeOf(const ICommHost& host) {
    return {host.OperatorText(OperatorField::TradeServer),
            host.TradePort(),
            host.OperatorText(OperatorField::FundAccount),
            host.OperatorText(OperatorField::TradeSafeLevel),
            host.OperatorText(OperatorField::TradeCommPwd),
            host.OperatorText(OperatorField::TradeCertFile),
            host.OperatorText(OperatorField::TradeCertPwd)};
}

LinkEndpoint LinkEndpoint::PushOf(const ICommHost& host) {
    return {host.OperatorText(OperatorField::PushServer),
            host.PushPort(),
            host.OperatorText(OperatorField::FundAccount),
            host.OperatorText(OperatorField::PushSafeLevel),
            host.OperatorText(OperatorField::PushCommPwd),
            host.OperatorText(OperatorField::PushCertFile),
            host.OperatorText(OperatorField::PushCertPwd)};
}
