#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

struct TArbitHqData;
struct THqData;
class ILevelPriceFrameHost;
class QLineEdit;
class StringGrid;

// The five-level quote frame: the five best asks and bids of one contract with their
// volumes, the last, opening and previous settlement prices. It subscribes to nothing;
// it shows what is fed to it for its own contract. Shared by the main window and the
// agent plug-in, so it knows neither of them: clicks go to its host.
class TFrameLevelPrice : public QFrame {
    Q_OBJECT
public:
    // Frame rows.
    static constexpr int AskRow1 = 4; // ask 1; asks 2 to 5 above it
    static constexpr int BidRow1 = 5; // bid 1; bids 2 to 5 below it
    static constexpr int LastRow = 10;
    static constexpr int OpenRow = 11;
    static constexpr int PreSquareRow = 12;
    static constexpr int RowCount = 14;
    static constexpr int PriceColumn = 1;
    static constexpr int VolumeColumn = 2;

    explicit TFrameLevelPrice(QWidget* parent = nullptr);

    void SetHost(ILevelPriceFrameHost* host) { host_ = host; }

    // Row labels written, no contract.
    void Initialize();
    // Limits 0, row labels written, every value cell "-".
    void ResetCells();
    // A new contract clears every value; the same contract again changes nothing.
    void SetCode(const QString& code);
    QString Code() const { return code_; }
    double UpLimit() const { return upLimit_; }
    double DownLimit() const { return downLimit_; }

    void ShowQuote(const THqData* quote);
    void ShowCombinationQuote(const TArbitHqData* quote);
    // The best prices and the limits from a row of a host quote grid, cells copied as
    // shown. The main window sets the code first; the agent window takes the row's.
    enum class RowCode { Keep, Take };
    void LoadFromGridRow(const StringGrid& grid, int row, RowCode rowCode = RowCode::Keep);
    // Rows 4, 5, 10, 11 and 12 from the texts of a contract check answer.
    void ShowCheckAnswer(const QString& code, const QString& askPrice,
                         const QString& preSquarePrice, const QString& openPrice,
                         const QString& lastPrice, const QString& bidVolume,
                         const QString& bidPrice, const QString& askVolume);
    // Rows 4 and 5 only (the main window's combination rows).
    void ShowBestQuotes(const QString& code, const QString& askPrice, const QString& bidVolume,
                        const QString& bidPrice, const QString& askVolume);

    static QString FormatPrice(double price);
    static QString FormatVolume(long long volume);

    QString Cell(int column, int row) const;
    // The row's price when it reads above 0.0001, else the last price; "-" reads "0".
    QString PriceForOrder(int row) const;
    // The text colour of a value cell: the last price against the previous settlement.
    QColor CellFontColor(int column, int row) const;

    QLineEdit* edtCode = nullptr;
    StringGrid* AdvGrid_LevelPrice = nullptr;

private:
    void SetCell(int column, int row, const QString& text);
    void SetLevel(int row, const QString& price, const QString& volume);
    void SetLevel(int row, double price, long long volume);

    ILevelPriceFrameHost* host_ = nullptr;
    QString code_;
    double upLimit_ = 0;
    double downLimit_ = 0;
};
