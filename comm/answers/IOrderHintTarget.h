#pragma once

#include <QString>

// What an order or cancel answer tells the user in the main window, and the tags it
// leaves there for what follows. Runs on the UI thread.
class IOrderHintTarget {
public:
    virtual ~IOrderHintTarget() = default;

    // The entrust hint line: kind 0 success (green), -1 error (red).
    virtual void ShowEntrustHint(int kind, const QString& text) = 0;
    virtual void SetCodeBoxTag(int tag) = 0;
    // Tag of the menu item "全部撤单": 1 while a cancel-all of single cancels runs.
    virtual int WithdrawAllTag() const = 0;
    virtual void SetWithdrawAllTag(int tag) = 0;
    virtual void PlayEventSound(char slot) = 0;
};
