/*
 * Collects what one link's configuration needs, the port from the settings and the texts from the
 * session's operator record. The two methods differ in the server, port and security fields they
 * read but share the fund account. The values fill LinkEndpoint by position, so their order must
 * follow its members; swapped texts would still compile.
 */
#include "LinkEndpoint.h"

#include "LinkSide.h"

LinkEndpoint LinkEndpoint::TradeOf(const ISessionRecord& session, const ILinkSettings& settings) {
    return {session.OperatorText(OperatorField::TradeServer),
            settings.TradePort(),
            session.OperatorText(OperatorField::FundAccount),
            session.OperatorText(OperatorField::TradeSafeLevel),
            session.OperatorText(OperatorField::TradeCommPwd),
            session.OperatorText(OperatorField::TradeCertFile),
            session.OperatorText(OperatorField::TradeCertPwd)};
}

LinkEndpoint LinkEndpoint::PushOf(const ISessionRecord& session, const ILinkSettings& settings) {
    return {session.OperatorText(OperatorField::PushServer),
            settings.PushPort(),
            session.OperatorText(OperatorField::FundAccount),
            session.OperatorText(OperatorField::PushSafeLevel),
            session.OperatorText(OperatorField::PushCommPwd),
            session.OperatorText(OperatorField::PushCertFile),
            session.OperatorText(OperatorField::PushCertPwd)};
}
