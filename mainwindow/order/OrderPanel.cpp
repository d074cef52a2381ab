/*
 * Shows the order entry form, fills it from quotes and contract answers, and hands checked orders
 * to the order road. A typed code clears the entry; leaving the code field asks the host for the
 * contract, and ApplyContractCheck brings in limits, price step, trading codes and open/close
 * items. The order button reads the fields into a record, lets the validator judge it and sends
 * what passed. Much state rides on the controls as ControlTag hints and tags: side, open/close
 * digit, exchange, price mode and price step. Code that moves a selection must keep its hint in
 * step, as SelectSide and SetKp do.
 */
#include "OrderPanel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include "ContractCheckAnswer.h"
#include "ContractQuoteRecord.h"
#include "ControlTag.h"
#include "DefaultAmounts.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "FocusCaption.h"
#include "FocusMarkStyle.h"
#include "FormKeys.h"
#include "ILevelPriceFrame.h"
#include "IOrderPanelHost.h"
#include "IOrderRoad.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "NumberText.h"
#include "OffTheRoad.h"
#include "ScrollingPanel.h"
#include "SelectionWhileFocused.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TFrameLevelPrice.h"
#include "THqData.h"
#include "TToolKit.h"
#include "UpDownButtons.h"
#include "uTranslation.h"

namespace {

// The parent owns the control and deletes it, so callers keep plain pointers.
template <class Control> Control* Named(QWidget* parent, const char* name) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QLineEdit* InfoField(QWidget* parent, const char* name) {
    QLineEdit* field = Named<QLineEdit>(parent, name);
    field->setReadOnly(true);
    return field;
}

const QColor kBuyColor(128, 0, 0);  // BGR 128, dark red
const QColor kSellColor(0, 128, 0); // BGR 0x8000, green

// The shortest decimal text, never an exponent.
QString Shortest(double value) {
    const QString text = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    // Negative zero would print as "-0". ApplyQuoteToOrderPanel compares the text with "0" to find
    // a missing price, and the price field's validator takes no sign.
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

// Taking the array by reference keeps its length N in the type; a plain char pointer would lose
// the bound of the fixed-width field.
template <std::size_t N> QString RecordText(const char (&field)[N]) {
    return QString::fromStdString(FixedText::readTrimmed(field));
}

// The text is a UTF-8 literal and goes through the translation here, so callers pass the
// untranslated words.
void Warn(QWidget* parent, const char* text) {
    MessageBoxService::current().show(parent, TransText(QString::fromUtf8(text), '0'),
                                      MessageTitles::operationHint(), MessageButtons::Ok,
                                      MessageIcon::Warning);
}

// The leading 6 must survive translation: SetKpItems finds the line by it, and SetKp takes it as
// the hint that btnEntrustClick compares with "6".
QString CloseTodayAndCloseItem() {
    return TransText(QStringLiteral("6 平今+平仓"), '2');
}

// The least width at which the box shows each of the texts whole in its text field.
int WidthShowingWhole(const QComboBox& box, const QStringList& texts) {
    int text = 0;
    for (const QString& item : texts)
        text = std::max(text, box.fontMetrics().horizontalAdvance(item));
    // The option is filled in by hand because the style measures from it alone; an editable or
    // frameless box gets a text field of another size.
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    const QStyle& style = *box.style();
    int width = style
                    .sizeFromContents(QStyle::CT_ComboBox, &option,
                                      QSize(text, box.fontMetrics().height()), &box)
                    .width();
    // The style's measure of the contents may leave the field a little short of them.
    for (int more = 0; more < 64; ++more, ++width) {
        // The style lays out the text field inside option.rect, so the rectangle is set anew for
        // each width tried. At most 64 pixels are added, so the loop ends even with a style that
        // does not give the field enough room.
        option.rect = QRect(0, 0, width, std::max(box.height(), box.sizeHint().height()));
        if (style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box)
                .width() >= text)
            break;
    }
    return width;
}

// Keeps the box at least as wide as its longest item, and as the items it may be given
// later, so that the panel does not change its width when they come.
void FitToItems(QComboBox* box, std::function<QStringList()> later = {}) {
    // Each connection below keeps its own copy of this function, and with it of later. The box is
    // the context object of the connections, so they end with it and the captured pointer is not
    // used after its deletion.
    const auto fit = [box, later = std::move(later)] {
        // Asked at every fit and not once at the start, so that the text is measured in the
        // language in force at that moment.
        QStringList texts = later ? later() : QStringList();
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        box->setMinimumWidth(WidthShowingWhole(*box, texts));
    };
    const QAbstractItemModel* items = box->model();
    QObject::connect(items, &QAbstractItemModel::rowsInserted, box, fit);
    QObject::connect(items, &QAbstractItemModel::rowsRemoved, box, fit);
    QObject::connect(items, &QAbstractItemModel::dataChanged, box, fit);
    QObject::connect(items, &QAbstractItemModel::modelReset, box, fit);
    fit();
}

// Looks an item up by its leading digit, since the words after it change with the language.
// Returns the first match, or -1 when there is none.
int ItemStartingWith(const QComboBox* box, QChar first) {
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).startsWith(first)) {
            return i;
        }
    }
    return -1;
}

// Double clicks and clicks of the panel's labels.
class LabelClicks : public QObject {
public:
    // Either function may be empty; that gesture is then ignored and the event goes on to the
    // label as usual.
    LabelClicks(QObject* parent, std::function<void()> onDoubleClick, std::function<void()> onClick)
        : QObject(parent), onDoubleClick_(std::move(onDoubleClick)), onClick_(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick && onDoubleClick_) {
            onDoubleClick_();
        } else if (event->type() == QEvent::MouseButtonRelease && onClick_) {
            // A double click brings two releases, so this runs twice for it: the hedge box is
            // turned and turned back.
            onClick_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onDoubleClick_;
    std::function<void()> onClick_;
};

// The price mode's caption is its switch: besides the double click, Tab reaches it, its
// focus frame shows, and Space turns it as a button.
class PriceModeLabel : public FocusCaption {
public:
    explicit PriceModeLabel(QWidget* parent) : FocusCaption(parent) {
        setFocusPolicy(Qt::TabFocus);
    }
    std::function<void()> onSpace;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && onSpace) {
            // A held Space would flip the mode to and fro. The repeats are swallowed by the return
            // below without calling onSpace.
            if (!event->isAutoRepeat())
                onSpace();
            return;
        }
        QLabel::keyPressEvent(event);
    }
};

// Key presses of the entry fields, before the field sees them.
class EntryKeys : public QObject {
public:
    // onKey gets the widget and the key event and answers whether it used the key up; true keeps
    // the press from the field.
    EntryKeys(QObject* parent, std::function<bool(QWidget*, QKeyEvent*)> onKey)
        : QObject(parent), onKey_(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::KeyPress && widget) {
            // The result goes straight back to Qt: true stops the event here, false lets the field
            // handle it as normal typing.
            return onKey_(widget, static_cast<QKeyEvent*>(event));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QWidget*, QKeyEvent*)> onKey_;
};

// A combo box that lets its owner refill the list right before it drops down.
class DropDownCombo : public QComboBox {
public:
    DropDownCombo(QWidget* parent, std::function<void()> beforeDropDown)
        : QComboBox(parent), beforeDropDown_(std::move(beforeDropDown)) {}
    void showPopup() override {
        // The refill must come first: the base class sizes and shows the list from the items it
        // finds at that moment.
        beforeDropDown_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> beforeDropDown_;
};

// Calls onExit when the watched field loses the keyboard focus. The event is passed on, so the
// field still does its own work on losing it.
class FocusLeaves : public QObject {
public:
    FocusLeaves(QObject* parent, std::function<void()> onExit)
        : QObject(parent), onExit_(std::move(onExit)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The field's own drop-down list takes and gives back the focus without leaving
        // the field.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            onExit_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onExit_;
};

// The down button treats anything under this as zero, so that the small remainder of a
// floating-point subtraction does not stay in the price field.
constexpr double kMinPrice = 0.0001;

} // namespace

// The digit stands outside the translated words, so it is the same in every language; SetKpItems
// and SetKp both depend on it as the first character.
QString OrderPanel::CloseTodayItem() {
    return QStringLiteral("4 ") + TransText(QStringLiteral("平今仓"), '2');
}

// The child fields are deleted later, by the QWidget destructor, when this class's members are
// already gone. A field losing the focus then would run an exit handler on them, so the watchers
// go first. Each watcher is also its field's child; deleting it here takes it off that list, so it
// is not deleted twice.
OrderPanel::~OrderPanel() {
    for (QObject* watcher : exitWatchers_)
        delete watcher;
}

// Builds the controls first, then the captions that take them as buddies, then the layouts and the
// connections. The calls at the end set the starting side, rows and buttons and need all of these
// to exist.
OrderPanel::OrderPanel(const OrderPanelRoles& host, IOrderRoad& road, QWidget* parent)
    : QWidget(parent), host_(host), road_(road) {
    setObjectName(QStringLiteral("pnlEntrust"));
    cbbEntrustCode = new DropDownCombo(this, [this] { cbbEntrustCodeDropDown(); });
    cbbEntrustCode->setObjectName(QStringLiteral("cbbEntrustCode"));
    cbbEntrustCode->setEditable(true);
    cbbFutuAccount = new DropDownCombo(this, [this] { cbbFutuAccountDropDown(); });
    cbbFutuAccount->setObjectName(QStringLiteral("cbbFutuAccount"));
    cbbEntrustBS = Named<QComboBox>(this, "cbbEntrustBS");
    // The digit in front of each item is its code: cbbEntrustBSChange looks for it in the chosen
    // text, and the hint carries it to the validator and the quantity query.
    cbbEntrustBS->addItems({QStringLiteral("1 买入"), QStringLiteral("2 卖出")});
    ControlTag::setHint(cbbEntrustBS, QStringLiteral("1"));
    cbbEntrustKP = Named<QComboBox>(this, "cbbEntrustKP");
    cbbEntrustKP->addItems({QStringLiteral("1 开仓"), QStringLiteral("2 平仓")});
    ControlTag::setHint(cbbEntrustKP, QStringLiteral("1"));
    for (QComboBox* box : {static_cast<QComboBox*>(cbbFutuAccount), cbbEntrustBS, cbbEntrustKP})
        FocusMarkStyle::Mark(*box);
    // The translated items and the close-today line a contract brings are shown whole; the
    // close-today-and-close line, only on with its setting, widens the box when it comes.
    FitToItems(cbbFutuAccount);
    FitToItems(cbbEntrustBS);
    // The close-today line is measured although it is not in the list yet, so the box keeps its
    // width when SetKpItems inserts it.
    FitToItems(cbbEntrustKP, [] { return QStringList{CloseTodayItem()}; });
    edtEntrustPrice = Named<QLineEdit>(this, "edtEntrustPrice");
    edtEntrustPrice->setMaxLength(16);
    // Only digits and one decimal point can be typed: no sign, no exponent.
    edtEntrustPrice->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), edtEntrustPrice));
    auto* priceMode = Named<PriceModeLabel>(this, "lblEntrustPrice");
    // Space and the double click run the same handler, so both turn the mode and both save it.
    priceMode->onSpace = [this] { lblEntrustPriceDblClick(); };
    lblEntrustPrice = priceMode;
    lblEntrustPrice->setText(QStringLiteral("固定价"));
    edtEntrustAmount = Named<QLineEdit>(this, "edtEntrustAmount");
    edtEntrustAmount->setMaxLength(10);
    edtEntrustAmount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), edtEntrustAmount));
    udEntrustPrice = Named<UpDownButtons>(this, "udEntrustPrice");
    udEntrustAmount = Named<UpDownButtons>(this, "udEntrustAmount");
    // Each up-down pair is no taller than its edit, so that a low window keeps the rows.
    for (UpDownButtons* steps : {udEntrustPrice, udEntrustAmount}) {
        steps->setFixedWidth(16);
        steps->setFixedHeight(edtEntrustPrice->sizeHint().height());
        steps->upButton()->setMinimumHeight(1);
        steps->downButton()->setMinimumHeight(1);
    }
    chkHedge = Named<QCheckBox>(this, "chkHedge");
    FocusMarkStyle::Mark(*chkHedge);
    lblHedge = new FocusCaption(this, chkHedge);
    lblHedge->setObjectName(QStringLiteral("lblHedge"));
    lblHedge->setText(QStringLiteral("套保"));
    btnEntrust = Named<QPushButton>(this, "btnEntrust");
    btnEntrust->setText(QStringLiteral("下单"));
    btnMarketOrder = Named<QPushButton>(this, "btnMarketOrder");
    btnMarketOrder->setText(QStringLiteral("市价下单"));
    btnCancel = Named<QPushButton>(this, "btnCancel");
    btnCancel->setText(QStringLiteral("取消"));
    for (QPushButton* button : {btnEntrust, btnMarketOrder, btnCancel})
        FocusMarkStyle::Mark(*button);
    lbledtBuyPrice = InfoField(this, "lbledtBuyPrice");
    lbledtSellPrice = InfoField(this, "lbledtSellPrice");
    lbledtEnableMoney = InfoField(this, "lbledtEnableMoney");
    lbledtHoldInfo = InfoField(this, "lbledtHoldInfo");
    lbledtEnableAmount = InfoField(this, "lbledtEnableAmount");
    lbledtMaxEnableAmount = InfoField(this, "lbledtMaxEnableAmount");
    lbledtUpLimit = InfoField(this, "lbledtUpLimit");
    lbledtDownLimit = InfoField(this, "lbledtDownLimit");

    // Each label is its field's buddy, so that it translates as the field's label.
    const auto caption = [this](const char* name, const char* text, QWidget* buddy) {
        QLabel* label = Named<QLabel>(this, name);
        label->setText(QString::fromUtf8(text));
        label->setBuddy(buddy);
        return label;
    };
    lblEntrustCode = caption("lblEntrustCode", "合约", cbbEntrustCode);
    lblFutuAccount = caption("lblFutuAccount", "交易编码", cbbFutuAccount);
    lblEntrustBS = caption("lblEntrustBS", "买卖", cbbEntrustBS);
    lblEntrustKP = caption("lblEntrustKP", "开平", cbbEntrustKP);
    lblEntrustAmount = caption("lblEntrustAmount", "手数", edtEntrustAmount);
    lblEntrustPrice->setBuddy(edtEntrustPrice);
    // The captions stand in the order of InfoFields(), as PlaceInfoFields pairs the two by index.
    // ArrangeInfoFields also counts on the first two being those of the bid and the ask.
    infoLabels_ = {caption("lblBuyPrice", "买价", lbledtBuyPrice),
                   caption("lblSellPrice", "卖价", lbledtSellPrice),
                   caption("lblEnableMoney", "可用金", lbledtEnableMoney),
                   caption("lblHoldInfo", "买持/卖持", lbledtHoldInfo),
                   caption("lblEnableAmount", "实际可下单量", lbledtEnableAmount),
                   caption("lblMaxEnableAmount", "最大可下单量", lbledtMaxEnableAmount),
                   caption("lblDownLimit", "跌停价", lbledtDownLimit),
                   caption("lblUpLimit", "涨停价", lbledtUpLimit)};

    column_ = new QVBoxLayout(this);
    // The entry fields and, in the horizontal strip, the buttons beside them.
    topRow_ = new QHBoxLayout;
    column_->addLayout(topRow_);
    entryGrid_ = new QGridLayout;
    topRow_->addLayout(entryGrid_);
    buttons_ = new QGridLayout;
    column_->addLayout(buttons_);
    // The information fields give way first where the window is low: they scroll, while
    // the entry fields and the buttons above them stay whole.
    infoScroll_ = new ScrollingPanel(Qt::Vertical, this);
    infoScroll_->setObjectName(QStringLiteral("sbxEntrustInfo"));
    auto* infoPanel = new QWidget;
    infoPanel->setObjectName(QStringLiteral("pnlEntrustInfo"));
    infoGrid_ = new QGridLayout(infoPanel);
    infoGrid_->setContentsMargins(0, 0, 0, 0);
    // The fields stand close, one under the other as in a table, so that a low window
    // still holds them all.
    infoGrid_->setVerticalSpacing(1);
    infoScroll_->SetPanel(infoPanel);
    column_->addWidget(infoScroll_, 1);
    PlaceInfoFields();
    QPalette down = lbledtDownLimit->palette();
    down.setColor(QPalette::Text, QColor(0, 128, 0));
    lbledtDownLimit->setPalette(down);
    QPalette up = lbledtUpLimit->palette();
    up.setColor(QPalette::Text, QColor(255, 0, 0));
    lbledtUpLimit->setPalette(up);

    connect(btnEntrust, &QPushButton::clicked, this, [this] { btnEntrustClick(); });
    connect(btnMarketOrder, &QPushButton::clicked, this, [this] { btnMarketOrderClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(udEntrustPrice, &UpDownButtons::clicked, this,
            [this](bool up) { udEntrustPriceClick(up); });
    connect(udEntrustAmount, &UpDownButtons::clicked, this,
            [this](bool up) { udEntrustAmountClick(up); });
    // Only the user's choice runs the change handlers; the panel's own selections do not.
    connect(cbbEntrustBS, &QComboBox::activated, this, [this] { cbbEntrustBSChange(); });
    connect(cbbEntrustKP, &QComboBox::activated, this, [this] { cbbEntrustKPChange(); });
    connect(cbbEntrustCode, &QComboBox::activated, this, [this] { QuickFillFromQuoteRow(); });
    // The filter is a child of the label it watches, so it lives exactly as long as that label and
    // needs no other owner.
    lblEntrustPrice->installEventFilter(new LabelClicks(
        lblEntrustPrice, [this] { lblEntrustPriceDblClick(); }, nullptr));
    lblHedge->installEventFilter(new LabelClicks(lblHedge, nullptr, [this] { lblHedgeClick(); }));
    lblFutuAccount->installEventFilter(new LabelClicks(
        lblFutuAccount, [this] { lblFutuAccountDblClick(); }, nullptr));
    lbledtBuyPrice->installEventFilter(new LabelClicks(
        lbledtBuyPrice, [this] { lbledtBuyPriceDblClick(); }, nullptr));
    lbledtSellPrice->installEventFilter(new LabelClicks(
        lbledtSellPrice, [this] { lbledtSellPriceDblClick(); }, nullptr));
    // Only typing is an edit: the panel's own writes of the code do not clear the entry.
    connect(cbbEntrustCode->lineEdit(), &QLineEdit::textEdited, this,
            [this] { cbbEntrustCodeChange(); });
    // The watchers are also kept in exitWatchers_, because the destructor has to delete them ahead
    // of the fields they belong to.
    exitWatchers_.push_back(new FocusLeaves(cbbEntrustCode, [this] { cbbEntrustCodeExit(); }));
    cbbEntrustCode->installEventFilter(exitWatchers_.back());
    exitWatchers_.push_back(new FocusLeaves(edtEntrustPrice, [this] { edtEntrustPriceExit(); }));
    edtEntrustPrice->installEventFilter(exitWatchers_.back());
    // textEdited comes from the user's typing and not from setText, so a price the panel writes
    // does not count as typed. The flag makes ApplyContractCheck leave the price alone;
    // StabilizePrice may end the following of quotes.
    connect(edtEntrustPrice, &QLineEdit::textEdited, this, [this] {
        priceTyped_ = true;
        StabilizePrice();
    });
    // Enter picks nothing into the code list: it only moves on.
    cbbEntrustCode->setInsertPolicy(QComboBox::NoInsert);
    auto* keys = new EntryKeys(this, [this](QWidget* sender, QKeyEvent* event) {
        // The handler works on a copy of the key and sets it to 0 once it has used it up. The
        // event itself is unchanged, which is why Enter is read from the event again below.
        int key = event->key();
        // A press that comes with key 0 must go on to the field at once: after the handler, 0
        // would be read as used up.
        if (key == 0) {
            return false;
        }
        cbbEntrustCodeKeyDown(sender, key, event->modifiers());
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Enter in the code field is stopped even where the handler left it standing, so the combo
        // box does not act on it as well.
        return key == 0 || (enter && sender == cbbEntrustCode);
    });
    for (QWidget* field :
         std::initializer_list<QWidget*>{cbbEntrustCode, cbbFutuAccount, cbbEntrustBS, chkHedge,
                                         cbbEntrustKP, edtEntrustPrice, edtEntrustAmount}) {
        field->installEventFilter(keys);
    }
    for (QLineEdit* field : {edtEntrustPrice, edtEntrustAmount})
        SelectionWhileFocused::install(field);
    // ArrangeFields has to run before ArrangeButtons: it stores the digits in tabDigits_, from
    // which PlaceButtons rebuilds the tab order once the buttons have their cells.
    SelectSide(0);
    ArrangeFields(QStringLiteral("12345"));
    ArrangeButtons(false, false, false);
}

// The one place that fixes the order of the information fields, for the rows, the strip and the
// tab order. A change here needs the same change in infoLabels_.
std::array<QLineEdit*, 8> OrderPanel::InfoFields() const {
    return {lbledtBuyPrice,     lbledtSellPrice,       lbledtEnableMoney, lbledtHoldInfo,
            lbledtEnableAmount, lbledtMaxEnableAmount, lbledtDownLimit,   lbledtUpLimit};
}

// Can be run at any time: each widget is taken out of the grid before it is put into its new cell,
// so none ends up in two cells.
void OrderPanel::PlaceInfoFields() {
    const std::array<QLineEdit*, 8> info = InfoFields();
    for (int at = 0; at < 8; ++at) {
        infoGrid_->removeWidget(infoLabels_[at]);
        infoGrid_->removeWidget(info[at]);
    }
    // Top to bottom in the vertical panel, one row in the horizontal strip; the room left
    // over stays below or beside them.
    for (int at = 0; at < 8; ++at) {
        // Label and field number 3, for example, go to row 3, columns 0 and 1 in the vertical
        // panel, and to row 0, columns 6 and 7 in the strip.
        infoGrid_->addWidget(infoLabels_[at], horizontal_ ? 0 : at, horizontal_ ? 2 * at : 0);
        // In the panel every field ends at its right edge, one of a set width too.
        const bool setWidth = info[at]->minimumWidth() == info[at]->maximumWidth();
        infoGrid_->addWidget(info[at], horizontal_ ? 0 : at, horizontal_ ? 2 * at + 1 : 1,
                             setWidth && !horizontal_ ? Qt::AlignRight : Qt::Alignment());
    }
    // The eight pairs fill rows 0 to 7 or columns 0 to 15. The empty row 8, or row 1 and column 16
    // in the strip, take the spare room. Each stretch is also set back to 0 for the other
    // direction, or it would linger after a turn.
    infoGrid_->setRowStretch(1, horizontal_ ? 1 : 0);
    infoGrid_->setRowStretch(8, horizontal_ ? 0 : 1);
    infoGrid_->setColumnStretch(16, horizontal_ ? 1 : 0);
    infoScroll_->SetDirection(horizontal_ ? Qt::Horizontal : Qt::Vertical);
}

// The fields are placed again because PlaceInfoFields reads a set width from equal minimum and
// maximum widths and picks the alignment by it.
void OrderPanel::SetInfoFieldWidth(QLineEdit* field, int width) {
    field->setFixedWidth(width);
    PlaceInfoFields();
}

// Tells how many pixels of height the information fields lack to be seen without scrolling: a
// panel that wants 200 in a viewport of 160 gives 40. It is 0 when they fit, when they are hidden
// and in the strip, which scrolls sideways.
int OrderPanel::InfoShortfall() const {
    if (horizontal_ || infoScroll_->isHidden())
        return 0;
    return std::max(0,
                    infoScroll_->Panel()->sizeHint().height() - infoScroll_->viewport()->height());
}

// Moves the buttons and the information fields but not the entry fields. ArrangeFields has to be
// called afterwards to lay those out in the new direction; it also renews the tab order, which
// PlaceButtons does not do in the strip.
void OrderPanel::SetHorizontal(bool horizontal) {
    if (horizontal == horizontal_)
        return;
    horizontal_ = horizontal;
    // The buttons follow the fields in the strip; they stand below them in the panel.
    if (horizontal)
        column_->removeItem(buttons_);
    else
        topRow_->removeItem(buttons_);
    // A layout can sit in one parent at a time, so it was taken out of the old one first. Index 1
    // of the column is the place right under topRow_ and above the information fields.
    if (horizontal)
        topRow_->addLayout(buttons_);
    else
        column_->insertLayout(1, buttons_);
    PlaceButtons();
    PlaceInfoFields();
}

// A null button is accepted and leaves the park button out of the layout. Any other becomes a
// child of the panel, which then owns it.
void OrderPanel::SetParkButton(QPushButton* button) {
    parkButton_ = button;
    // The panel's own also while hidden, so that it moves with the panel.
    if (button != nullptr) {
        button->setParent(this);
        FocusMarkStyle::Mark(*button);
    }
    PlaceButtons();
}

// The wishes are stored and not just applied, because SetHorizontal, SetParkButton and SetMiniMode
// lay the buttons out again later and must find them.
void OrderPanel::ArrangeButtons(bool marketOrder, bool parkOrder, bool clearButton) {
    marketOrder_ = marketOrder;
    parkOrder_ = parkOrder;
    clearButton_ = clearButton;
    PlaceButtons();
}

// Works out from the stored wishes which buttons show, then gives each its cell. The strip has one
// row: order, park, market, clear. The panel has two columns, with the order button on the right
// and the others stacked on its left.
void OrderPanel::PlaceButtons() {
    const bool park = parkOrder_ && parkButton_ != nullptr;
    // The small window does without the clear button whatever ArrangeButtons asked for.
    const bool clear = clearButton_ && !mini_;
    std::vector<QPushButton*> others;
    if (park)
        others.push_back(parkButton_);
    if (marketOrder_)
        others.push_back(btnMarketOrder);
    if (clear)
        others.push_back(btnCancel);
    // All are taken out before any is put back, since both the cells and the number of rows the
    // order button covers depend on how many are shown.
    for (QPushButton* button : {btnEntrust, btnMarketOrder, btnCancel, parkButton_})
        if (button != nullptr)
            buttons_->removeWidget(button);
    btnMarketOrder->setVisible(marketOrder_);
    btnCancel->setVisible(clear);
    if (parkButton_ != nullptr)
        parkButton_->setVisible(park);
    if (horizontal_) {
        btnEntrust->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        buttons_->addWidget(btnEntrust, 0, 0);
        int column = 1;
        for (QPushButton* button : others)
            buttons_->addWidget(button, 0, column++);
        return;
    }
    // Two rows at most: with three buttons beside it the order button gives up the
    // lower half of its column to the clear button.
    const bool clearUnder = others.size() == 3;
    // The list is filled in the order park, market, clear, so with three entries the last is the
    // clear button. It leaves the left column here and goes under the order button below.
    if (clearUnder)
        others.pop_back();
    // With two buttons on the left the order button covers rows 0 and 1 beside them. With one or
    // none it keeps to row 0, and with three the clear button has its row 1.
    const bool tall = others.size() == 2 && !clearUnder;
    for (std::size_t row = 0; row < others.size(); ++row)
        buttons_->addWidget(others[row], static_cast<int>(row), 0);
    btnEntrust->setSizePolicy(QSizePolicy::Minimum,
                              tall ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    buttons_->addWidget(btnEntrust, 0, 1, tall ? 2 : 1, 1);
    if (clearUnder)
        buttons_->addWidget(btnCancel, 1, 1);
    // The tab order is read from the cells just given, so it can be made only now.
    ArrangeTabOrder(tabDigits_);
}

// Each digit stands for a field: 1 the contract and the trading code, 2 the side with the hedge
// box, 3 open/close, 4 the price, 5 the lots. Their sequence is the sequence on screen: "12345"
// fills rows 0 to 5 of the panel, as digit 1 takes two rows. Other characters are skipped.
void OrderPanel::ArrangeFields(const QString& orderDigits) {
    // Deleting a layout item leaves its widget alone; the widgets belong to the panel. The nested
    // layout of the hedge box is an item too and goes with this, so it is made anew below.
    while (QLayoutItem* item = entryGrid_->takeAt(0))
        delete item;
    int row = 0;
    int column = 0;
    // Vertical: a row per field, the label left of it. Horizontal: a column per field,
    // the label above it, the hedge box first.
    const auto place = [&](QWidget* label, QWidget* field, QWidget* extra = nullptr) {
        // A field with up-down buttons takes two columns in the strip, and its label is stretched
        // over both. In the panel the buttons go to column 2 of the same row.
        if (horizontal_) {
            entryGrid_->addWidget(label, 0, column, 1, extra != nullptr ? 2 : 1);
            entryGrid_->addWidget(field, 1, column++);
            if (extra != nullptr)
                entryGrid_->addWidget(extra, 1, column++);
            return;
        }
        entryGrid_->addWidget(label, row, 0);
        entryGrid_->addWidget(field, row, 1);
        if (extra != nullptr)
            entryGrid_->addWidget(extra, row, 2);
        ++row;
    };
    const auto hedgeBox = [&](int at, int boxColumn) {
        auto* hedge = new QHBoxLayout;
        hedge->setContentsMargins(0, 0, 0, 0);
        hedge->addWidget(chkHedge);
        hedge->addWidget(lblHedge);
        entryGrid_->addLayout(hedge, at, boxColumn);
    };
    // The box takes column 0 before any field is placed. It sits in row 1, level with the fields,
    // while row 0 holds the labels.
    if (horizontal_ && orderDigits.contains(QLatin1Char('2')))
        hedgeBox(1, column++);
    for (const QChar digit : orderDigits) {
        switch (digit.unicode()) {
        case u'1':
            place(lblEntrustCode, cbbEntrustCode);
            place(lblFutuAccount, cbbFutuAccount);
            break;
        case u'2': {
            place(lblEntrustBS, cbbEntrustBS);
            // place has already moved on to the next row, so the row of the side is row - 1.
            if (!horizontal_)
                hedgeBox(row - 1, 2);
            break;
        }
        case u'3':
            place(lblEntrustKP, cbbEntrustKP);
            break;
        case u'4':
            place(lblEntrustPrice, edtEntrustPrice, udEntrustPrice);
            break;
        case u'5':
            place(lblEntrustAmount, edtEntrustAmount, udEntrustAmount);
            break;
        default:
            break;
        }
    }
    // A field the order leaves out stays out of sight rather than floating loose.
    for (QWidget* field : std::initializer_list<QWidget*>{
             lblEntrustCode, cbbEntrustCode, lblFutuAccount, cbbFutuAccount, lblEntrustBS,
             cbbEntrustBS, lblEntrustKP, cbbEntrustKP, lblEntrustPrice, edtEntrustPrice,
             lblEntrustAmount, edtEntrustAmount, udEntrustPrice, udEntrustAmount})
        field->setHidden(entryGrid_->indexOf(field) < 0);
    // The hedge box lies in a nested layout, where indexOf of the grid does not find it, so it
    // follows the side field instead.
    chkHedge->setHidden(cbbEntrustBS->isHidden());
    lblHedge->setHidden(cbbEntrustBS->isHidden());
    ArrangeTabOrder(orderDigits);
}

// Carries a half-filled order over to another panel together with the hints and tags behind it.
// Nothing here counts as typing or as a user's choice, so the other panel's change handlers do not
// run and no query goes out.
void OrderPanel::CopyEntryTo(OrderPanel& other) const {
    other.SelectSide(cbbEntrustBS->currentIndex() == 1 ? 1 : 0);
    other.cbbEntrustCode->setEditText(cbbEntrustCode->currentText());
    // The exchange hint goes with the text, or the other panel would judge the contract without
    // its exchange. A tag of 1 marks a code not yet checked, so leaving the field over there still
    // asks for it.
    ControlTag::setHint(other.cbbEntrustCode, ControlTag::hint(cbbEntrustCode));
    ControlTag::setTag(other.cbbEntrustCode, ControlTag::tag(cbbEntrustCode));
    // With no trading code chosen here, the other panel keeps its own list and choice.
    if (cbbFutuAccount->currentIndex() >= 0) {
        other.cbbFutuAccount->clear();
        for (int i = 0; i < cbbFutuAccount->count(); ++i)
            other.cbbFutuAccount->addItem(cbbFutuAccount->itemText(i));
        other.cbbFutuAccount->setCurrentIndex(cbbFutuAccount->currentIndex());
        ControlTag::setHint(other.cbbFutuAccount, ControlTag::hint(cbbFutuAccount));
    }
    other.chkHedge->setChecked(chkHedge->isChecked());
    // The lines are copied one by one because the list differs by exchange; the index set below
    // means the same line only if both lists agree.
    other.cbbEntrustKP->clear();
    for (int i = 0; i < cbbEntrustKP->count(); ++i)
        if (other.cbbEntrustKP->findText(cbbEntrustKP->itemText(i)) < 0)
            other.cbbEntrustKP->addItem(cbbEntrustKP->itemText(i));
    other.cbbEntrustKP->setCurrentIndex(cbbEntrustKP->currentIndex());
    ControlTag::setHint(other.cbbEntrustKP, ControlTag::hint(cbbEntrustKP));
    other.edtEntrustPrice->setText(edtEntrustPrice->text());
    // setText does not raise this flag, so it is handed over by hand. Without it, an answer could
    // replace a price the user had typed in the first panel.
    other.priceTyped_ = priceTyped_;
    other.edtEntrustAmount->setText(edtEntrustAmount->text());
    other.ShowContractInfo(lbledtUpLimit->text(), lbledtDownLimit->text(), lbledtBuyPrice->text(),
                           lbledtSellPrice->text(), lbledtEnableMoney->text(),
                           lbledtHoldInfo->text());
    other.lbledtEnableAmount->setText(lbledtEnableAmount->text());
    other.lbledtMaxEnableAmount->setText(lbledtMaxEnableAmount->text());
    // The price step goes along as well, so the up and down buttons work in the other panel before
    // a contract answer comes.
    ControlTag::setTag(other.edtEntrustPrice, ControlTag::tag(edtEntrustPrice));
}

// The flag is set before PlaceButtons, which reads it to drop the clear button.
// QuickFillFromQuoteRow and ApplyContractCheck read it too, since the small window sets its prices
// by other rules.
void OrderPanel::SetMiniMode(bool mini) {
    mini_ = mini;
    if (mini) {
        // Seventeen rows in the small window's height: the rows close up.
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(2);
        for (QGridLayout* grid : {entryGrid_, buttons_, infoGrid_}) {
            grid->setHorizontalSpacing(4);
            grid->setVerticalSpacing(2);
        }
        // The small window is sized to show every field.
        infoScroll_->SetScrolling(false);
    }
    PlaceButtons();
}

void OrderPanel::ArrangeInfoFields(bool hideBestPrices) {
    // Captions 0 and 1 belong to the bid and the ask, by the order kept in InfoFields().
    for (QWidget* field : std::initializer_list<QWidget*>{infoLabels_[0], infoLabels_[1],
                                                          lbledtBuyPrice, lbledtSellPrice})
        field->setHidden(hideBestPrices);
}

// Builds one chain: the entry fields in the sequence of the digits, then the buttons, then the
// information fields. The digits are kept so that PlaceButtons can rebuild the chain when only the
// buttons have moved.
void OrderPanel::ArrangeTabOrder(const QString& orderDigits) {
    tabDigits_ = orderDigits;
    std::vector<QWidget*> chain;
    for (const QChar digit : orderDigits) {
        switch (digit.unicode()) {
        case u'1':
            chain.insert(chain.end(), {cbbEntrustCode, cbbFutuAccount});
            break;
        case u'2':
            // The hedge box where it is seen: beside the side, or first in the strip.
            if (horizontal_)
                chain.insert(chain.begin(), chkHedge);
            chain.push_back(cbbEntrustBS);
            if (!horizontal_)
                chain.push_back(chkHedge);
            break;
        case u'3':
            chain.push_back(cbbEntrustKP);
            break;
        case u'4':
            // The price mode stands left of the price, so Tab meets it first.
            chain.insert(chain.end(), {lblEntrustPrice, edtEntrustPrice});
            break;
        case u'5':
            chain.push_back(edtEntrustAmount);
            break;
        default:
            break;
        }
    }
    // The buttons as they are seen: column by column, each from the top, the ones left out
    // of the layout last.
    std::vector<std::pair<std::pair<int, int>, QWidget*>> placed;
    for (QPushButton* button : {btnEntrust, parkButton_, btnMarketOrder, btnCancel}) {
        if (button == nullptr)
            continue;
        const int index = buttons_->indexOf(button);
        // A button with no cell keeps 99 and 99, which sorts it behind every button that has one.
        int row = 99;
        int column = 99;
        int rowSpan = 0;
        int columnSpan = 0;
        if (index >= 0)
            buttons_->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // The column comes first in the sort key. With park at row 0 and market at row 1 of column
        // 0, and the order button in column 1, Tab goes park, market, order.
        placed.push_back({{column, row}, button});
    }
    // Buttons out of the layout share the key 99, 99; the stable sort keeps them in the sequence
    // of the list above, so the chain comes out the same each time.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& button : placed)
        chain.push_back(button.second);
    // The information fields last, top down.
    const std::array<QLineEdit*, 8> info = InfoFields();
    chain.insert(chain.end(), info.begin(), info.end());
    FormKeys::setTabOrder(chain);
}

// Takes one picture of all that the validator needs, so the check works on fixed values and does
// not touch the controls. Hints go along with the texts, since the hint holds the code behind a
// translated line.
OrderPanelInput OrderPanel::ReadPanel() const {
    OrderPanelInput panel;
    panel.billUnconfirmed = host_.checks.BillUnconfirmed();
    panel.openWithoutBillRight = host_.checks.OpenWithoutBillRight();
    panel.kpIndex = cbbEntrustKP->currentIndex();
    panel.codeText = cbbEntrustCode->currentText();
    panel.exchangeHint = ControlTag::hint(cbbEntrustCode);
    panel.tradingCodeText = cbbFutuAccount->currentText();
    panel.bsText = cbbEntrustBS->currentText();
    panel.bsHint = ControlTag::hint(cbbEntrustBS);
    panel.kpText = cbbEntrustKP->currentText();
    panel.kpHint = ControlTag::hint(cbbEntrustKP);
    panel.priceText = edtEntrustPrice->text();
    panel.lotsText = edtEntrustAmount->text();
    panel.upLimitText = lbledtUpLimit->text();
    panel.downLimitText = lbledtDownLimit->text();
    panel.hedgeChecked = chkHedge->isChecked();
    panel.shfeMarketToLimitPrice = host_.options.ShfeMarketToLimitPrice();
    return panel;
}

// None leaves the focus where it is, which suits a verdict that blames no field.
void OrderPanel::Focus(OrderPanelField field) {
    switch (field) {
    case OrderPanelField::Code:
        cbbEntrustCode->setFocus();
        break;
    case OrderPanelField::BuySell:
        cbbEntrustBS->setFocus();
        break;
    case OrderPanelField::OpenClose:
        cbbEntrustKP->setFocus();
        break;
    case OrderPanelField::Price:
        edtEntrustPrice->setFocus();
        break;
    case OrderPanelField::Lots:
        edtEntrustAmount->setFocus();
        break;
    case OrderPanelField::None:
        break;
    }
}

// Checks and sends what the panel holds; true means that an order went out. It is called by the
// button and by btnMarketOrderClick, which sets the price first. Every way out has to enable the
// button again.
bool OrderPanel::btnEntrustClick() {
    // Disabled for the whole run, so a second click that arrives while a message box or a send is
    // open cannot start the same order again.
    btnEntrust->setEnabled(false);
    const OrderPanelVerdict verdict = OrderPanelValidator::Validate(ReadPanel());
    // The validator may settle the codes and the price text. They are written back before the
    // verdict is looked at, so that the panel shows what was judged also when the order is turned
    // down.
    ControlTag::setHint(cbbEntrustBS, verdict.bsHint);
    ControlTag::setHint(cbbEntrustKP, verdict.kpHint);
    if (verdict.priceText != edtEntrustPrice->text()) {
        edtEntrustPrice->setText(verdict.priceText);
    }
    if (!verdict.ok) {
        host_.window.ShowReturnMessage(0, TransText(verdict.fault, '0'));
        Focus(verdict.focus);
        btnEntrust->setEnabled(true);
        return false;
    }
    // An empty text wipes the complaint of an earlier try from the hint line.
    host_.window.ShowReturnMessage(0, QString());
    if (!host_.checks.IsTradeLinkUp()) {
        Warn(this, "交易服务器断开连接，请稍候重试！");
        btnEntrust->setEnabled(true);
        return false;
    }
    bool sent = false;
    // Code 6 has no single order behind it: it is split into orders for today's and for older
    // positions. Only exchanges that keep the two apart take this way. When it fails, the entry is
    // left as typed so the user can correct it.
    if (ExchangeRules::KeepsTodayApart(ControlTag::hint(cbbEntrustCode)) &&
        verdict.kpHint == QStringLiteral("6")) {
        sent = SendCloseTodayAndClose(verdict.record);
        if (!sent) {
            btnEntrust->setEnabled(true);
            return false;
        }
    } else {
        sent = road_.SendEntrust(verdict.record, 0);
        // The jump is made only for an order that was sent, and not when the order page is in
        // front already.
        if (sent && host_.options.AutoJumpToQuery() && !host_.window.OrderPageShowing()) {
            host_.window.ShowOrderPage();
        }
    }
    if (!host_.options.DonotClearLastEntrustData()) {
        edtEntrustAmount->clear();
        edtEntrustPrice->clear();
    }
    btnEntrust->setEnabled(true);
    // The open/close line is set before the focus moves, so the user lands in a panel that is
    // ready for the next order.
    ApplyDefaultKp();
    FocusDefaultEntryField();
    return sent;
}

// Closes the given lots from today's and older positions together. It asks for the positions first
// and sends nothing if they cannot be had or are too few. The record is a copy, so the changes
// made to it here do not reach the caller.
bool OrderPanel::SendCloseTodayAndClose(OrderInput record, const std::string& purpose) {
    const long long lots = OrderPanelValidator::ReadLots(RecordText(record.entrust_amount), 0);
    ContractQuoteRecord positions{};
    if (!host_.checks.CheckContractText(RecordText(record.contract_code), positions)) {
        Warn(this, "同步获取合约信息失败!");
        return false;
    }
    // The position numbers come as text in fields of ten characters; all are read by the same rule
    // as the lots of the entry.
    const auto amount = [](const char(&field)[10]) {
        return OrderPanelValidator::ReadLots(RecordText(field), 0);
    };
    // A sell closes long positions, a buy short ones.
    const bool sell = RecordText(record.entrust_bs) == QStringLiteral("2");
    const long long held = amount(sell ? positions.buy_amount : positions.sale_amount);
    // Checked against the whole holding before anything goes out, so a request for more lots than
    // are held does not send its first part. With 8 held, 5 lots pass and 9 are refused.
    if (held < lots) {
        host_.window.ShowReturnMessage(
            0, TransText(sell ? QStringLiteral("买入持仓不足,不能进行[平今+平仓]操作!")
                              : QStringLiteral("卖出持仓不足,不能进行[平今+平仓]操作!"),
                         '0'));
        return false;
    }
    // The part of the holding opened today, on the same side as held. SplitCloseToday needs it to
    // divide the lots.
    const long long today = amount(sell ? positions.real_buy_amount : positions.real_sale_amount);
    // Direction and lots are written into the record before the split, because the orders are made
    // from it.
    FixedText::write(record.futures_direction, "2");
    FixedText::write(record.entrust_amount, std::to_string(lots));
    for (const OrderInput& order : ExchangeRules::SplitCloseToday(record, today))
        road_.SendEntrust(order, 0, purpose);
    return true;
}

// A price of 0 asks for a market order, so this writes 0 and takes the ordinary way with all its
// checks. While the button is disabled ApplyQuoteToOrderPanel stays away, or a quote could put a
// real price in place of the 0.
void OrderPanel::btnMarketOrderClick() {
    btnMarketOrder->setEnabled(false);
    edtEntrustPrice->setText(QStringLiteral("0"));
    btnEntrustClick();
    btnMarketOrder->setEnabled(true);
}

// In general entrust mode the entry belongs to the plugin, so the plugin is told to clear it and
// the panel's own fields stay as they are.
void OrderPanel::btnCancelClick() {
    if (host_.window.GeneralEntrustMode()) {
        host_.window.ClearPluginEntry();
        return;
    }
    // setEditText is not typing, so cbbEntrustCodeChange does not run and the other fields have to
    // be cleared here one by one.
    cbbEntrustCode->setEditText(QString());
    edtEntrustAmount->clear();
    edtEntrustPrice->clear();
    // The code field is the fallback: FocusDefaultEntryField moves the focus on only when the
    // setting names one of its five fields.
    cbbEntrustCode->setFocus();
    FocusDefaultEntryField();
    ClearContractInfo();
}

void OrderPanel::ShowContractInfo(const QString& upLimit, const QString& downLimit,
                                  const QString& bid, const QString& ask, const QString& money,
                                  const QString& holds) {
    lbledtUpLimit->setText(upLimit);
    lbledtDownLimit->setText(downLimit);
    lbledtBuyPrice->setText(bid);
    lbledtSellPrice->setText(ask);
    lbledtEnableMoney->setText(money);
    lbledtHoldInfo->setText(holds);
}

// The two order quantities are cleared apart from the rest because they come from the query of
// SendPriceCheck and not with the contract information.
void OrderPanel::ClearContractInfo() {
    ShowContractInfo(QString(), QString(), QString(), QString(), QString(), QString());
    lbledtEnableAmount->clear();
    lbledtMaxEnableAmount->clear();
}

// Sets the line, the hint and the colour together so that they cannot disagree. Index 0 is buy,
// any other counts as sell. It does not raise the activated signal, so no quick fill and no query
// follow; callers that want them call cbbEntrustBSChange.
void OrderPanel::SelectSide(int index) {
    cbbEntrustBS->setCurrentIndex(index);
    const bool buy = index == 0;
    ControlTag::setHint(cbbEntrustBS, buy ? QStringLiteral("1") : QStringLiteral("2"));
    QPalette palette = cbbEntrustBS->palette();
    palette.setColor(QPalette::Text, buy ? kBuyColor : kSellColor);
    palette.setColor(QPalette::ButtonText, buy ? kBuyColor : kSellColor);
    cbbEntrustBS->setPalette(palette);
}

void OrderPanel::SetKp(int index) {
    cbbEntrustKP->setCurrentIndex(index);
    // The hint is taken from the text and not from the index, as the two differ: the line at index
    // 2 may start with 4. An index without a line leaves nothing chosen and the hint empty.
    ControlTag::setHint(cbbEntrustKP, cbbEntrustKP->currentText().left(1));
}

// Asks how many lots can be ordered with the present entry. The old quantities are wiped first, so
// they do not stand beside a changed entry while the answer is on its way, or when code or price
// is missing and nothing is asked.
void OrderPanel::SendPriceCheck() {
    lbledtEnableAmount->clear();
    lbledtMaxEnableAmount->clear();
    const QString code = cbbEntrustCode->currentText().trimmed();
    const QString price = edtEntrustPrice->text().trimmed();
    if (code.isEmpty() || price.isEmpty()) {
        return;
    }
    host_.checks.QueryEnableAmount(
        code, ControlTag::hint(cbbEntrustBS), ControlTag::hint(cbbEntrustKP), price,
        chkHedge->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Runs after the user's choice, and for callers that have moved the side themselves. It brings
// hint and colour in line with the text, then renews what depends on the side.
void OrderPanel::cbbEntrustBSChange() {
    // Kept from before SelectSide overwrites it; it is the only way to see below whether the side
    // has changed.
    const QString before = ControlTag::hint(cbbEntrustBS);
    const QString text = cbbEntrustBS->currentText();
    if (text.contains(QLatin1Char('1'))) {
        SelectSide(0);
    } else if (text.contains(QLatin1Char('2'))) {
        SelectSide(1);
    }
    // Picking the same side again must not replace the price and lots, so the quick fill waits for
    // a real change. The quantity query below runs in both cases.
    if (ControlTag::hint(cbbEntrustBS) != before) {
        QuickFillFromQuoteRow();
    }
    SendPriceCheck();
}

QStringList OrderPanel::DefaultAmountFields(const QString& code) const {
    return DefaultAmounts::DefaultAmountFields(host_.window.DefaultAmountLines(), code);
}

// Fills price and lots from the quote table and the default line of the contract, then asks for
// the contract information. It does nothing when the price link is switched off or held, or when
// no code is entered.
void OrderPanel::QuickFillFromQuoteRow() {
    QString code = cbbEntrustCode->currentText().trimmed();
    if (!host_.options.UsePriceLink() || priceLinkHeld_ || code.isEmpty()) {
        return;
    }
    const StringGrid* grid = host_.window.QuickFillGrid();
    int row = -1;
    // Reads a cell of the row found by the search below; it captures row by reference. Until then,
    // and when the grid or the column is missing, it gives an empty text, which the number reading
    // turns into 0.
    const auto cell = [&](const char* name) {
        const int column = grid ? grid->columnByName(QString::fromLatin1(name)) : -1;
        return column < 0 || row < 0 ? QString() : grid->cell(column, row).trimmed();
    };
    const int codeColumn = grid ? grid->columnByName(QStringLiteral("Code")) : -1;
    // Row 0 is left out of the search. Without a grid or a Code column codeColumn is -1, and the
    // condition stops the loop before the grid is touched.
    for (int r = 1; codeColumn >= 0 && r < grid->rowCount(); ++r) {
        if (grid->cell(codeColumn, r).trimmed().toUpper() == code.toUpper()) {
            row = r;
            // The search ignores case, so the spelling of the table replaces the typed one for all
            // that follows.
            code = grid->cell(codeColumn, r).trimmed();
            cbbEntrustCode->setEditText(code);
            break;
        }
    }
    host_.window.SelectQuoteRow(code);
    const QStringList line = DefaultAmountFields(code);
    if (!line.isEmpty()) {
        // In a default line, field 1 holds the lots to buy, field 2 the lots to sell and field 3
        // the price offset. A field that is not there reads as empty, so a short line gives an
        // offset of 0.
        const double offset = NumberTextOr(line.value(3), 0);
        const bool buy = cbbEntrustBS->currentIndex() == 0;
        // A dash in the table means that there is no best price; the last price stands in for it.
        const auto base = [&](const char* best) {
            const QString text = cell(best);
            return NumberTextOr(text == QStringLiteral("-") ? cell("CurrentPrice") : text, 0);
        };
        const double up = NumberTextOr(cell("UpLimitPrice"), 0);
        const double down = NumberTextOr(cell("DownLimitPrice"), 0);
        if (row < 0) {
            // No quote to price from: a price of 0 would go out as a market order on
            // every exchange that takes one, so the trader types the price.
            edtEntrustPrice->clear();
        } else if (buy) {
            // The mini window buys at the up limit also where the ask is missing (0 + the
            // offset lies below the down limit).
            const double price = base("SellPrice1") + offset;
            const double belowDown = mini_ ? up : down;
            // The offset raises a buy price, and the limits bound it. With limits 90 and 110, an
            // ask of 109 and an offset of 2 give 111, which becomes 110. An ask of 85 gives 87,
            // which becomes 90 in the main panel and 110 in the small window.
            edtEntrustPrice->setText(
                Shortest(price > up ? up : (price < down ? belowDown : price)));
        } else {
            // The mini window takes a missing bid as 0, so the sell goes at the down limit;
            // the main panel sells at the last price then.
            const QString bid = cell("BuyPrice1");
            const double price =
                (mini_ && bid == QStringLiteral("-") ? 0 : base("BuyPrice1")) - offset;
            // For a sale the offset lowers the price and the down limit stops it: a bid of 91 less
            // 2 is 89, which becomes 90 where the down limit is 90.
            edtEntrustPrice->setText(Shortest(price <= down ? down : price));
        }
        // The lots do not depend on a quote, so they are filled in even when the contract has no
        // row in the table.
        edtEntrustAmount->setText(line.value(buy ? 1 : 2));
    }
    // Asked without regard to a default line or a table row, since limits, price step and trading
    // codes come with this answer.
    host_.checks.QueryContractInfo(code);
}

// Runs fill while QuickFillFromQuoteRow is switched off, so that values set by it are not replaced
// from the quote table. The earlier state is put back rather than false, so calls may be nested.
void OrderPanel::WithPriceLinkHeld(const std::function<void()>& fill) {
    const bool held = priceLinkHeld_;
    priceLinkHeld_ = true;
    fill();
    priceLinkHeld_ = held;
}

void OrderPanel::cbbEntrustKPChange() {
    const QString text = cbbEntrustKP->currentText();
    // Only lines with a known leading digit change the hint; for others the last one stays. The
    // test for an empty text must come first, because at(0) needs a character.
    if (!text.isEmpty() && QStringLiteral("12456").contains(text.at(0))) {
        ControlTag::setHint(cbbEntrustKP, text.left(1));
    }
    SendPriceCheck();
}

// The tag of the label is the price mode itself: 1 follows the quotes, 0 is a fixed price.
// Anything but 1 counts as fixed. ApplyQuoteToOrderPanel, ApplyContractCheck and StabilizePrice
// read it from there.
void OrderPanel::SetPriceMode(int tag) {
    ControlTag::setTag(lblEntrustPrice, tag == 1 ? 1 : 0);
    lblEntrustPrice->setText(
        TransText(tag == 1 ? QStringLiteral("跟随价") : QStringLiteral("固定价"), '2'));
}

// Turns the price mode over and saves it. StabilizePrice calls it as well, to leave the following
// mode.
void OrderPanel::lblEntrustPriceDblClick() {
    const bool follow = ControlTag::tag(lblEntrustPrice) == 0;
    SetPriceMode(follow ? 1 : 0);
    // Following needs quotes, so the contract is subscribed at once. Without a code there is
    // nothing to subscribe yet; ApplyContractCheck does it when the contract is known.
    if (follow) {
        edtEntrustPrice->selectAll();
        const QString code = cbbEntrustCode->currentText().trimmed();
        if (!code.isEmpty()) {
            host_.window.SubscribeQuotes(code);
        }
    }
    host_.window.SaveFlashEntrustPrice(follow ? 1 : 0);
}

void OrderPanel::lblHedgeClick() {
    chkHedge->setChecked(!chkHedge->isChecked());
}

// Picks a closing line but leaves one that the user has already chosen. With two lines there is
// just one way to close, index 1.
void OrderPanel::SelectDefaultCloseKp() {
    if (cbbEntrustKP->count() == 2) {
        SetKp(1);
    } else if (cbbEntrustKP->currentIndex() == 0) {
        // In the longer list index 2 is the close-today line, where SetKpItems inserts it, and
        // index 1 is the plain close.
        SetKp(host_.options.ShFirstCloseToday() ? 2 : 1);
    }
}

// Sets the open/close line for the next order by the user's setting: 1 opens, 2 closes, 3 switches
// between the two, and any other value leaves the line as it is.
void OrderPanel::ApplyDefaultKp() {
    switch (host_.options.NormalDefaultKp()) {
    case 1:
        SetKp(0);
        break;
    case 2:
        SelectDefaultCloseKp();
        break;
    case 3:
        // The present line decides the turn: index 0 is open and leads to a close, any closing
        // line leads back to open.
        if (cbbEntrustKP->currentIndex() == 0) {
            SelectDefaultCloseKp();
        } else {
            SetKp(0);
        }
        break;
    default:
        break;
    }
}

// The setting counts from 1, so 1 is the code and 5 the lots. A value outside 1 to 5 leaves the
// focus alone.
void OrderPanel::FocusDefaultEntryField() {
    static const OrderPanelField fields[] = {OrderPanelField::Code, OrderPanelField::BuySell,
                                             OrderPanelField::OpenClose, OrderPanelField::Price,
                                             OrderPanelField::Lots};
    const int field = host_.window.DefaultFocusField();
    if (field >= 1 && field <= 5) {
        Focus(fields[field - 1]);
    }
}

QStringList OrderPanel::DefaultAmountLine(const QString& code) const {
    return DefaultAmounts::OwnLineFields(host_.window.DefaultAmountLines(), code);
}

// Puts the price of a new quote into the entry while the panel follows the quotes. The price goes
// in by setText, so it is not taken for the user's own.
void OrderPanel::ApplyQuoteToOrderPanel(const THqData& quote) {
    // A market order being sent disables its button: no quote may overwrite its price.
    if (ControlTag::tag(lblEntrustPrice) != 1 || !btnMarketOrder->isEnabled() ||
        host_.window.MiniMarketOrderBusy()) {
        return;
    }
    const QString code = cbbEntrustCode->currentText().trimmed();
    // Quotes of all subscribed contracts may come here. The codes are compared exactly, case
    // included, which is why ApplyContractCheck first puts the entered code into the exchange's
    // spelling.
    if (code.isEmpty() || code != RecordText(quote.ContractCode)) {
        return;
    }
    const bool buy = cbbEntrustBS->currentIndex() == 0;
    // A buyer meets the ask and a seller the bid, unless the setting follows the last price for
    // both.
    double price = host_.options.FollowAsLastPrice() ? quote.CurrentPrice
                                                     : (buy ? quote.SellPrice1 : quote.BuyPrice1);
    // An empty side of the market comes as 0. Taken as it is, it would turn the entry into a
    // market order, so the last price is used.
    if (Shortest(price) == QStringLiteral("0")) {
        price = quote.CurrentPrice;
    }
    const QStringList line = DefaultAmountLine(cbbEntrustCode->currentText());
    if (!line.isEmpty()) {
        const double offset = NumberTextOr(line.value(3), 0);
        // Here an offset that would cross a limit is dropped whole rather than cut to the limit:
        // an ask of 109 with an offset of 2 under an up limit of 110 stays 109.
        // QuickFillFromQuoteRow would give 110.
        if (buy && price + offset <= quote.UpLimitPrice) {
            price += offset;
        } else if (!buy && price - offset >= quote.DownLimitPrice) {
            price -= offset;
        }
    }
    edtEntrustPrice->setText(Shortest(price));
    // The text is left selected so that the next key typed replaces the followed price.
    edtEntrustPrice->selectAll();
}

// Quotes for other contracts than the entered one are ignored, or their prices would stand beside
// the wrong code.
void OrderPanel::ShowQuoteBestPrices(const THqData& quote) {
    const QString code = cbbEntrustCode->currentText().trimmed();
    if (code.isEmpty() || code != RecordText(quote.ContractCode)) {
        return;
    }
    lbledtBuyPrice->setText(host_.window.FormatPriceByStep(code, quote.BuyPrice1, 0));
    lbledtSellPrice->setText(host_.window.FormatPriceByStep(code, quote.SellPrice1, 0));
}

// Turns a click on a row of the price table into a prepared opening order. With the general
// entrust loaded the values go to the plugin and the panel's own entry is not touched.
void OrderPanel::LevelPriceCellClicked(TFrameLevelPrice& frame, int row) {
    const QString code = frame.Code();
    if (!host_.options.UsePriceLink() || code.isEmpty()) {
        return;
    }
    if (host_.window.TradePageIndex() > 4) {
        host_.window.ShowOrderPage();
    }
    // The rows above BidRow1 hold the asks, where a click buys; from BidRow1 down they are bids,
    // where it sells.
    const bool buy = row < TFrameLevelPrice::BidRow1;
    // A code with & names a combination of contracts, which this panel hands only to the general
    // entrust.
    const bool combination = code.contains(QLatin1Char('&'));
    if (combination && !host_.window.GeneralEntrustLoaded()) {
        Warn(this, "请先打开通用委托界面！");
        return;
    }
    QString price = frame.PriceForOrder(row);
    if (host_.window.GeneralEntrustLoaded()) {
        const QString semicolon = QStringLiteral(";");
        // The fields are code, side, price, an empty one, up limit and down limit, each closed by
        // a semicolon. A click that buys X at 100 within 90 and 110 sends "X;1;100;;110;90;".
        host_.window.SendQuoteTextToPlugin(
            code + semicolon + (buy ? "1" : "2") + semicolon + price + semicolon + semicolon +
            Shortest(frame.UpLimit()) + semicolon + Shortest(frame.DownLimit()) + semicolon);
        return;
    }
    // The bids take five rows, BidRow1 to BidRow1 + 4; a click elsewhere prepares nothing.
    if (row < 0 || row > TFrameLevelPrice::BidRow1 + 4) {
        return;
    }
    // The contract is asked for only when it changes, so repeated clicks in one table do not
    // repeat the query.
    if (cbbEntrustCode->currentText().trimmed() != code) {
        cbbEntrustCode->setEditText(code);
        host_.checks.QueryContractInfo(code);
    }
    SelectSide(buy ? 0 : 1);
    SetKp(0);
    // Lots of an earlier entry must not go out with the new price. They stay empty unless the
    // contract has a default line.
    edtEntrustAmount->clear();
    const QStringList line = DefaultAmountFields(code);
    if (!line.isEmpty()) {
        const double offset = NumberTextOr(line.value(3), 0);
        double value = NumberTextOr(price, 0);
        // A limit the frame does not know yet (0) bounds nothing.
        if (buy) {
            value += offset;
            if (frame.UpLimit() > 0 && value > frame.UpLimit()) {
                value = frame.UpLimit();
            }
        } else {
            // A sale needs no test for an unknown limit: a down limit of 0 just keeps the price
            // from falling below 0.
            value -= offset;
            if (value < frame.DownLimit()) {
                value = frame.DownLimit();
            }
        }
        edtEntrustAmount->setText(line.value(buy ? 1 : 2).trimmed());
        price = Shortest(value);
    }
    // Without a default line this is the price text of the frame, unchanged.
    edtEntrustPrice->setText(price);
    edtEntrustPrice->setFocus();
}

void OrderPanel::cbbFutuAccountDropDown() {
    TToolKit::FitComboDropWidth(cbbFutuAccount);
}

// Asks for the trading codes only while there are none, so a double click does not repeat a query
// that has been answered.
void OrderPanel::lblFutuAccountDblClick() {
    if (host_.checks.TradingCodes().empty())
        host_.checks.QueryTradeAccountInfo();
}

// Fills the trading code list for an exchange and chooses a line; false means that no line could
// be offered. preferred names the code to choose; when it is empty the present choice may be kept.
bool OrderPanel::GetTradingCode(const QString& exchange, const QString& preferred) {
    const std::vector<TradingCodeEntry> codes = host_.checks.TradingCodes();
    // The codes have not come yet. They are asked for if the link is up, and the list is left as
    // it is.
    if (codes.empty()) {
        if (host_.checks.IsTradeLinkUp()) {
            host_.checks.QueryTradeAccountInfo();
            host_.window.ShowReturnMessage(0, TransText(QStringLiteral("获取交易编码失败!"), '0'));
        }
        return false;
    }
    // The hint records which exchange the list was made for; ApplyContractCheck compares it to
    // decide whether the list has to be made again.
    ControlTag::setHint(cbbFutuAccount, exchange);
    const bool financial = ExchangeRules::HedgeInTradingCode(exchange);
    QString wanted = preferred;
    // Remembers the chosen code, the part before the bar, so that it can be chosen again. This has
    // to be read before clear() empties the box.
    if (financial && cbbFutuAccount->count() > 1 && wanted.isEmpty()) {
        wanted = cbbFutuAccount->currentText().section(QLatin1Char('|'), 0, 0);
    }
    cbbFutuAccount->clear();
    int selected = -1;
    for (const TradingCodeEntry& entry : codes) {
        if (RecordText(entry.exchange) != exchange) {
            continue;
        }
        const QString code = RecordText(entry.futuresAccount);
        QStringList items;
        if (!financial) {
            items << code;
        } else {
            // The letters say which kinds of trade the code may do, and each kind gets a line of
            // its own. Code 123 with rights "AB" gives "123|投机" and "123|套保". Without any rights
            // on record the first kind is offered.
            const QString rights = RecordText(entry.futuresRights);
            const QString bar = QStringLiteral("|");
            if (rights.isEmpty() || rights.contains(QLatin1Char('A'))) {
                items << code + bar + TransText(QStringLiteral("投机"), '2');
            }
            if (rights.contains(QLatin1Char('B'))) {
                items << code + bar + TransText(QStringLiteral("套保"), '2');
            }
            if (rights.contains(QLatin1Char('C'))) {
                items << code + bar + TransText(QStringLiteral("套利"), '2');
            }
        }
        for (const QString& item : items) {
            // count() is the index that the item is about to get, so this must stand before
            // addItem. Only the first match is kept; of several lines of one code the first is
            // chosen.
            if (selected < 0 && !wanted.isEmpty() && code == wanted) {
                selected = cbbFutuAccount->count();
            }
            cbbFutuAccount->addItem(item);
        }
    }
    // Codes are there but none for this exchange, which points to a mistyped contract, so the
    // message differs from the one above.
    if (cbbFutuAccount->count() == 0) {
        host_.window.ShowReturnMessage(
            0, TransText(QStringLiteral("获取交易编码失败,请检查输入的合约代码是否正确!"), '0'));
        return false;
    }
    cbbFutuAccount->setCurrentIndex(selected >= 0 ? selected : 0);
    return true;
}

// Fits the open/close list to the exchange. Lines that are already right stay, so the user's
// choice is lost only when its own line has to go.
void OrderPanel::SetKpItems(const QString& exchange) {
    const auto remove = [this](QChar first) {
        const int index = ItemStartingWith(cbbEntrustKP, first);
        if (index < 0) {
            return;
        }
        // Read before the removal, as the box then moves its choice to another line by itself
        // while the hint keeps the old digit. SetKp(0) brings both back to open.
        const bool chosen = cbbEntrustKP->currentIndex() == index;
        cbbEntrustKP->removeItem(index);
        if (chosen) {
            SetKp(0);
        }
    };
    if (!ExchangeRules::KeepsTodayApart(exchange)) {
        remove(QLatin1Char('4'));
        remove(QLatin1Char('6'));
        return;
    }
    // Index 2 is a fixed place, after open and close: SelectDefaultCloseKp and
    // FillClosingFromTrade choose the close-today line by that index.
    if (ItemStartingWith(cbbEntrustKP, QLatin1Char('4')) < 0) {
        cbbEntrustKP->insertItem(2, CloseTodayItem());
    }
    if (!host_.options.OpenDropTodayAndHis()) {
        remove(QLatin1Char('6'));
    } else if (ItemStartingWith(cbbEntrustKP, QLatin1Char('6')) < 0) {
        cbbEntrustKP->addItem(CloseTodayAndCloseItem());
    }
}

// Takes the answer for the entered contract into the panel: exchange, spelling, price, open/close
// lines, trading codes, limits and price step. stepTag is the price step in thousandths, as
// SnapToStep reads it. An answer that names no contract is let through.
void OrderPanel::ApplyContractCheck(const ContractCheckAnswer& answer, int stepTag) {
    const QString contract = answer.contractCode.trimmed();
    // A late answer for a contract the user has since replaced would put that contract's
    // price and limits beside this one.
    if (!contract.isEmpty() &&
        contract.compare(cbbEntrustCode->currentText().trimmed(), Qt::CaseInsensitive) != 0) {
        return;
    }
    const QString exchange = answer.exchange.trimmed();
    ControlTag::setHint(cbbEntrustCode, exchange);
    // The price table is switched only when it can be seen and shows another contract; otherwise
    // its present content is left alone.
    if (levelFrame_ && levelFrame_->Widget() && levelFrame_->Widget()->isVisible() &&
        levelFrame_->Widget()->width() > 0 && levelFrame_->CurrentCode() != contract) {
        // Brings readable numbers to their shortest form and passes other text on trimmed, so that
        // a placeholder is shown as it came.
        const auto number = [](const QString& text) {
            double value = 0;
            return ReadNumberText(text, value) ? Shortest(value) : text.trimmed();
        };
        levelFrame_->SetCode(contract);
        levelFrame_->ShowCheckAnswer(contract, number(answer.askPrice),
                                     number(answer.preSquarePrice), number(answer.openPrice),
                                     number(answer.lastPrice), number(answer.bidVolume),
                                     number(answer.bidPrice), number(answer.askVolume));
    }
    const QString code = cbbEntrustCode->currentText().trimmed();
    if (!code.isEmpty()) {
        // Exchanges differ in the case of their codes, and quotes are matched exactly, so the code
        // takes the exchange's form before it is used for a subscription.
        cbbEntrustCode->setEditText(ExchangeRules::CodesInCapitals(exchange) ? code.toUpper()
                                                                             : code.toLower());
        const QString price = edtEntrustPrice->text().trimmed();
        // The last price is put in only where nothing is at stake: in the main panel, in fixed
        // mode, with nothing typed and the field empty or 0. In following mode the quotes bring
        // the price.
        const bool fixed = ControlTag::tag(lblEntrustPrice) == 0;
        if (!mini_ && fixed && !priceTyped_ && (price.isEmpty() || price == QStringLiteral("0"))) {
            edtEntrustPrice->setText(Shortest(NumberTextOr(answer.lastPrice, 0)));
            edtEntrustPrice->selectAll();
        }
        if (!fixed) {
            host_.window.SubscribeQuotes(cbbEntrustCode->currentText().trimmed());
        }
        SetKpItems(exchange);
        // On these exchanges the chosen trading code line says whether the order hedges, so the
        // box must not say so a second time.
        if (ExchangeRules::HedgeInTradingCode(exchange)) {
            chkHedge->setChecked(false);
        }
        // A list already made for this exchange stays, so a repeated answer does not undo the
        // choice of a trading code.
        if (ControlTag::hint(cbbFutuAccount) != exchange ||
            cbbFutuAccount->currentText().isEmpty()) {
            GetTradingCode(exchange, QString());
        }
    }
    // The code counts as checked from here on, and leaving the field does not ask again until the
    // user types.
    ControlTag::setTag(cbbEntrustCode, 0);
    const double step = NumberTextOr(answer.priceStep, 0);
    const auto price = [&](const QString& text) {
        return host_.window.FormatPriceByStep(contract, NumberTextOr(text, 0), step);
    };
    // The holding shows as long/short: 3 long and none short gives "3/0". Numbers that cannot be
    // read show as 0.
    ShowContractInfo(
        price(answer.upLimit), price(answer.downLimit), price(answer.bidPrice),
        price(answer.askPrice),
        QString::fromStdString(TToolKit::FormatAmount(NumberTextOr(answer.enableBalance, 0))),
        QString::asprintf("%d/%d", static_cast<int>(NumberTextOr(answer.buyAmount, 0)),
                          static_cast<int>(NumberTextOr(answer.saleAmount, 0))));
    if (!cbbEntrustCode->currentText().trimmed().isEmpty()) {
        host_.window.SubscribeQuotes(cbbEntrustCode->currentText().trimmed());
    }
    // Comes after the contract has been accepted, so the up and down buttons step by the new
    // contract's price step and not by the last one's.
    ControlTag::setTag(edtEntrustPrice, stepTag);
    // A fill that was asked for is done once: exchange lowers the flag here even when a typed
    // price then stops the fill. A buy takes the ask and a sale the bid.
    if (std::exchange(pendingPriceFill_, false) && !priceTyped_) {
        edtEntrustPrice->setText(Shortest(NumberTextOr(
            cbbEntrustBS->currentIndex() == 0 ? answer.askPrice : answer.bidPrice, 0)));
        edtEntrustPrice->selectAll();
    }
}

// Takes away what belonged to the contract that failed; the code text stays so the user can
// correct it.
void OrderPanel::ClearAfterFailedCheck() {
    lbledtUpLimit->clear();
    lbledtDownLimit->clear();
    cbbFutuAccount->clear();
    edtEntrustPrice->setText(QStringLiteral("0"));
    edtEntrustPrice->selectAll();
}

// The tag of the price field holds the price step times 1000, so 200 stands for a step of 0.2 and
// 0 for a step not known.
int OrderPanel::PriceStepTag() const {
    return static_cast<int>(ControlTag::tag(edtEntrustPrice));
}

// Runs when the user types in the code field. Everything that belonged to the contract before is
// dropped at the first key, so it cannot be sent with the new code.
void OrderPanel::cbbEntrustCodeChange() {
    edtEntrustPrice->clear();
    // A fill still owed to the contract before belongs to it, not to this one.
    pendingPriceFill_ = false;
    priceTyped_ = false;
    edtEntrustAmount->clear();
    host_.window.ShowReturnMessage(1, QString());
    // The shortcut may replace the text through setEditText, which is not typing, so this handler
    // is not entered again.
    ExpandShortcutKey();
    // Marks the code as unchecked; cbbEntrustCodeExit asks for the contract only while the tag is
    // 1.
    ControlTag::setTag(cbbEntrustCode, 1);
    ClearContractInfo();
}

// Asks for the contract once the user has finished typing it. A code that the panel wrote itself
// and an empty one are passed over. The tag stays 1 until ApplyContractCheck lowers it, so an
// unanswered code is asked for again at the next exit.
void OrderPanel::cbbEntrustCodeExit() {
    const QString code = cbbEntrustCode->currentText().trimmed();
    if (ControlTag::tag(cbbEntrustCode) != 1 || code.isEmpty()) {
        return;
    }
    const QString normalized = host_.window.NormalizeContractCode(code);
    cbbEntrustCode->setEditText(normalized);
    host_.checks.QueryContractInfo(normalized);
    host_.window.SelectQuoteRow(normalized);
    // The exchange is the part of the contract entry before the first comma. The trading codes are
    // filled from it at once, without waiting for the answer to the query.
    GetTradingCode(host_.window.FindContractEntry(normalized).section(QLatin1Char(','), 0, 0),
                   QString());
}

double OrderPanel::SnapToStep(double price) const {
    const double step = PriceStepTag() / 1000.0;
    if (step <= 0) {
        return price;
    }
    bool fits = false;
    // A count of steps too large for an int does not convert; the price is then returned as it
    // was, and the caller's own limit check deals with it.
    const int n = QString::asprintf("%.0f", price / step).toInt(&fits);
    return fits ? n * step : price;
}

// Brings the price onto the step and checks it as the user leaves the field. A bad price is only
// reported: the focus is not pulled back, and no quantity is asked for.
void OrderPanel::edtEntrustPriceExit() {
    lbledtEnableAmount->clear();
    lbledtMaxEnableAmount->clear();
    const QString text = edtEntrustPrice->text().trimmed();
    if (cbbEntrustCode->currentText().trimmed().isEmpty() ||
        cbbEntrustBS->currentText().trimmed().isEmpty() ||
        cbbEntrustKP->currentText().trimmed().isEmpty() || text.isEmpty()) {
        return;
    }
    // -1 marks a text that cannot be read; the validator of the field lets no sign in, so a typed
    // price cannot be mistaken for it.
    const double read = OrderPanelValidator::ReadPrice(text, -1);
    if (read < 0) {
        host_.window.ShowReturnMessage(0, TransText(QStringLiteral("请输入正确的委托价格！"), '0'));
        return;
    }
    const double price = SnapToStep(read);
    // Written back only if the step moved it, so a price that fits keeps the form in which it was
    // typed.
    if (price != read) {
        edtEntrustPrice->setText(Shortest(price));
    }
    if (price > OrderPanelValidator::MaxPrice) {
        host_.window.ShowReturnMessage(0, TransText(QStringLiteral("委托价格超出系统限制！"), '0'));
        return;
    }
    const QString up = lbledtUpLimit->text().trimmed();
    const QString down = lbledtDownLimit->text().trimmed();
    // Limits are compared only when both are shown. A price of 0 is let past, as it asks for a
    // market order and lies below any down limit.
    if (!up.isEmpty() && !down.isEmpty() && price > 0.00001 &&
        (price < NumberTextOr(down, 0) || price > NumberTextOr(up, 0))) {
        host_.window.ShowReturnMessage(0, TransText(QStringLiteral("委托价格超出涨跌停价！"), '0'));
        return;
    }
    SendPriceCheck();
}

// Moves the price by one step from the nearest multiple. At a step of 0.5, 10.3 is first taken as
// 10.5, so up gives 11 and down gives 10.
void OrderPanel::udEntrustPriceClick(bool up) {
    const double step = PriceStepTag() / 1000.0;
    const QString text = edtEntrustPrice->text().trimmed();
    if (text.isEmpty()) {
        // From an empty field either button starts at one step, or at 0 while the step is not
        // known.
        edtEntrustPrice->setText(Shortest(std::max(step, 0.0)));
    } else {
        const double read = OrderPanelValidator::ReadPrice(text, -1);
        if (read < 0) {
            MessageBoxService::current().show(
                this, TransText(QStringLiteral("委托价格输入非法！"), '0'),
                MessageTitles::errorInfo(), MessageButtons::Ok, MessageIcon::Error);
            edtEntrustPrice->setText(QStringLiteral("0"));
            return;
        }
        double price = SnapToStep(read);
        if (up) {
            price += step;
        } else if (price > kMinPrice) {
            price -= step;
            if (price < kMinPrice) {
                price = 0;
            }
        }
        edtEntrustPrice->setText(Shortest(price));
    }
    // Using the buttons counts as setting the price by hand, like typing, so following may end
    // here as well.
    StabilizePrice();
    edtEntrustPrice->setFocus();
}

// Ends the following of quotes when the user sets a price himself and the setting asks for it. The
// handler turns the mode over, so it may be called only while the tag is 1; otherwise it would
// switch following on.
void OrderPanel::StabilizePrice() {
    if (host_.options.AutoToStable() && ControlTag::tag(lblEntrustPrice) == 1) {
        lblEntrustPriceDblClick();
    }
}

// Changes the lots by one. An empty field becomes 1 with either button, and the down button stops
// at 1.
void OrderPanel::udEntrustAmountClick(bool up) {
    const QString text = edtEntrustAmount->text().trimmed();
    if (text.isEmpty()) {
        edtEntrustAmount->setText(QStringLiteral("1"));
    } else {
        bool ok = false;
        // The field takes ten digits, more than an int can hold: 9999999999 does not convert and
        // brings the message, with the text left as it is.
        const int lots = text.toInt(&ok);
        if (!ok) {
            MessageBoxService::current().show(
                this, TransText(QStringLiteral("委托手数输入非法！"), '0'),
                MessageTitles::errorInfo(), MessageButtons::Ok, MessageIcon::Error);
            return;
        }
        if (lots < 0) {
            return;
        }
        if (up) {
            edtEntrustAmount->setText(QString::number(lots + 1));
        } else if (lots > 1) {
            edtEntrustAmount->setText(QString::number(lots - 1));
        }
    }
    edtEntrustAmount->setFocus();
}

// Takes a shown best price into the entry and sets the side that trades against it. An empty
// field, with no price known, changes nothing.
void OrderPanel::TakeBestPrice(const QLineEdit* field, int side) {
    if (field->text().isEmpty()) {
        return;
    }
    edtEntrustPrice->setText(field->text());
    // Only the line is moved here, not the hint: cbbEntrustBSChange compares the text with the old
    // hint to see whether the side has changed.
    cbbEntrustBS->setCurrentIndex(side);
    cbbEntrustBSChange();
}

// The bid is what others pay, so taking it means selling: index 1.
void OrderPanel::lbledtBuyPriceDblClick() {
    TakeBestPrice(lbledtBuyPrice, 1);
}

// The ask is what others demand, so taking it means buying: index 0.
void OrderPanel::lbledtSellPriceDblClick() {
    TakeBestPrice(lbledtSellPrice, 0);
}

// Replaces a single digit or letter by the contract stored under it. Longer text, other characters
// and keys with nothing stored are left as typed.
void OrderPanel::ExpandShortcutKey() {
    const QString text = cbbEntrustCode->currentText();
    if (text.size() != 1) {
        return;
    }
    const QChar key = text.at(0).toUpper();
    int index = -1;
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9')) {
        index = key.unicode() - '0';
    } else if (key >= QLatin1Char('A') && key <= QLatin1Char('Z')) {
        // Letters follow the ten digits: A is 65 - 55 = 10 and Z is 90 - 55 = 35. Together they
        // make the 36 places that cbbEntrustCodeDropDown lists.
        index = key.unicode() - 55;
    }
    const QString entry = index < 0 ? QString() : host_.window.ShortcutContract(index);
    if (!entry.isEmpty()) {
        cbbEntrustCode->setEditText(entry);
        // With the whole contract selected, the next key replaces it, so a user who meant to type
        // a longer code can simply go on.
        cbbEntrustCode->lineEdit()->selectAll();
    }
}

// Decides what Enter and the arrows do in the entry fields. key comes by reference: setting it to
// 0 tells the key filter in the constructor that the press is used up.
void OrderPanel::cbbEntrustCodeKeyDown(QWidget* sender, int& key, Qt::KeyboardModifiers modifiers) {
    // Enter and the arrows lead from field to field past the hedge box and the price mode,
    // and from the code past the trading code, which the code fills; Tab stops at each.
    const OffTheRoad offTheRoad{chkHedge, lblEntrustPrice,
                                sender == cbbEntrustCode ? cbbFutuAccount : nullptr};
    const bool upDown = host_.window.UpDownTab();
    const bool leftRight = host_.window.LeftRightTab();
    // Steps the price or the lots. In the other fields the key is left standing, so a combo box
    // still moves through its own lines.
    const auto step = [&](bool up) {
        if (sender == edtEntrustPrice) {
            udEntrustPriceClick(up);
            key = 0;
        } else if (sender == edtEntrustAmount) {
            udEntrustAmountClick(up);
            key = 0;
        }
    };
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The setting gives Up and Down one of two jobs, to move between the fields or to step the
    // value, so just one branch may see them.
    if (upDown) {
        TToolKit::VertNavKey(sender, key, modifiers);
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        step(key == Qt::Key_Up);
    }
    // The same choice for Left and Right; when they step, Right raises the value and Left lowers
    // it.
    if (!leftRight) {
        if (key == Qt::Key_Right || key == Qt::Key_Left) {
            step(key == Qt::Key_Right);
        }
    } else if (!(enter && upDown)) {
        TToolKit::HorzNavKey(sender, key, modifiers);
    }
    // With both settings off neither call above has seen Enter, yet it still has to lead on to the
    // next field.
    if (!upDown && !leftRight && enter) {
        TToolKit::VertNavKey(sender, key, modifiers);
    }
    // Runs only when the navigation has left Enter standing; a key set to 0 is finished with.
    if (enter && key != 0 && sender == cbbEntrustCode) {
        QuickFillFromQuoteRow();
    }
}

// Prepares the order that closes a fill: same contract, opposite side, a closing line and the lots
// of the fill. The price is cleared and the focus set on it, and the order is not sent from here.
void OrderPanel::FillClosingFromTrade(const QString& code, const QString& hedgeText,
                                      const QString& directionText, const QString& tradingCode,
                                      const QString& exchangeName, double lots) {
    const QString exchange = QString::fromStdString(
        TBusinessToolKit::ExchangeName(exchangeName.trimmed().toStdString(), false));
    const bool boughtFill = directionText.contains(QStringLiteral("买"));
    const bool soldFill = directionText.contains(QStringLiteral("卖"));
    const bool hedged = hedgeText.contains(QStringLiteral("套保"));
    // Fills picked one after the other add up if they could go out as one order: same contract, a
    // closing line chosen, the same side and the same hedge. With 3 lots to sell in the panel, a
    // bought fill of 2 makes 5. This has to be read before the fields are overwritten below.
    double total = lots;
    if (cbbEntrustCode->currentText().trimmed() == code.trimmed() &&
        cbbEntrustKP->currentIndex() != 0 && !host_.options.DonotClearLastEntrustData() &&
        !edtEntrustAmount->text().trimmed().isEmpty()) {
        const bool panelSells = cbbEntrustBS->currentIndex() == 1;
        const bool sameSide = (boughtFill && panelSells) || (soldFill && !panelSells);
        // Where closing orders carry no hedge mark, a difference in it does not keep two fills
        // apart.
        const bool sameHedge =
            chkHedge->isChecked() == hedged || !ExchangeRules::ClosesCarryHedge(exchange);
        if (sameSide && sameHedge) {
            total += NumberTextOr(edtEntrustAmount->text(), 0);
        }
    }
    edtEntrustPrice->clear();
    cbbEntrustCode->setEditText(code.trimmed());
    GetTradingCode(exchange, tradingCode.trimmed());
    // Held while the side is set, so that the quote table cannot put its default price and lots
    // into the order being prepared.
    priceLinkHeld_ = true;
    if (boughtFill || soldFill) {
        // A bought fill is closed by a sale, index 1, and a sold one by a purchase. A text that
        // names neither leaves the side as it was.
        SelectSide(boughtFill ? 1 : 0);
        cbbEntrustBSChange();
    }
    priceLinkHeld_ = false;
    chkHedge->setChecked(hedged && ExchangeRules::ClosesCarryHedge(exchange));
    if (!ExchangeRules::KeepsTodayApart(exchange)) {
        SetKp(1);
    } else {
        // The exchange may differ from that of the last answer, so the close-today line may not be
        // there yet. It goes to index 2, the one chosen right after.
        if (cbbEntrustKP->count() < 3) {
            cbbEntrustKP->insertItem(2, CloseTodayItem());
        }
        SetKp(2);
    }
    // Written without decimals, since the lots field takes digits only and the total is a double.
    edtEntrustAmount->setText(QString::asprintf("%.0f", total));
    host_.checks.QueryContractInfo(cbbEntrustCode->currentText().trimmed());
    host_.window.SelectQuoteRow(cbbEntrustCode->currentText().trimmed());
    edtEntrustPrice->setFocus();
    edtEntrustPrice->selectAll();
}

// Renews holdings, money and order quantities after a return for a contract, if it is the entered
// one. Case does not count here, because the other side may spell the code differently.
void OrderPanel::RefreshAfterReturn(const QString& contract) {
    const QString code = cbbEntrustCode->currentText().trimmed();
    if (code.isEmpty() || code.compare(contract.trimmed(), Qt::CaseInsensitive) != 0) {
        return;
    }
    host_.checks.QueryContractInfo(code);
    SendPriceCheck();
}

void OrderPanel::cbbEntrustCodeDropDown() {
    // clear() also empties the edit line, so the typed text is kept and put back at the end.
    const QString text = cbbEntrustCode->currentText();
    cbbEntrustCode->clear();
    for (int index = 0; index < 36; ++index) {
        const QString entry = host_.window.ShortcutContract(index);
        // Places without a contract are left out, and one stored under several keys is listed
        // once.
        if (!entry.isEmpty() && cbbEntrustCode->findText(entry, Qt::MatchExactly) < 0) {
            cbbEntrustCode->addItem(entry);
        }
    }
    // A box that was empty chooses its first item by itself; -1 undoes that, so opening the list
    // does not pick a contract for the user.
    cbbEntrustCode->setCurrentIndex(-1);
    cbbEntrustCode->setEditText(text);
}
