// The agent window's side of the entrust page: answers, order entry fills and orders
// that the follow-ups send.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>

#include "AgentEntrustMonitor.h"
#include "AgentOrderEntry.h"
#include "AgentPositionOps.h"
#include "BizPacket.h"
#include "FixedText.h"
#include "IniFile.h"
#include "PluginHostCodes.h"
#include "ServerFunctions.h"
#include "TBusinessToolKit.h"
#include "TFrmMessageBox.h"
#include "TfrmCombinEntrust.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

std::string MonitorT(const std::string& text) {
    return TransText(text, '0');
}

// The side, open/close and hedge names are the dictionary's words, as in the main window's
// order lines.
std::string MonitorName(const std::string& word) {
    // Kind '2' looks the word up as a name, where MonitorT's '0' is used for message text; mixing
    // them up would change which translation is found.
    return TransText(word, '2');
}

// Binds only to a char array, so passing a plain pointer does not compile.
template <std::size_t N> std::string MonitorField(const char (&field)[N]) {
    return FixedText::readTrimmed(field);
}

} // namespace

bool TfrmCombinEntrust::FillEntrust() const {
    return records_.FillEntrust();
}

bool TfrmCombinEntrust::WithdrawOnlyPrice() const {
    return records_.WithdrawOnlyPrice();
}

// The choice takes effect in memory at once, but reaches the settings file only when that file
// already exists. Without one, no file is created and the choice lasts as long as settings_ does.
void TfrmCombinEntrust::SaveModiShowDetail(bool shown) {
    settings_.ModiShowDetail = shown;
    if (QFileInfo::exists(TradeSettingsFile()))
        IniFile(TradeSettingsFile())
            .writeInteger(QStringLiteral("CombineParam"), QStringLiteral("ModiShowDetail"),
                          shown ? 1 : 0);
}

// Refusals are handed on as well: neither this nor the next three handlers looks at the return
// code.
void TfrmCombinEntrust::OnCancel(TBizUnpacker& reader, int returnCode) {
    monitor_->OnCancel(reader, returnCode);
}

void TfrmCombinEntrust::OnBatchCancel(TBizUnpacker& reader, int returnCode) {
    monitor_->OnBatchCancel(reader, returnCode);
}

void TfrmCombinEntrust::OnReplaceOrder(TBizUnpacker& reader, int returnCode, int marker) {
    monitor_->OnReplaceOrder(reader, returnCode, marker);
}

void TfrmCombinEntrust::OnBatchReplace(TBizUnpacker& reader, int returnCode) {
    monitor_->OnBatchReplace(reader, returnCode);
}

// Fills the entry in a fixed order: order type, group, contract, price, lots, side, open/close.
// The price link stays off from the first step to the last, so an early return added in between
// would leave it off.
void TfrmCombinEntrust::FillOrderEntry(const AgentEntryFill& fill) {
    // The entrust's lots must stay: the price link would put its own in.
    const bool link = entry_->SetPriceLinkOn(false);
    // The order type and group controls come with the order entry; each is filled when
    // it is there.
    if (auto* type = findChild<QAbstractButton*>(fill.singleAccount ? QStringLiteral("rbPersonal")
                                                                    : QStringLiteral("rbGroup")))
        type->click();
    // The first item containing the text wins, and no match leaves the selection alone. An empty
    // text is contained in every item, so it selects the first one.
    if (auto* groups = findChild<QComboBox*>(QStringLiteral("cbbGroupList"))) {
        for (int i = 0; i < groups->count(); ++i) {
            if (groups->itemText(i).contains(fill.groupText)) {
                groups->setCurrentIndex(i);
                break;
            }
        }
    }
    cbbEntrustCode->setCurrentText(fill.contractCode);
    if (auto* price = findChild<QLineEdit*>(QStringLiteral("edtEntrustPrice")))
        price->clear();
    // The call is given no contract, so the new code must already be in the box and the old price
    // gone.
    entry_->ContractFilled();
    // The lots box may be a line edit or a spin box under the same name. For a spin box, text that
    // is no number becomes 0, then is held to the box's range.
    if (auto* lots = findChild<QLineEdit*>(QStringLiteral("edtEntrustAmount")))
        lots->setText(fill.lots);
    else if (auto* spin = findChild<QSpinBox*>(QStringLiteral("edtEntrustAmount")))
        spin->setValue(fill.lots.toInt());
    if (auto* bs = findChild<QComboBox*>(QStringLiteral("cbbEntrustBS"))) {
        bs->setCurrentIndex(fill.buy ? 0 : 1);
        // setCurrentIndex signals nothing when the side stays the same; the direct call runs the
        // handler either way.
        entry_->cbbEntrustBSChange();
    }
    if (fill.openClose == QLatin1String("1")) {
        cbbEntrustKP->setCurrentIndex(0);
    } else if (fill.openClose == QLatin1String("2")) {
        cbbEntrustKP->setCurrentIndex(1);
    } else if (fill.openClose == QLatin1String("4")) {
        // The close-today item is not always in the list. When findText gives -1 it is appended
        // first, then selected by its text, as its position is not fixed.
        const QString today = AgentOrderEntry::CloseTodayItem();
        if (cbbEntrustKP->findText(today) < 0)
            cbbEntrustKP->addItem(today);
        cbbEntrustKP->setCurrentIndex(cbbEntrustKP->findText(today));
    }
    // Puts back the state returned by the first call, so a link that was off stays off.
    entry_->SetPriceLinkOn(link);
}

// The order is queued before it is sent, and OnOrder takes the front entry for each answer,
// accepted or refused. With A and B sent, the first answer is taken as A's. An entry that never
// gets an answer would shift all later pairs, and a refusal could then end the wrong reverse
// operation. The log text leaves out the order's password.
void TfrmCombinEntrust::SendSingleOrder(const OrderInput& order) {
    HostLog(MonitorT("委托单") + "[" + MonitorT("资金帐号") + ":" +
                MonitorField(order.fund_account) + "]" + ":" + MonitorT("合约") + ":" +
                MonitorField(order.contract_code) + "|" + MonitorT("编码") + ":" +
                MonitorField(order.futures_account) + "|" +
                MonitorName(TBusinessToolKit::BsName(MonitorField(order.entrust_bs))) + "(" +
                MonitorName(TBusinessToolKit::HedgeName(MonitorField(order.hedge_type))) + ")" +
                "|" + MonitorName(TBusinessToolKit::KpName(MonitorField(order.futures_direction))) +
                "|" + MonitorT("价格") + ":" + MonitorField(order.futu_entrust_price) + "|" +
                MonitorT("数量") + ":" + MonitorField(order.entrust_amount) + "|" +
                MonitorT(TBusinessToolKit::EntrustTypeName(order.entrust_kind)),
            0);
    // The host drops what is sent while the link is down: no answer will come for it.
    if (!TradeLinkDown())
        unansweredOrders_.push_back(order);
    // The lambda holds the order by reference, so it must run before this method returns.
    SendRequest(ServerFunction::PlaceEntrust, 1,
                [&](TBizPacker& packer, const AgentRequestSource& source) {
                    TPreParePack::PackOrder(packer, source, order, "0");
                });
}

void TfrmCombinEntrust::SendReverseOpenOrder(const PendingReplaceOrder& record) {
    // Starts zeroed: fields not copied below, such as entrust_kind, stay 0.
    OrderInput order{};
    FixedText::write(order.contract_code, MonitorField(record.contractCode));
    FixedText::write(order.entrust_bs, MonitorField(record.entrustBs));
    FixedText::write(order.futures_direction, MonitorField(record.futuresDirection));
    FixedText::write(order.futu_entrust_price, MonitorField(record.price));
    FixedText::write(order.entrust_amount, MonitorField(record.amount));
    FixedText::write(order.hedge_type, MonitorField(record.hedgeType));
    FixedText::write(order.futures_account, MonitorField(record.futuresAccount));
    FixedText::write(order.fund_account, MonitorField(record.fundAccount));
    // Read without trimming, unlike the other fields, so blanks at the password's ends are kept.
    FixedText::write(order.password, FixedText::read(record.password));
    // Kind 3 and the other kinds differ only in the wording here; the order sent is built the same
    // way.
    HostLog(MonitorT("代理委托") + "[" + MonitorT("资金帐号") + ":" +
                MonitorField(record.fundAccount) + "]" +
                MonitorT(record.kind == 3 ? "反向开仓[方式1]，发送新委托"
                                          : "市价反手[方式1]，发送新委托"),
            0);
    SendHostText(PluginService::OrderPurpose,
                 MonitorT(record.kind == 3 ? "反向开仓的开仓委托" : "市价反手的开仓委托") + "[" +
                     MonitorT("资金帐号") + ":" + MonitorField(record.fundAccount) + "]");
    // Sent by the common path, so this opening order also joins the unanswered queue and keeps the
    // answers paired.
    SendSingleOrder(order);
}

void TfrmCombinEntrust::ShowFloatingMessage(const QString& text, const QString& caption, int kind) {
    // Shown without blocking, so the caller carries on at once. The box must outlive this call,
    // hence the heap; the window, as its parent, deletes it at the latest when it goes itself.
    auto* box = new TFrmMessageBox(this);
    box->SetMessage(text, caption, kind);
    box->show();
}
