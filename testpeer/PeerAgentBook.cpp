/*
 * Serves the functions with which an agent manages a combination of client accounts and trades for
 * them in groups. Answer passes each function number to a handler. The management handlers edit
 * the agent's record in data_, where a new member needs an existing group and an account that is
 * already a client. GroupOrder turns one request into an order per account, placed through
 * orders_, and notes the order numbers in a Batch, which later calls find by its number to cancel,
 * extend or list. Amounts and states are read from orders_ each time; the batch keeps only
 * references and its terms.
 */
#include "PeerAgentBook.h"

#include <algorithm>

#include <QRegularExpression>
#include <QString>

#include "Cl_crypt32.h"
#include "ServerFunctions.h"

namespace {

using Reply = PeerOrderBook::Reply;
using Fields = std::map<std::string, std::string>;

Reply Done() {
    return Reply::table({"error_no"}, {{"0"}});
}

// Gives the fallback for text that is empty, malformed or too large: " 12 " gives 12, "1.5" the
// fallback. Callers use it as a default or to keep an old value.
int Whole(const std::string& text, int fallback = 0) {
    bool ok = false;
    const int value = QString::fromStdString(text).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The accounts of an account list ("A|B|" or "A,B").
std::vector<std::string> Accounts(const std::string& list) {
    std::vector<std::string> accounts;
    for (const QString& part : QString::fromStdString(list).split(QRegularExpression("[|,]"))) {
        // A closing separator leaves an empty last part, which must not pass as an account.
        // Repeated accounts are kept.
        if (!part.trimmed().isEmpty()) {
            accounts.push_back(part.trimmed().toStdString());
        }
    }
    return accounts;
}

// The columns of a reply row by name.
std::string Cell(const Reply& reply, std::size_t row, const char* name) {
    // Finding the column by name keeps callers independent of the column order in replies from
    // orders_. A missing column or row gives empty text; a row must have a cell for each field.
    for (std::size_t i = 0; i < reply.fields.size(); ++i) {
        if (reply.fields[i] == name && row < reply.rows.size()) {
            return reply.rows[row][i];
        }
    }
    return std::string();
}

// Moves the returns that came with an inner reply into the one sent to the client; they would
// otherwise be lost with the temporary reply.
void TakeReturns(Reply& into, Reply& from) {
    into.returns.insert(into.returns.end(), std::make_move_iterator(from.returns.begin()),
                        std::make_move_iterator(from.returns.end()));
}

// One header serves four kinds of row, told apart by the first column. GroupInfo fills all 11
// cells in this order, so a change here must be made in its four rows too.
const char* kGroupInfoFields[] = {"credited_type",   "combine_no",  "combine_name",
                                  "fund_account",    "client_name", "combine_password",
                                  "group_no",        "group_name",  "futu_base_type",
                                  "futu_base_ratio", "order_no"};

} // namespace

// The account is usually the agent's, but ClientCheck and ReplaceOrder get the client's, and
// GroupOrder the ordering account, with the agent named in a field. An empty result means the
// number is not served here, unlike a refusal.
std::optional<Reply> PeerAgentBook::Answer(int functionNo, const std::string& fundAccount,
                                           const Fields& fields) {
    switch (functionNo) {
    case ServerFunction::QueryProxyGroup:
        return GroupInfo(fundAccount);
    case ServerFunction::CheckProxyClient:
        return ClientCheck(fundAccount, fields);
    case ServerFunction::SetProxyGroup:
        return SetCombination(fundAccount, fields);
    case ServerFunction::AddProxyGroupAccount:
        return AddClient(fundAccount, fields);
    case ServerFunction::DeleteProxyGroupAccount:
        return DeleteClient(fundAccount, fields);
    case ServerFunction::AddGroup:
    case ServerFunction::ModifyGroup:
    case ServerFunction::DeleteGroup:
        return SetGroup(functionNo, fundAccount, fields);
    case ServerFunction::AddMember:
    case ServerFunction::ModifyMember:
    case ServerFunction::DeleteMember:
        return SetMember(functionNo, fundAccount, fields);
    case ServerFunction::GroupEntrust:
        return GroupOrder(fundAccount, fields);
    case ServerFunction::BatchWithdraw:
        return BatchCancel(fundAccount, fields);
    case ServerFunction::ReplaceEntrust:
        return ReplaceOrder(fundAccount, fields);
    case ServerFunction::QueryAgentEntrusts:
        return AgentEntrusts(fundAccount, fields);
    case ServerFunction::QueryEntrustDetails:
        return EntrustDetails(fundAccount, fields);
    case ServerFunction::QueryGroupEntrusts:
        // The caller's account plays no part: the accounts come from the account_group field.
        return AccountListQuery(ServerFunction::QueryEntrusts, fields);
    case ServerFunction::QueryGroupTrades:
        return AccountListQuery(ServerFunction::QueryTrades, fields);
    default:
        return std::nullopt;
    }
}

Reply PeerAgentBook::GroupInfo(const std::string& agentAccount) {
    Reply reply = Reply::table({std::begin(kGroupInfoFields), std::end(kGroupInfoFields)}, {});
    const PeerAgent* agent = data_.FindAgent(agentAccount);
    if (!agent) {
        return reply; // no combination yet: no rows
    }
    reply.rows.push_back(
        {"1", agent->combineNo, agent->combineName, "", "", "", "", "", "", "", ""});
    for (const PeerAgentClient& client : agent->clients) {
        // A client whose account is not found in data_ is still listed, with an empty name. The
        // password sent is the copy AddClient took, encrypted.
        const PeerAccount* account = data_.FindAccount(client.account);
        reply.rows.push_back({"2", agent->combineNo, "", client.account,
                              account ? account->clientName : "",
                              EncryptText(client.storedPassword), "", "", "", "", ""});
    }
    for (const PeerAgentGroup& group : agent->groups) {
        reply.rows.push_back({"3", agent->combineNo, "", "", "", "", std::to_string(group.groupNo),
                              group.name, std::to_string(group.baseType), "", ""});
    }
    for (const PeerAgentMember& member : agent->members) {
        reply.rows.push_back({"4", agent->combineNo, "", member.account, "", "",
                              std::to_string(member.groupNo), "", "", std::to_string(member.ratio),
                              std::to_string(member.orderNo)});
    }
    return reply;
}

Reply PeerAgentBook::ClientCheck(const std::string& clientAccount, const Fields& f) {
    const PeerAccount* client = data_.FindAccount(clientAccount);
    if (!client) {
        return Reply::refusal("-51", "客户不存在");
    }
    if (PeerField(f, "password") != client->password) {
        return Reply::refusal("-52", "交易密码错误");
    }
    return Reply::table({"fund_account", "branch_no"}, {{client->fundAccount, client->branchNo}});
}

Reply PeerAgentBook::SetCombination(const std::string& agentAccount, const Fields& f) {
    PeerAgent* agent = data_.FindAgent(agentAccount);
    if (!agent) {
        // Creating needs action_in "1". For an agent that already has a combination the field is
        // not looked at: another "1" renames it and returns the old number.
        if (PeerField(f, "action_in") != "1") {
            return Reply::refusal("-80", "代理小组不存在");
        }
        data_.agents.push_back({agentAccount,
                                std::to_string(nextCombineNo_++),
                                PeerField(f, "combine_name"),
                                {},
                                {},
                                {}});
        return Reply::table({"combine_no"}, {{data_.agents.back().combineNo}});
    }
    agent->combineName = PeerField(f, "combine_name");
    return Reply::table({"combine_no"}, {{agent->combineNo}});
}

Reply PeerAgentBook::AddClient(const std::string& agentAccount, const Fields& f) {
    PeerAgent* agent = data_.FindAgent(agentAccount);
    if (!agent) {
        return Reply::refusal("-80", "代理小组不存在");
    }
    const std::string clientAccount = PeerField(f, "fund_account_proxy");
    const PeerAccount* client = data_.FindAccount(clientAccount);
    if (!client) {
        return Reply::refusal("-51", "客户不存在");
    }
    for (const PeerAgentClient& known : agent->clients) {
        if (known.account == clientAccount) {
            return Reply::refusal("-81", "资产账号已存在");
        }
    }
    agent->clients.push_back({clientAccount, client->password});
    return Done();
}

Reply PeerAgentBook::DeleteClient(const std::string& agentAccount, const Fields& f) {
    PeerAgent* agent = data_.FindAgent(agentAccount);
    if (!agent) {
        return Reply::refusal("-80", "代理小组不存在");
    }
    const std::string clientAccount = PeerField(f, "fund_account_proxy");
    const auto removed = std::erase_if(agent->clients, [&](const PeerAgentClient& client) {
        return client.account == clientAccount;
    });
    if (removed == 0) {
        return Reply::refusal("-82", "资产账号不在小组中");
    }
    // Memberships in all groups go too. GroupOrder picks accounts from the members alone, so one
    // left behind would go on getting orders.
    std::erase_if(agent->members,
                  [&](const PeerAgentMember& member) { return member.account == clientAccount; });
    return Done();
}

Reply PeerAgentBook::SetGroup(int functionNo, const std::string& agentAccount, const Fields& f) {
    PeerAgent* agent = data_.FindAgent(agentAccount);
    if (!agent) {
        return Reply::refusal("-80", "代理小组不存在");
    }
    const int groupNo = Whole(PeerField(f, "group_no"));
    const auto group = std::find_if(agent->groups.begin(), agent->groups.end(),
                                    [&](const PeerAgentGroup& g) { return g.groupNo == groupNo; });
    if (functionNo == ServerFunction::AddGroup) {
        // Number 0 is refused with the same answer, because GroupOrder reads group 0 as a personal
        // order. Whole also gives 0 for an unreadable number.
        if (group != agent->groups.end() || groupNo <= 0) {
            return Reply::refusal("-83", "小组编号已存在");
        }
        agent->groups.push_back(
            {groupNo, PeerField(f, "group_name"), Whole(PeerField(f, "futu_base_type"), 1)});
        return Done();
    }
    if (group == agent->groups.end()) {
        return Reply::refusal("-84", "小组不存在");
    }
    if (functionNo == ServerFunction::ModifyGroup) {
        group->name = PeerField(f, "group_name");
        group->baseType = Whole(PeerField(f, "futu_base_type"), group->baseType);
    } else {
        agent->groups.erase(group);
        // Members left behind would turn up in a group created later under the same number.
        std::erase_if(agent->members,
                      [&](const PeerAgentMember& member) { return member.groupNo == groupNo; });
    }
    return Done();
}

Reply PeerAgentBook::SetMember(int functionNo, const std::string& agentAccount, const Fields& f) {
    PeerAgent* agent = data_.FindAgent(agentAccount);
    if (!agent) {
        return Reply::refusal("-80", "代理小组不存在");
    }
    const int groupNo = Whole(PeerField(f, "group_no"));
    const std::string account = PeerField(f, "fund_account_join");
    if (std::none_of(agent->groups.begin(), agent->groups.end(),
                     [&](const PeerAgentGroup& g) { return g.groupNo == groupNo; })) {
        return Reply::refusal("-84", "小组不存在");
    }
    // A member is known by group and account together, so one account may belong to several groups
    // with different ratios.
    const auto member =
        std::find_if(agent->members.begin(), agent->members.end(), [&](const PeerAgentMember& m) {
            return m.groupNo == groupNo && m.account == account;
        });
    if (functionNo == ServerFunction::AddMember) {
        // Joining a group requires being a client first; DeleteClient keeps this true from the
        // other side by removing memberships.
        if (std::none_of(agent->clients.begin(), agent->clients.end(),
                         [&](const PeerAgentClient& c) { return c.account == account; })) {
            return Reply::refusal("-82", "资产账号不在小组中");
        }
        if (member != agent->members.end()) {
            return Reply::refusal("-85", "小组成员已存在");
        }
        // A missing or unreadable ratio reads as 0 and is refused here.
        const int ratio = Whole(PeerField(f, "futu_base_ratio"));
        if (ratio <= 0) {
            return Reply::refusal("-86", "基数必须大于0");
        }
        agent->members.push_back({groupNo, account, ratio, Whole(PeerField(f, "order_no"), 1)});
        return Done();
    }
    if (member == agent->members.end()) {
        return Reply::refusal("-87", "小组成员不存在");
    }
    if (functionNo == ServerFunction::ModifyMember) {
        // The fallback is the present value, so a request can change the ratio or the order number
        // alone.
        member->ratio = Whole(PeerField(f, "futu_base_ratio"), member->ratio);
        member->orderNo = Whole(PeerField(f, "order_no"), member->orderNo);
    } else {
        agent->members.erase(member);
    }
    return Done();
}

Reply PeerAgentBook::GroupOrder(const std::string& account, const Fields& f) {
    const std::string agentAccount = PeerField(f, "fund_account_main");
    const PeerAgent* agent = data_.FindAgent(agentAccount);
    if (!agent) {
        return Reply::refusal("-80", "代理小组不存在");
    }
    Batch batch;
    batch.agent = agentAccount;
    batch.groupNo = Whole(PeerField(f, "group_no"));
    batch.baseType = Whole(PeerField(f, "futu_base_type"), 2);
    batch.contract = PeerField(f, "contract_code");
    batch.bs = PeerField(f, "entrust_bs");
    batch.kp = PeerField(f, "futures_direction");
    batch.hedge = PeerField(f, "hedge_type");
    batch.price = PeerField(f, "futu_entrust_price");
    batch.lots = Whole(PeerField(f, "entrust_amount"));

    // The accounts to order for and their lots: a personal order goes to its account
    // whole; a group order is split among the members the agent has not left out.
    std::vector<std::pair<std::string, long long>> shares;
    if (batch.groupNo == 0) {
        shares.emplace_back(account, batch.lots);
    } else {
        const std::vector<std::string> excluded = Accounts(PeerField(f, "account_group"));
        // The sum includes excluded members, so leaving one out does not move its lots to the
        // others: 12 lots on ratios 1, 2 and 3 give 2, 4 and 6, and without the third member still
        // 2 and 4.
        long long sum = 0;
        for (const PeerAgentMember& member : agent->members) {
            sum += member.groupNo == batch.groupNo ? member.ratio : 0;
        }
        for (const PeerAgentMember& member : agent->members) {
            if (member.groupNo != batch.groupNo ||
                std::find(excluded.begin(), excluded.end(), member.account) != excluded.end()) {
                continue;
            }
            // Type 1 multiplies: 10 lots at ratio 3 make 30. Otherwise each member gets its part
            // rounded down: 10 lots on ratios 1, 1 and 1 give 3 each, and one lot is not placed.
            // Multiplying before dividing matters, as 1 / 3 alone would already be 0.
            const long long lots = batch.baseType == 1
                                       ? batch.lots * member.ratio
                                       : (sum > 0 ? batch.lots * member.ratio / sum : 0);
            shares.emplace_back(member.account, lots);
        }
    }
    // A member the counter refuses (no trading code on the exchange, no money) is named
    // in the answer; the others' orders stand in the batch.
    Reply reply;
    std::string refusedNo = "0";
    std::string refused;
    for (const auto& [member, lots] : shares) {
        // Each account gets a copy of the request, so price, contract and direction stay the
        // client's, and changes for one member do not reach the next.
        Fields order = f;
        order["entrust_amount"] = std::to_string(lots);
        // The batch number is taken only once an order stands.
        order["batch_no"] = std::to_string(nextBatchNo_);
        // A futures_account given in the request would otherwise go out with each member's order
        // alike, whoever it belongs to.
        order.erase("futures_account");
        std::optional<Reply> placed = orders_.Answer(ServerFunction::PlaceEntrust, member, order);
        if (!placed || !placed->accepted) {
            if (placed) {
                // The first refusal supplies the code, and the texts are strung together. The code
                // is settled before `refused` grows, because an empty `refused` marks the first
                // one.
                refusedNo = refused.empty() ? placed->errorNo : refusedNo;
                refused += (refused.empty() ? "" : "；") + member + "：" + placed->errorInfo;
            }
            continue;
        }
        batch.entrusts.emplace_back(member, Whole(Cell(*placed, 0, "entrust_no")));
        TakeReturns(reply, *placed);
    }
    // No order stands, so no batch is stored and the number stays free for the next try. `refused`
    // is empty when, for example, the group has no members or all are excluded.
    if (batch.entrusts.empty()) {
        return refused.empty() ? Reply::refusal("-90", "小组没有可下单的成员")
                               : Reply::refusal(refusedNo, refused);
    }
    // The same number the orders were given above, since nextBatchNo_ does not move inside the
    // loop.
    batch.batchNo = nextBatchNo_++;
    reply.fields = {"batch_no", "entrust_count", "error_no", "error_info"};
    // Must be filled before the batch is moved away below. Refusals travel beside the count of
    // orders placed, so a partial success can be told from a full one.
    reply.rows = {
        {std::to_string(batch.batchNo), std::to_string(batch.entrusts.size()), refusedNo, refused}};
    batches_.push_back(std::move(batch));
    return reply;
}

// The pointer leads into batches_, so it should not be kept once another batch may be added.
PeerAgentBook::Batch* PeerAgentBook::FindBatch(int batchNo) {
    for (Batch& batch : batches_) {
        if (batch.batchNo == batchNo) {
            return &batch;
        }
    }
    return nullptr;
}

Reply PeerAgentBook::BatchCancel(const std::string& agentAccount, const Fields& f) {
    // The batch number arrives in combine_no here, whereas EntrustDetails and ReplaceOrder read it
    // from batch_no.
    Batch* batch = FindBatch(Whole(PeerField(f, "combine_no")));
    if (!batch || batch->agent != agentAccount) {
        return Reply::refusal("-91", "委托批号不存在");
    }
    Reply reply = Reply::table({"batch_no", "cancel_count"}, {});
    int cancelled = 0;
    for (const auto& [account, entrustNo] : batch->entrusts) {
        std::optional<Reply> answer = orders_.Answer(ServerFunction::WithdrawEntrust, account,
                                                     {{"entrust_no", std::to_string(entrustNo)}});
        // A refused withdrawal is passed over and merely leaves the count lower, down to 0. The
        // orders stay in the batch, so later lists still include them.
        if (answer && answer->accepted) {
            ++cancelled;
            TakeReturns(reply, *answer);
        }
    }
    reply.rows = {{std::to_string(batch->batchNo), std::to_string(cancelled)}};
    return reply;
}

Reply PeerAgentBook::ReplaceOrder(const std::string& clientAccount, const Fields& f) {
    std::optional<Reply> placed = orders_.Answer(ServerFunction::PlaceEntrust, clientAccount, f);
    if (!placed) {
        // The text names the function the client asked for, not the PlaceEntrust used inside.
        const std::string function = std::to_string(ServerFunction::ReplaceEntrust);
        return Reply::refusal("-1", "功能号不存在[" + function + "]");
    }
    if (!placed->accepted) {
        return Reply::refusal(placed->errorNo, placed->errorInfo);
    }
    const std::string entrustNo = Cell(*placed, 0, "entrust_no");
    const std::string batchNo = PeerField(f, "batch_no");
    // Once noted in the batch, the order is covered by a later BatchCancel and by the agent's
    // lists. An unknown batch number is no error: the order stands and the number is sent back as
    // received.
    if (Batch* batch = FindBatch(Whole(batchNo))) {
        batch->entrusts.emplace_back(clientAccount, Whole(entrustNo));
        // The batch now stands at the price its orders were moved to.
        batch->price = PeerField(f, "futu_entrust_price");
    }
    Reply reply = Reply::table({"batch_no", "entrust_no"}, {{batchNo, entrustNo}});
    TakeReturns(reply, *placed);
    return reply;
}

Reply PeerAgentBook::AgentEntrusts(const std::string& agentAccount, const Fields& f) {
    Reply reply =
        Reply::table({"batch_no", "group_no", "futu_base_type", "contract_code", "entrust_bs",
                      "futures_direction", "futu_entrust_price", "entrust_amount", "hedge_type",
                      "business_amount", "cancel_amount", "position_str"},
                     {});
    // Newest first; a page begins after the batch its position names.
    const std::string position = PeerField(f, "position_str");
    // 0 starts at the newest batch. Otherwise the page goes on below the position: with batches 1
    // to 5 and two rows a page, the first page holds 5 and 4; position 4 then skips both and gives
    // 3 and 2.
    const int after = position.empty() || position == "99999999" ? 0 : Whole(position);
    // A missing request_num gives 50 rows; 0 or less lifts the limit.
    const int pageRows = Whole(PeerField(f, "request_num"), 50);
    for (auto batch = batches_.rbegin(); batch != batches_.rend(); ++batch) {
        if (batch->agent != agentAccount || (after > 0 && batch->batchNo >= after)) {
            continue;
        }
        long long lots = 0;
        long long filled = 0;
        long long cancelled = 0;
        // Totals are summed from the orders on each call, not stored in the batch, so there is no
        // second copy to keep in step.
        for (const auto& [account, entrustNo] : batch->entrusts) {
            for (const PeerOrderBook::Entrust& entrust : orders_.Entrusts(account)) {
                if (entrust.entrustNo == entrustNo) {
                    lots += entrust.lots;
                    filled += entrust.filled;
                    cancelled += entrust.withdrawn;
                }
            }
        }
        reply.rows.push_back({std::to_string(batch->batchNo), std::to_string(batch->groupNo),
                              std::to_string(batch->baseType), batch->contract, batch->bs,
                              batch->kp, batch->price, std::to_string(lots), batch->hedge,
                              std::to_string(filled), std::to_string(cancelled),
                              std::to_string(batch->batchNo)});
        if (pageRows > 0 && reply.rows.size() >= static_cast<std::size_t>(pageRows)) {
            break;
        }
    }
    return reply;
}

Reply PeerAgentBook::EntrustDetails(const std::string& agentAccount, const Fields& f) {
    const Batch* batch = FindBatch(Whole(PeerField(f, "batch_no")));
    if (!batch || batch->agent != agentAccount) {
        return Reply::refusal("-91", "委托批号不存在");
    }
    // The client reads the batch of the first row to drop a late answer for another batch,
    // and matches waiting follow-ups on the order's side, direction and hedge. Newest
    // first, paged as asked: the client takes a first row that sorts before its last
    // one for a further page.
    PeerTable details{{"batch_no", "entrust_no", "fund_account", "contract_code", "entrust_amount",
                       "business_amount", "entrust_status", "status_name", "futu_entrust_price",
                       "futures_account", "entrust_bs", "futures_direction", "hedge_type",
                       "futu_exch_type", "cancel_amount", "position_str"},
                      {}};
    // Each order is looked up through a query on its account, which is handed the client's status
    // filter. An order missing from that reply gets no row.
    for (const auto& [account, entrustNo] : batch->entrusts) {
        std::optional<Reply> rows =
            orders_.Answer(ServerFunction::QueryEntrusts, account,
                           {{"en_entrust_status", PeerField(f, "en_entrust_status")}});
        for (std::size_t r = 0; rows && r < rows->rows.size(); ++r) {
            // Compared as text, so the reply must write order numbers as plain decimals without
            // leading zeros.
            if (Cell(*rows, r, "entrust_no") != std::to_string(entrustNo)) {
                continue;
            }
            details.rows.push_back(
                {std::to_string(batch->batchNo), Cell(*rows, r, "entrust_no"), account,
                 Cell(*rows, r, "contract_code"), Cell(*rows, r, "entrust_amount"),
                 Cell(*rows, r, "business_amount"), Cell(*rows, r, "entrust_status"),
                 Cell(*rows, r, "status_name"), Cell(*rows, r, "futu_entrust_price"),
                 Cell(*rows, r, "futures_account"), Cell(*rows, r, "entrust_bs"),
                 Cell(*rows, r, "futures_direction"), Cell(*rows, r, "hedge_type"),
                 Cell(*rows, r, "futu_exch_type"), Cell(*rows, r, "cancel_amount"),
                 Cell(*rows, r, "position_str")});
        }
    }
    // Paging comes last, because rows are gathered account by account and a page has to be cut
    // from the whole set.
    PeerTable page = details.Page("position_str", f);
    return Reply::table(std::move(page.fields), std::move(page.rows));
}

Reply PeerAgentBook::AccountListQuery(int clientFunction, const Fields& f) {
    // Each client's whole list, merged and then paged as one list: the numbers of
    // orders and deals are the counter's, so the positions never meet.
    PeerTable merged;
    bool named = false; // the client's list names its account itself
    for (const std::string& account : Accounts(PeerField(f, "account_group"))) {
        Fields query = f;
        // Position and page size belong to the merged list. Left in the query, they would cut each
        // account's list before the merge and rows could go missing.
        query.erase("position_str");
        query.erase("futu_position_str");
        query.erase("query_direction");
        query["request_num"].assign(1, '0');
        std::optional<Reply> rows = orders_.Answer(clientFunction, account, query);
        // An account without an accepted answer is left out; the others are still shown.
        if (!rows || !rows->accepted) {
            continue;
        }
        if (merged.fields.empty()) {
            // The first accepted reply sets the columns for the whole table. Later rows are added
            // as they come, so each account's reply must have the same layout.
            merged.fields = rows->fields;
            named = std::find(merged.fields.begin(), merged.fields.end(), "fund_account") !=
                    merged.fields.end();
            if (!named) {
                merged.fields.push_back("fund_account");
            }
        }
        for (std::vector<std::string>& row : rows->rows) {
            // Goes with the column added above: the header gets it once and each row its cell
            // here, which keeps them equally long.
            if (!named) {
                row.push_back(account);
            }
            merged.rows.push_back(std::move(row));
        }
    }
    // Without an accepted list the client still gets a table, with one column and no rows, instead
    // of a refusal.
    if (merged.fields.empty()) {
        merged.fields = {"fund_account"};
    }
    // Trades are paged by a different position column than orders.
    PeerTable page = merged.Page(
        clientFunction == ServerFunction::QueryTrades ? "futu_position_str" : "position_str", f);
    return Reply::table(std::move(page.fields), std::move(page.rows));
}
