#pragma once

#include <QDialog>
#include <QStringList>

class IAccountQueryHost;
class QComboBox;
class QListWidget;
class QPushButton;

// "自选行情设置": which contracts the own quote page, the own combination page or the
// four exchange pages show, and in which order. The available codes of one exchange
// stand on the left, the chosen ones on the right; OK writes the list files of the
// account folder, which the main window reads for its quote pages.
class TfrmSelfPriceSelect : public QDialog {
    Q_OBJECT
public:
    enum Kind {
        OwnContracts = 0,
        OwnCombinations = 1,
        ExchangeZZ = 11,
        ExchangeDL = 12,
        ExchangeSH = 13,
        ExchangeZJ = 14
    };

    explicit TfrmSelfPriceSelect(IAccountQueryHost& host, QWidget* parent = nullptr);

    void setKind(int kind) { kind_ = kind; }
    int kind() const { return kind_; }
    // The folder ends with a separator.
    void setAccountFolder(const QString& folder) { accountFolder_ = folder; }
    // The main window's margin lines: exchange code, contract code, name, … (commas).
    void setContractList(const QStringList& lines) { contracts_ = lines; }

    // The combination file of the chosen exchange has arrived.
    void ReloadArbitCodes();

    void cbbExchChange();
    void btnToRightClick();
    void btnAllToRightClick();
    void btnToLeftClick();
    void btnAllToLeftClick();
    void btnUPMoveClick();
    void btnDownMoveClick();
    void btnOKClick();

    // The chosen lines as the files keep them, in display order.
    const QStringList& chosenLines() const { return chosen_; }
    // What a list box shows of a stored line: "code|name", or the combination code.
    QString entryOf(const QString& line) const;

    // The file of a kind's list, or of an exchange page for "F1" to "F4".
    static QString listFileName(int kind);
    static QString exchangeFileName(int exchange);

    QComboBox* exchangeBox() const { return cbbExch_; }
    QListWidget* available() const { return lstAll_; }
    QListWidget* chosen() const { return lstSelect_; }

    // "取消" and Esc end with result 2, nothing written.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void setVisible(bool visible) override;

private:
    bool exchangeKind() const { return kind_ >= ExchangeZZ && kind_ <= ExchangeZJ; }
    // The chosen exchange, 1 to 4.
    int chosenExchange() const;
    void loadChosenLines();
    void dropStaleLines();
    void preChooseMissingExchanges();
    void fillAvailable(int exchange);
    void refillChosenBox();
    void selectAfterRemoval(QListWidget* list, int removed);
    void moveChosen(int step);
    bool writeLines(const QString& fileName, const QStringList& lines);

    IAccountQueryHost& host_;
    int kind_ = OwnContracts;
    QString accountFolder_;
    QStringList contracts_;
    QStringList chosen_;
    QComboBox* cbbExch_ = nullptr;
    QListWidget* lstAll_ = nullptr;
    QListWidget* lstSelect_ = nullptr;
};
