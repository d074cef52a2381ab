#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "AgentPageRoles.h"

class QAction;
class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class StringGrid;
struct CombineOrder;

// The page "预埋委托": the day's unsent parked orders of the agent, ticked and sent or
// deleted, or changed in the edit dialog. The file is the agent's own parked-order file
// in the folder "Combine" of the account folder. UI thread.
class AgentParkedPage : public QObject {
public:
    explicit AgentParkedPage(const AgentPageRoles& roles);

    QPushButton* btnSendPreEntrust = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QPushButton* btnDeletePreEntrust = nullptr;
    StringGrid* AdvGridPreEntrust = nullptr;
    // Above the grid while the file cannot be read: what happened and where the file is.
    QLabel* lblPreEntrustUnreadable = nullptr;
    QAction* mniPreMody = nullptr;

    // Runs a dialog modally; tests put in a runner that works the dialog's controls.
    std::function<int(QDialog&)> ExecDialog;

    QString FilePath() const;
    // Parks a validated order; a failed save is reported in a message box. The id, or
    // empty when nothing was parked.
    QString ParkOrder(const CombineOrder& order);
    // The grid from the file's unsent entries, newest first.
    void LoadCombinePreEntrusts();
    void chkSelectAllClick();
    void btnDeletePreEntrustClick();
    void btnSendPreEntrustClick();
    void mniPreModyClick();
    // The grid's current row back into its entry.
    void SaveParkedOrderRow();
    void RefreshParkedGroupNames();

    // The word of a group number and order type: "单客户下单" for group 0.
    static QString OrderModeName(int groupNo, const QString& entrustType);
    // The accounts of the clients that failed or skipped verification, each followed by
    // "|", as whole accounts only within the order record's 255 characters.
    static std::optional<std::string> UnverifiedAccountGroup(const class AgentModel& model);

private:
    void BuildControls();
    bool HasEntries() const;
    int Column(const char* name) const;
    void ShowFileReadable(bool readable);

    QWidget& window_;
    AgentWindowControls& controls_;
    AgentModel& model_;
    IAgentRequests& requests_;
    IAgentOrders& orders_;
    IAgentNotices& notices_;
    IAgentOptions& options_;
    IAgentTexts& texts_;
    bool fileUnreadable_ = false;
};
