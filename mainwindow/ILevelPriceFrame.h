#pragma once

#include <QString>

class QWidget;

// The five-level quote frame that the main window shares with the agent plug-in.
class ILevelPriceFrame {
public:
    virtual ~ILevelPriceFrame() = default;
    virtual QWidget* Widget() = 0;
    // Labels the rows (sell 5 to 1, buy 1 to 5, latest, opening, ...) and clears the contract.
    virtual void Initialize() = 0;
    virtual QString CurrentCode() const = 0;
    virtual void ShowLevelOnePrices(const QString& code, const QString& askPrice,
                                    const QString& askVolume, const QString& bidPrice,
                                    const QString& bidVolume) = 0;
};
