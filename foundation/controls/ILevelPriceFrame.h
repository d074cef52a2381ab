#pragma once

#include <QString>

class ILevelPriceFrameHost;
class QWidget;
class StringGrid;
struct TArbitHqData;
struct THqData;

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
    // Receives the frame's cell clicks (the main window binds the order panel).
    virtual void SetHost(ILevelPriceFrameHost* host) = 0;
    // A new contract clears the frame; the same one changes nothing.
    virtual void SetCode(const QString& code) = 0;
    // Quote pushes; records of other contracts are ignored.
    virtual void ShowQuote(const THqData& quote) = 0;
    virtual void ShowCombinationQuote(const TArbitHqData& quote) = 0;
    // The clicked row of a quote grid, after SetCode with the row's code.
    virtual void LoadFromGridRow(const StringGrid& grid, int row) = 0;
    // The texts of a successful contract check answer of the frame's contract.
    virtual void ShowCheckAnswer(const QString& code, const QString& askPrice,
                                 const QString& preSquarePrice, const QString& openPrice,
                                 const QString& lastPrice, const QString& bidVolume,
                                 const QString& bidPrice, const QString& askVolume) = 0;
};
