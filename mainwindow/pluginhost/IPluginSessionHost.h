#pragma once

#include <QByteArray>

// The session a plug-in ends or changes through SendCall: the unified access done, the
// program's end, the bill confirmed. A service with a body does nothing unless
// overridden, so a test fake leaves out what it does not watch.
class IPluginSessionHost {
public:
    virtual ~IPluginSessionHost() = default;

    virtual void UnionAccessDone(const QByteArray&) = 0;
    virtual void EndProgram() {}
    virtual void BillConfirmed() {}
};
