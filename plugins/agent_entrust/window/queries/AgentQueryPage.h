#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QObject>
#include <QString>
#include <QStringList>

#include "AgentPageRoles.h"

class AgentOrderEntry;
class AgentQueryRefresh;
struct AgentRecord;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StringGrid;
struct GridCellStyle;

// The page "数据查询F4": the query client chosen in the client list on the left, and the
// orders, deals, funds and positions and money flow of that client (or of every listed
// client) on the pages of pgcQuery, first page on a choice or refresh, further pages by
// Down and PageDown on a grid's last row. UI thread, but for the refresh thread.
class AgentQueryPage : public QObject {
public:
    explicit AgentQueryPage(const AgentPageRoles& roles, AgentOrderEntry& entry);
    ~AgentQueryPage() override;

    // Page indexes of pgcQuery.
    enum : int { EntrustPage = 0, DealPage = 1, FundPage = 2, BillPage = 3, FlowPage = 4 };
    // The pseudo-client of the list: orders and deals of every listed client.
    static const QString AllClients;

    QGroupBox* grpCombineGroupForQry = nullptr;
    QComboBox* cbbQueryGroupType = nullptr;
    StringGrid* AdvGridClientForQry = nullptr;
    QCheckBox* CheckBoxHideWitdrw = nullptr;
    QCheckBox* CheckBoxHideBusin = nullptr;
    QLineEdit* edtQueryEntrustCode = nullptr;
    QPushButton* btnQuery = nullptr;
    QRadioButton* rbBusinDetail = nullptr;
    QRadioButton* rbBusinEntrust = nullptr;
    QRadioButton* rbBusinPrice = nullptr;
    QRadioButton* rbBusinCode = nullptr;
    QLineEdit* edtQueryBusiCode = nullptr;
    QPushButton* btnQueryBusi = nullptr;
    // Entrust numbers of the selected rows of the entrust query grid.
    QStringList SelectedQueryEntrusts;

    // "" none chosen, a client account, or AllClients.
    QString QueryClient() const;
    bool AllClientsChosen() const { return QueryClient() == AllClients; }
    std::string ClientPassword(const QString& account) const;
    // The client the funds and position rows are for: the query client when it is one
    // account, else "".
    QString SingleClient() const;
    // A funds or positions answer asked for the account belongs on the page only while
    // that account is still the query client.
    bool TakesAnswerOf(const std::string& account) const;

    // The client box as wide as the list's columns need, at least its designed width.
    void FitClientBox();

    // The group selector and the client list.
    void FillQueryGroups();
    void FillQueryClients(const QString& groupText);
    void FilterQueryClients(const QString& typed);
    void cbbQueryGroupTypeChange();
    // Chooses the client of the row and queries the active page; nothing for row 0.
    void AdvGridClientForQryClickCell(int row);

    // The page key hands the keys to the grid of the shown page, on its current row or
    // the first.
    void FocusShownGrid();
    // The refresh of the active page: first pages, grids kept until the answers.
    void pgcQueryChange();
    void btnQueryClick();
    void btnQueryBusiClick();
    // Down and PageDown on a query grid's last row ask for its next page; true when the
    // key was a navigation key of the entrust grid that moved the selection.
    void AdvGridQryEntrustKeyDown(StringGrid& grid, int key);
    // Only warns: two next-page requests within 250 ms.
    void CheckPageRate();
    // The row a navigation key moves the grid's cursor to, -1 for another key.
    static int KeyTargetRow(const StringGrid& grid, int key);

    // Selection of order rows in the entrust query grid.
    void AdvGridQryEntrustClickCell(int row, bool control);
    void AdvGridQryEntrustRightClickCell(int row);
    void AdvGridQryEntrustRowChanging(int newRow, bool control);
    void AdvGridQryEntrustGetCellColor(const StringGrid& grid, int column, int row,
                                       GridCellStyle& style) const;

    // "0123456789CD" without the hidden statuses.
    std::string StatusFilter() const;
    int DealQueryMode() const;
    // The accounts of the listed clients, joined by ",".
    std::string GroupAccountList() const;

    // The requests of the page.
    void QueryEntrusts(const std::string& account, const std::string& password,
                       const std::string& code, const std::string& filter,
                       const std::string& position);
    void QueryGroupEntrusts(const std::string& position, const std::string& filter,
                            const std::string& code);
    void QueryDeals(const std::string& account, const std::string& password,
                    const std::string& position);
    void QueryGroupDeals(const std::string& position);
    void QueryFunds(const std::string& account, const std::string& password);
    void QueryPositions(const std::string& account, const std::string& password,
                        const std::string& tradingCode, bool actionFlag, const std::string& code,
                        const std::string& position);
    void QueryMoneyFlow(const std::string& account, const std::string& password,
                        const std::string& position);

    // Asks the refresh thread for a refresh of the active page.
    void RequestQueryRefresh();
    AgentQueryRefresh& RefreshThread() { return *refresh_; }
    // The lock-position dialog takes the positions answers while it is shown.
    void SetLockDialogShown(std::function<bool()> shown) { lockDialogShown_ = std::move(shown); }

private:
    void BuildControls();
    void ConnectEvents();
    void UpdatePopupEntries(QWidget* focused, QWidget* previous);
    void ClearPage(int page);
    void QueryFirstPage(int page);
    QString EntrustNoOf(int row) const;
    // "account;name;Yes;" of a client entry ("No" when not verified).
    static QString ClientRow(const AgentRecord& client);
    // The list from the rows, the all-clients row first when there is any; row 1 chosen.
    void ShowClientRows(const QStringList& rows);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget& window_;
    AgentWindowControls& controls_;
    AgentModel& model_;
    const AgentHostRecords& records_;
    TRCCommnGrid& grids_;
    IAgentRequests& requests_;
    IAgentTexts& texts_;
    IAgentPageMoves& moves_;
    AgentOrderEntry& entry_;
    std::unique_ptr<AgentQueryRefresh> refresh_;
    std::uint32_t pageRateLast_ = 0;
    // A navigation key is down in the client list: its release chooses.
    bool clientKeyDown_ = false;
    std::function<bool()> lockDialogShown_;
};
