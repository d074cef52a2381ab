#pragma once

#include <array>

#include <QColor>
#include <QString>

class IniFile;

// The per-status text colours of the order grids, MyTrade.ini [EntrustStatusColor].
class StatusColors {
public:
    StatusColors();

    // A missing file leaves the colours as they are.
    void ReadStatusColors(const IniFile& ini);
    // The colour of the first status name (translated) equal to the text; black for
    // any other text.
    QColor GetStatusColor(const QString& statusText) const;
    // The colour (BGR) of a key of the section, as "ColorAllOver"; 0 for an unknown key.
    int ColorOf(const char* key) const;

    static constexpr int Count = 17;

private:
    std::array<int, Count> colors_;
};
