#include "EntrustPlugins.h"

#include <QByteArray>

#include "GbkText.h"
#include "PluginHost.h"
#include "PluginHostCodes.h"

EntrustPlugins::EntrustPlugins() = default;

EntrustPlugins::~EntrustPlugins() = default;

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
    if (agentMode_.load() && host_)
        host_->ForwardLevelPrice(&record, sizeof record);
}

void EntrustPlugins::Resize() {
    if (host_)
        host_->FormResize();
}
