#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include <QObject>
#include <QString>

#include "AgentPageRoles.h"

class AgentVerifyPage;
class QDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class StringGrid;
class TBizUnpacker;

// One step of saving the member order: the member's new position in its group.
struct MemberOrderRecord {
    std::int32_t groupNo;
    char account[32];
    std::int32_t multiple;
    std::int32_t orderNo;
};

// The page "小组设置": the agent's groups and their members kept on the server. Each
// change is one request; grids and model change only when the server accepts it.
// UI thread.
class AgentGroupPage : public QObject {
public:
    explicit AgentGroupPage(const AgentPageRoles& roles, AgentVerifyPage& verifyPage);

    QGroupBox* grpGroupClientList = nullptr; // "代理客户列表", filled by the page's show
    StringGrid* AdvGridGroup = nullptr;
    QPushButton* btnAddGroup = nullptr;
    QPushButton* btnDeleteGroup = nullptr;
    QPushButton* btnModiGroup = nullptr;
    StringGrid* AdvGridGroupClient = nullptr;
    QPushButton* btnAddClient = nullptr;
    QPushButton* btnDeleteClient = nullptr;
    QPushButton* btnModiClient = nullptr;
    QPushButton* btnUPOrder = nullptr;
    QPushButton* btnDownOrder = nullptr;
    QLabel* lblClientCount = nullptr;
    QPushButton* btnSaveClientOrder = nullptr;
    QLabel* lbl2 = nullptr;

    // Runs a dialog modally; tests put in a runner that works the dialog's controls.
    std::function<int(QDialog&)> ExecDialog;

    // The page is shown: the verification list moves in, the group grid is filled (only
    // while empty) and its selected row acts as clicked.
    void PageShown();
    void FillGroupGrid();
    void SelectGroupRow(int row);
    void FillMemberGrid(int groupNo);
    void SelectMemberRow(int row);

    void btnAddGroupClick();
    void btnModiGroupClick();
    void btnDeleteGroupClick();
    void btnAddClientClick();
    void btnModiClientClick();
    void btnDeleteClientClick();
    void btnUPOrderClick();
    void btnDownOrderClick();
    void btnSaveClientOrderClick();

    // Answer handlers of 1018 to 1024.
    void OnGroupAdd(TBizUnpacker& reader, int returnCode);
    void OnGroupModify(TBizUnpacker& reader, int returnCode);
    void OnGroupDelete(TBizUnpacker& reader, int returnCode);
    void OnMemberAdd(TBizUnpacker& reader, int returnCode);
    void OnMemberModify(TBizUnpacker& reader, int returnCode);
    void OnMemberDelete(TBizUnpacker& reader, int returnCode);
    // The window message that advances the member-order save.
    void OnSaveMemberOrderNext(int returnCode);

    bool SavingMemberOrder() const { return savingMemberOrder_; }
    const std::deque<MemberOrderRecord>& OrderSaveQueue() const { return orderSaveQueue_; }

private:
    void BuildControls();
    // The translated word of an order type: 1 by base, 2 by total, else empty.
    static QString OrderTypeWord(int orderType);
    // The group number of the selected group row; -1 when none or not a number.
    int SelectedGroupNo() const;
    // The last member row with an account; 0 when none.
    int LastMemberRow() const;
    bool LinkDownWarned();
    // The group dialog for adding (1018) or changing (1019) a group, and its request.
    void EditGroup(int functionNo, const QString& number, const QString& name, int typeIndex);
    // Saves a moved member order first; the selected group row, 0 (with a message) when
    // none is selected.
    int GroupRowForMembers();
    void SaveOrderStep();
    void MoveMember(int by);
    // The order panel's group box follows the groups.
    void GroupsChanged();

    QWidget& window_;
    AgentWindowControls& controls_;
    AgentModel& model_;
    AgentAnswerReports& reports_;
    IAgentRequests& requests_;
    IAgentPageMoves& moves_;
    AgentVerifyPage& verifyPage_;
    QString pendingRowText_;
    std::deque<MemberOrderRecord> orderSaveQueue_;
    bool savingMemberOrder_ = false;
    QString lastStepError_;
};
