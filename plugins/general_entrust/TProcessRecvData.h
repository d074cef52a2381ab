#pragma once

#include <QString>

class TBizUnpacker;
class TfrmCommTrade;

// The answer dispatcher of the plug-in and its three handlers (UI thread). Every
// other function number, the quote pushes and the returns are dropped.
class TProcessRecvData {
public:
    static void DispatchAnswer(TfrmCommTrade& form, int functionNo, int returnCode,
                               const QString& time, TBizUnpacker& reader);
    static void OnOrder(TfrmCommTrade& form, TBizUnpacker& reader, int returnCode);
    static void OnArbitQuery(TfrmCommTrade& form, TBizUnpacker& reader, int returnCode);
    static void OnCheckCode(TfrmCommTrade& form, TBizUnpacker& reader, int returnCode);
};
