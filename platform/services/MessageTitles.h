#pragma once

#include <QString>

// The few titles the system's message boxes carry.
struct MessageTitles {
    static QString operationHint() {
        return QStringLiteral("操作提示");
    }                                                                  // input and operation hints
    static QString errorInfo() { return QStringLiteral("错误信息"); }  // errors
    static QString systemHint() { return QStringLiteral("系统提示"); } // information
    static QString attention() { return QStringLiteral("注意"); } // connection failures at login
    static QString error() { return QStringLiteral("错误"); }     // a library that cannot be loaded
    static QString hint() {
        return QStringLiteral("提示");
    } // position operations, condition orders
    static QString operationInfo() {
        return QStringLiteral("操作信息");
    } // a refresh asked for too soon
};
