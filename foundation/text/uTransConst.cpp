#include "uTransConst.h"

namespace {

constexpr TransKeyRow rows[] = {
    {"c_sorbane.frmCombinEntrust.ts7.caption", 100, "结算单查询"},
    {"Velontra.frmLogin.Caption", 200, "客户登录"},
    {"Velontra.frmLogin.lblRefresh.Caption", 201, "重新获得验证码"},
    {"Velontra.frmLogin.chkSaveName.Caption", 202, "记住帐号"},
    {"Velontra.frmLogin.btnLogin.Caption", 203, "登录"},
    {"Velontra.frmLogin.btn2.Caption", 204, "退出"},
    {"Velontra.frmLogin.btnTestSpeed.Caption", 205, "站点测试"},
    {"Velontra.frmLogin.btnCommConfig.Caption", 206, "通讯配置"},
    {"Velontra.frmLogin.btnKeyboard.Caption", 207, "软键盘"},
    {"Velontra.frmLogin.mniAlterLoginType.Caption", 208, "切换登录方式"},
    {"Velontra.frmMain.AdvGridQueryHold.Columns[0].Header", 595, "合约代码"},
    {"Velontra.frmMain.AdvGridQueryHold.Columns[1].Header", 596, "买卖"},
    {"Velontra.frmMain.AdvGridQueryHold.Columns[2].Header", 597, "投机套保"},
    {"Velontra.frmMain.AdvGridQueryHold.Columns[3].Header", 598, "今持仓"},
    {"Velontra.frmMain.AdvGridQueryHold.Columns[4].Header", 599, "昨持仓"},
    {"Velontra.frmMain.AdvGridQueryHold.Columns[5].Header", 600, "总持仓"},
    {"Velontra.frmSelfPriceSelect.cbbExch.items[0]", 900, "郑州交易所"},
    {"Velontra.frmSelfPriceSelect.cbbExch.items[1]", 901, "大连交易所"},
    {"Velontra.frmSelfPriceSelect.cbbExch.items[2]", 902, "上海交易所"},
    {"Velontra.frmSelfPriceSelect.cbbExch.items[3]", 903, "中金交易所"},
};

} // namespace

std::span<const TransKeyRow> TransKeyTable() {
    return rows;
}
