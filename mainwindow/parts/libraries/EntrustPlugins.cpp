/*
 * Owns the plug-in host and the settings block the plug-ins read, and passes commands and quotes
 * to the host. FillInitParam() has to run before StartUnionAccess(), because it clears the whole
 * block, including the pointer the latter sets. Before SetHost() and after DropHost() the queries
 * answer false and the sends do nothing.
 */
#include "EntrustPlugins.h"

#include <cstddef>
#include <cstring>

#include <QByteArray>

#include "AccountSession.h"
#include "ClientParams.h"
#include "FixedText.h"
#include "GbkText.h"
#include "IniFile.h"
#include "OperatorRecord.h"
#include "PluginHost.h"
#include "PluginHostCodes.h"
#include "PluginInterface.h"

// Constructor and destructor are defined here because unique_ptr needs the complete PluginHost to
// delete it, and the header only declares that class.
EntrustPlugins::EntrustPlugins() = default;

EntrustPlugins::~EntrustPlugins() = default;

void EntrustPlugins::FillInitParam(const AccountSession& session, const QString& ownVersion) {
    std::memset(&initParam_, 0, sizeof initParam_);
    FixedText::write(initParam_.branch_no, session.OperatorText(OperatorField::BranchNo));
    initParam_.MonthBillQueryType = session.Operator().record().MonthBillQueryType;
    FixedText::write(initParam_.check_field, session.CheckValue());
    IniFile clientIni(session.ClientIniPath());
    const ClientParams params = ClientParams::load(clientIni, ownVersion);
    // The count comes from the loaded parameters, so the block's array must have at least as many
    // entries.
    for (std::size_t i = 0; i < params.commFiledFlags.size(); ++i)
        initParam_.CommFiledFlags[i] = params.commFiledFlags[i] ? 1 : 0;
    initParam_.BillDate = session.Operator().number(offsetof(TROperator, last_date));
    initParam_.InitDate = session.Operator().number(offsetof(TROperator, init_date));
}

bool EntrustPlugins::StartUnionAccess(const QStringList& types, QWidget* window) {
    // The block stores only an address, so the list is copied into a member first; the address of
    // the caller's list could go stale while the library still reads it.
    unionAuthTypes_ = types;
    initParam_.UnionAuthTypes = &unionAuthTypes_;
    // The library posts the next step itself (host service -2019) or ends the program.
    return host_ && host_->LoadPluginModule(QLatin1String(kUnionAccessFile),
                                            QLatin1String(kModuleUnionAccessLogin), window);
}

void EntrustPlugins::SetHost(std::unique_ptr<PluginHost> host) {
    host_ = std::move(host);
}

void EntrustPlugins::DropHost() {
    host_.reset();
}

bool EntrustPlugins::IsPluginLoaded(const QString& fileName) const {
    return host_ && host_->IsPluginLoaded(fileName);
}

bool EntrustPlugins::GeneralEntrustLoaded() const {
    return IsPluginLoaded(QLatin1String(kGeneralEntrustFile));
}

bool EntrustPlugins::HasModule() const {
    return host_ && host_->HasModule();
}

void EntrustPlugins::SendPluginText(int command, const QString& text) {
    if (!host_)
        return;
    // The size passed on counts bytes, not characters: two Chinese characters in GBK make 4. The
    // buffer lives only until this call returns.
    QByteArray bytes = GbkText::fromQString(text);
    host_->SendCommand(bytes.data(), bytes.size(), command, 0);
}

void EntrustPlugins::SendQuoteText(const QString& text) {
    SendPluginText(PluginCommand::FillQuote, text);
}

void EntrustPlugins::SendCommand(int command) {
    if (host_)
        host_->SendCommand(nullptr, 0, command, 0);
}

void EntrustPlugins::ForwardCombinationQuote(const TArbitHqData& record) {
    // The record goes over as raw bytes, so the plug-in must share the layout of TArbitHqData.
    if (agentMode_.load() && host_)
        host_->ForwardLevelPrice(&record, sizeof record);
}

void EntrustPlugins::Resize() {
    if (host_)
        host_->FormResize();
}
