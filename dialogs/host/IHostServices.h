#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QString>
#include <QStringList>

#include "BookingInput.h"
#include "FundPasswordInput.h"

class IAlarmManager;
class ISoundManager;
class QComboBox;
class StringGrid;
class TBizUnpacker;
struct ContractQuoteRecord;
struct OrderInput;
struct TradingCodeEntry;

// What the order panels and service dialogs use of the main window: the one way a
// dialog reaches it. The main window implements it; tests derive their fakes from
// HostServicesBase. Operations the program does not have yet keep a default body here
// (listed in CONTRIBUTING.md); the issue that builds one overrides it in TfrmMain.
class IHostServices {
public:
    virtual ~IHostServices();

    // Folders, links and the window.
    virtual QString ProgramFolder() const = 0;
    // The account folder with a final '/'; empty before login.
    virtual QString AccountFolder() const = 0;
    // 0 trade link, 1 push link.
    virtual bool IsLinkUp(int link) const = 0;
    // The message line: kind 0 error (red), 1 notice (black).
    virtual void ShowReturnMessage(int kind, const QString& text) = 0;
    // "总在最前" is ticked.
    virtual bool StayOnTop() const = 0;
    // Client.ini [Param] CommFiled, flags 1 to 4.
    virtual bool commFiledFlag(int number) const;
    virtual ISoundManager* SoundManager() const = 0;
    virtual IAlarmManager* AlarmManager() const = 0;

    // Orders.
    // Flag 0 for an order the user typed: asks "下单确认" when ConfirmEntrust is set.
    virtual bool SendEntrust(const OrderInput& record, int noConfirm) = 0;
    // Open/close "6": close today, then close the rest.
    virtual bool SendCloseTodayAndClose(const OrderInput& record) = 0;
    // The contract check (1002), only while the trade link is up.
    virtual void QueryContractInfo(const QString& code) = 0;
    // The contract check, waited for, into the record; false when it failed.
    virtual bool CheckContractText(const QString& code, ContractQuoteRecord& record) = 0;
    // The price check (1003), only while the trade link is up.
    virtual void QueryEnableAmount(const QString& code, const QString& bs, const QString& kp,
                                   const QString& price, const QString& hedge) = 0;
    virtual bool ConfirmEntrustSet() const = 0;
    virtual bool OpenDropTodayAndHis() const = 0;
    // Reverse open and market reverse are offered (the login site's switch).
    virtual bool ReverseButtonsEnabled() const;

    // Contracts, trading codes and price-link amounts.
    virtual QString NormalizeContractCode(const QString& code) const = 0;
    virtual QString FindContractEntry(const QString& code) const = 0;
    // The lines of BailInfo.csv the margin answers gave, one per contract.
    virtual std::vector<std::string> MarginList() const = 0;
    // The price step of the contract list, four decimals; 0 when not listed.
    virtual double GetPriceStep(const QString& code) const;
    virtual std::vector<TradingCodeEntry> TradingCodes() const = 0;
    // Fills the box with the account's trading codes of the exchange.
    virtual void GetTradingCode(QComboBox* box, const QString& exchange, const QString& preferred);
    // A one-character code in the box replaced by its shortcut entry.
    virtual void ExpandShortcutKey(QComboBox* box);
    // The index of the contract's line of DefaultAmount.csv, -1 when none.
    virtual int FindDefaultAmount(const QString& code) const = 0;
    virtual QStringList DefaultAmountLines() const = 0;
    // The shortcut-contract and quick-mode lists, 36 entries each, edited in place.
    virtual QStringList& ShortcutContractList() = 0;
    virtual QStringList& QuickModeList() = 0;
    virtual void SaveShortcutContracts();
    virtual void SaveQuickModes();

    // Quotes.
    virtual void SelectQuoteRow(const QString& code) = 0;
    virtual void SubscribeQuotes(const QString& code) = 0;
    // The comma list of the contracts whose quotes are subscribed.
    virtual QString SubscribedContracts() const;
    // The grid style dialog's quote options: grid lines and the change flash.
    virtual void SetQuoteGridOptions(bool useQuotationNet, bool useHqFlash);

    // Settings of MyTrade.ini and the order panel.
    virtual void CreateTradeIni();
    virtual void LoadTradeSettings() = 0;
    virtual void LoadPriceLinkSettings() = 0;
    // Nothing while the account folder is still empty.
    virtual void WriteTradeIniInt(const QString& section, const QString& key, int value) = 0;
    virtual QColor GetStatusColor(const QString& statusText) const = 0;
    virtual void LoadStatusColors();
    virtual void SetEntrustPanelStyle();
    virtual void ArrangeEntrustPanel();
    virtual void ApplyEnglishLayout();

    // Queries.
    // True when 250 ms have passed since the last one, else "您的查询频率太快了，请减慢按键速度！".
    virtual bool CheckQueryRate() = 0;
    // Dates as YYYYMMDD; "99999999" asks for the first page.
    virtual void QueryHistoryEntrusts(int startDate, int endDate, const QString& position);
    virtual void QueryHistoryTrades(int startDate, int endDate, const QString& position);
    virtual void QueryHistoryTransfers(int startDate, int endDate);
    // An empty position clears the margin list and asks from the first page.
    virtual void QueryMarginSettings(const std::string& position) = 0;
    // Exchange 1 to 4; -1 refreshes the own-list dialog's combination codes.
    virtual void QueryArbitContracts(int exchange);
    virtual void QueryContractHolds(const QString& code, bool hedgeApart,
                                    const QString& tradingCode);
    virtual void ConfirmBill();
    // 1 written, 0 cancelled or not written, -1 a grid the export does not know.
    virtual int ExportGrid(StringGrid* grid);
    // The designed columns of a grid that the main window's grid filler writes by the
    // layout number (1505, 1507, 418), so that filler and window share one column list.
    virtual void addGridColumns(StringGrid& grid, int layout);

    // Bank and bookings: the cached bank lines handed back to the booking window, or
    // asked for; each booking record completed with its head and sent.
    virtual void LoadTransferBanks();
    virtual void LoadBookingBanks();
    virtual void QueryBookings(const BookingInput& record);
    virtual void RegisterBooking(const BookingInput& record);
    virtual void WithdrawBooking(const BookingInput& record);
    virtual void CancelBooking(const BookingInput& record);
    // The synchronous fund-password check 1056 with the record's password, the head
    // (account, station) filled in: 0 when the password is right, -1 without an answer.
    virtual int CheckFundPasswordReply(FundPasswordInput& record);

    // The agent client list and the agent entrust window's mini host window.
    // The logged-in fund account, trimmed.
    virtual QString LoginFundAccount() const = 0;
    // "代理委托" is the active entrust module.
    virtual bool AgentModeOn() const = 0;
    // The group query 1017, waited for: its return code with `reader` opened on the
    // answer, or -1 (no reader) when the failure is on the message line already.
    virtual int QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) = 0;
    // The client check 1058, waited for: true when account and password are right.
    virtual bool CheckProxyClient(const QString& account, const QString& password,
                                  const QString& cipherPassword, const QString& groupNo) = 0;
    virtual void SetProxyGroup(const QString& groupNo, const QString& groupName, int action) = 0;
    virtual void AddProxyGroupAccount(const QString& groupNo, const QString& account,
                                      const QString& remark) = 0;
    virtual void DeleteProxyGroupAccount(const QString& groupNo, const QString& account) = 0;
    // [Param] MiniToTray of MyTrade.ini: a minimised mini window hides instead.
    virtual bool MiniToTray() const = 0;
    // The main window in or out of the topmost band, whatever "总在最前" says.
    virtual void SetMainWindowTopmost(bool topmost) = 0;
};
