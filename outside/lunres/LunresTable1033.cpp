#include "LunresTable.h"

namespace {

constexpr LunresTerm messages[] = {
    {"操作提示", "Information"},
    {"是否要切换为 ", "Switch the language to "},
    {"相关参数", "Parameters"},
    {"错误", "Error"},
    {"提示", "Prompt"},
    {"警告", "Warning"},
    {"下单确认", "Order confirmation"},
    {"委托指令已发出！委托号：", "Order sent! Entrust number: "},
    {"请求不能成功转发！", "The request could not be forwarded!"},
    {"程序还在运行,您确认要退出吗?", "The program is still running. Do you really want to exit?"},
    {"未知系统错误:", "Unknown system error: "},
    {"您的查询频率太快了，请减慢按键速度！", "You are querying too fast, please slow down!"},
    {"委托状态未知(%1)：%2，请查询委托列表核实，系统不会重发！",
     "Order state unknown (%1): %2. Check the order list; the order is not sent again!"},
    {"交易服务器连接中断", "the trade link dropped"},
    {"交易服务器未应答", "the trade server did not answer"},
    {nullptr, nullptr},
};

constexpr LunresTerm errors[] = {
    {"-1", "The request failed"},
    {"130", "Insufficient available funds"},
    {"251", "Wrong password"},
    {nullptr, nullptr},
};

constexpr LunresTerm dictionary[] = {
    {"上海", "SHFE"},
    {"大连", "DCE"},
    {"郑州", "CZCE"},
    {"中金", "CFFEX"},
    {"投机", "Speculation"},
    {"套保", "Hedge"},
    {"套利", "Arbitrage"},
    {"合计", "Total"},
    {"开仓", "Open"},
    {"平仓", "Close"},
    {"平今仓", "Close today"},
    {"买入", "Buy"},
    {"卖出", "Sell"},
    {"银行转存", "Deposit"},
    {"银行转取", "Withdraw"},
    {"银行转账", "Transfer"},
    {"转账账号", "Transfer account"},
    {"未报", "Not sent"},
    {"待报", "To send"},
    {"已报", "Sent"},
    {"已报待撤", "Sent, to cancel"},
    {"部成待撤", "Part filled, to cancel"},
    {"部撤", "Part cancelled"},
    {"已撤", "Cancelled"},
    {"部成", "Part filled"},
    {"已成", "Filled"},
    {"废单", "Rejected"},
    {"正报", "Sending"},
    {"撤废", "Cancel rejected"},
    {"单腿成交", "One leg filled"},
    {"待确认", "To confirm"},
    {"固定价", "Fixed"},
    {"跟随价", "Follow"},
    {"卖价", "Ask"},
    {"买价", "Bid"},
    {"普通委托", "Normal"},
    {"预埋委托", "Parked"},
    {"一键下单", "One click"},
    {nullptr, nullptr},
};

constexpr LunresString strings[] = {
    {100, "Bill query"},
    {200, "Client login"},
    {201, "New code"},
    {202, "Remember account"},
    {203, "Login"},
    {204, "Exit"},
    {205, "Site test"},
    {206, "Connection"},
    {207, "Keyboard"},
    {208, "Switch login type"},
    {595, "Contract"},
    {596, "B/S"},
    {597, "Speculation/Hedge"},
    {598, "Today"},
    {599, "Yesterday"},
    {600, "Total position"},
    {900, "Zhengzhou Exchange"},
    {901, "Dalian Exchange"},
    {902, "Shanghai Exchange"},
    {903, "Financial Exchange"},
    {0, nullptr},
};

constexpr LunresTable table{messages, errors, dictionary, strings};

} // namespace

const LunresTable& LunresLanguageTable() {
    return table;
}
