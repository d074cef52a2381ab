#pragma once

class IAccountAnswerHost;
class IBookingAnswerHost;
class IQueryGridAnswerHost;
class ITransferAnswerHost;

// The parts of the main window that the query and bank answers fill, and the
// refreshes an answer asks for.
class IAnswerTargets {
public:
    virtual ~IAnswerTargets() = default;

    // The query answers' parts of the main window; null where none is attached.
    virtual IQueryGridAnswerHost* QueryGridAnswerHost() { return nullptr; }
    virtual IAccountAnswerHost* AccountAnswerHost() { return nullptr; }
    // The bank and booking answers' parts of the main window.
    virtual ITransferAnswerHost* TransferAnswerHost() { return nullptr; }
    virtual IBookingAnswerHost* BookingAnswerHost() { return nullptr; }
    virtual void btnRefreshClick() = 0;
    // The agent client list, when it is open, runs its group query again.
    virtual void ReloadProxyGroup() {}
};
