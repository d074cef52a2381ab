#pragma once

#include <QString>

#include "ModuleLibrary.h"

struct THqData;

// The trade card library c_fostrel.so in the quote page "交易卡": cards of prepared
// orders; a card action asks the host to fill the order entry, send the card or close
// its position.
class TradeCardManager final : public ModuleLibrary {
public:
    static constexpr const char* FileName = "c_fostrel.so";
    static constexpr int Marker = -999966;

    explicit TradeCardManager(IOutsideHost& host);

    bool LoadPlugin();
    // The quote text of a card: code ";" side ";" price ";" price ";" up ";" down ";".
    static QString CardText(const QString& card);

protected:
    void PluginCallback(void* data, std::intptr_t length, int code, std::intptr_t flag) override;
};
