/*
 * Arranges the rows of the entrust window for an order type and fills the time conditions for an
 * exchange. ApplyOrderType() hides all rows, stacks the ones the type needs and empties the
 * condition list, which FillConditions() can fill again once the exchange is known.
 * ConditionChanged() then shows or hides the extra rows under the condition box according to the
 * item's text. Each layout change ends by fitting the input area below the last visible input.
 */
#include "TRCResetEntrustStyle.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ControlTag.h"
#include "DropDownComboBox.h"
#include "ExchangeRules.h"
#include "TfrmCommTrade.h"
#include "UpDownButtons.h"
#include "uTranslation.h"

namespace {

// One labelled row: its input sits `inputRaise` pixels above the label's top.
struct Row {
    QLabel* label;
    QWidget* input;
    int inputRaise;
    // Moves with the input, whereas extraLabel stays level with the row's label.
    QWidget* extra = nullptr; // the up-down buttons or the hedge box
    QWidget* extraLabel = nullptr;
};

// Only the vertical position changes. With a label top of 36 and a raise of 5, the input and its
// extra control go to 31.
void PlaceRow(const Row& row, int labelTop) {
    row.label->move(row.label->x(), labelTop);
    row.input->move(row.input->x(), labelTop - row.inputRaise);
    if (row.extra)
        row.extra->move(row.extra->x(), labelTop - row.inputRaise);
    if (row.extraLabel)
        row.extraLabel->move(row.extraLabel->x(), labelTop);
}

void ShowRow(const Row& row, bool show) {
    // The cast gives the list one element type; a QLabel pointer beside QWidget pointers would not
    // deduce. Rows without extra controls hold null there.
    for (QWidget* w : {static_cast<QWidget*>(row.label), row.input, row.extra, row.extraLabel})
        if (w)
            w->setVisible(show);
}

// Only the description is translated. The prefix stays the same in every language, and
// ConditionChanged() relies on that when it searches the text for "GTD" or "IOC".
QString ConditionItem(const char* prefix, const char* description) {
    return QString::fromUtf8(prefix) + TransText(QString::fromUtf8(description), '2');
}

} // namespace

void TRCResetEntrustStyle::MoveButtonsBelow(TfrmCommTrade& form, const QWidget* control) {
    // Measured from the input's top, not the label's. For type 1 the seventh label sits at 10 + 6
    // * 26 = 166 and its input at 160, so the area is fitted to 186.
    form.FitInputArea(control->y() + 26);
}

void TRCResetEntrustStyle::ApplyOrderType(TfrmCommTrade& form, int orderType) {
    const bool combination = orderType == 5 || orderType == 6;
    // A second code box that is not hidden means the window already shows a combination, so this
    // must be evaluated before the rows are hidden below. isHidden() reports the control's own
    // state, even while the window itself is not on screen.
    const bool keepEntry = combination && !form.cbbEntrustCode2->isHidden() &&
                           ControlTag::hint(form.cbbEntrustCode) == QLatin1String("F2");
    if (!keepEntry) {
        form.cbbEntrustCode->setEditText(QString());
        ControlTag::setHint(form.cbbEntrustCode, QString());
        form.cbbEntrustCode2->setEditText(QString());
        form.edtEntrustPrice->clear();
        form.cbbFutuAccount->clear();
        form.cbbFutuAccount->setEditText(QString());
        // Without the old exchange in the hint, the next successful contract check fills the
        // trading codes again.
        ControlTag::setHint(form.cbbFutuAccount, QString());
        form.edtSpringPrice->clear();
        form.edtEntrustAmount->clear();
    }

    const Row code{form.lblEntrustCode, form.cbbEntrustCode, 6};
    const Row code2{form.lblEntrustCode2, form.cbbEntrustCode2, 5};
    const int singleRaise = combination ? 6 : 5;
    const Row futu{form.lblFutuAccount, form.cbbFutuAccount, singleRaise};
    const Row side{form.lblEntrustBS, form.cbbEntrustBS, singleRaise, form.chkHedge, form.lblHedge};
    const Row kp{form.lblEntrustKP, form.cbbEntrustKP, 6};
    const Row price{form.lblEntrustPrice, form.edtEntrustPrice, 6, form.udEntrustPrice};
    const Row spring{form.lblSpringPrice, form.edtSpringPrice, 6, form.udSpringPrice};
    const Row amount{form.lblEntrustAmount, form.edtEntrustAmount, 6, form.udEntrustAmount};
    const Row condition{form.lblEntrustCondition, form.cbbEntrustCondition, 6};
    const Row validDate{form.lblValidDate, form.dtpValidDate, 6};
    const Row businType{form.lblBusinType, form.cbbBusinType, 6};
    const Row minVolume{form.lblMinVolume, form.edtMinVolume, 6, form.udMinVolume};

    // The order in these lists is the order on screen, and the last entry decides where the input
    // area ends.
    std::vector<Row> shown;
    if (combination)
        shown = {code, code2, futu, side, kp, price, amount};
    else if (orderType == 3 || orderType == 4)
        shown = {code, futu, side, kp, price, spring, amount, condition};
    else
        shown = {code, futu, side, kp, price, amount, condition};
    // Hiding every row first removes what the previous type or condition left visible, including
    // the three rows that only appear below the condition box and are in none of the lists.
    for (const Row& row : {code, code2, futu, side, kp, price, spring, amount, condition, validDate,
                           businType, minVolume})
        ShowRow(row, false);
    int top = kFirstLabelTop;
    for (const Row& row : shown) {
        PlaceRow(row, top);
        ShowRow(row, true);
        top += kRowStep;
    }
    // The valid-date row waits 26 pixels below the condition row for a GTD choice.
    PlaceRow(validDate, form.lblEntrustCondition->y() + kRowStep);
    form.dtpValidDate->setDate(QDate::fromString(form.validDateText, QStringLiteral("yyyy-MM-dd")));

    form.lblEntrustCode->setText(
        TransText(combination ? QStringLiteral("合约1") : QStringLiteral("合约代码"), '2'));
    if (combination)
        SetLatinFontOf(form.lblEntrustCode);

    if (orderType == 2) {
        form.edtEntrustPrice->setText(QStringLiteral("0"));
        form.edtEntrustPrice->setEnabled(false);
    } else {
        form.edtEntrustPrice->setEnabled(true);
        // A kept combination entry keeps its price as well; one that was not kept has already been
        // cleared above. For single contracts this also removes the "0" left by type 2.
        if (!combination)
            form.edtEntrustPrice->clear();
    }
    form.chkHedge->setChecked(false);
    form.chkHedge->setEnabled(!combination);
    form.btnPreEntrust->setEnabled(combination);

    form.cbbEntrustCondition->clear();
    // Comes after the list is emptied and uses the last row of this type, which for combinations
    // is the amount and not the condition.
    MoveButtonsBelow(form, shown.back().input);
}

void TRCResetEntrustStyle::FillConditions(TfrmCommTrade& form, const QString& exchange) {
    QComboBox* box = form.cbbEntrustCondition;
    QStringList items;
    int selected = 0;
    if (exchange.isEmpty()) {
        items = {ConditionItem("0 ", "无")};
    } else if (ExchangeRules::TakesTimeConditions(exchange)) {
        // The number in front of IOC depends on the exchange: 2 for "F1", 1 for the others in this
        // branch.
        const char* ioc = exchange == u"F1" ? "2 IOC " : "1 IOC ";
        items = {ConditionItem(ioc, "即时部分成交"), ConditionItem("3 GFD ", "当日有效"),
                 ConditionItem("4 GTC ", "撤单前有效"), ConditionItem("5 GTD ", "指定日期前有效")};
        // Index 1 is the GFD item; only type 2 on "F4" starts with IOC at index 0.
        selected = exchange == u"F4" && form.OrderType() == 2 ? 0 : 1;
    } else if (exchange == u"F2") {
        items = {ConditionItem("0 ", "无"), ConditionItem("1 FOK ", "即时全部成交"),
                 ConditionItem("2 FAK ", "即时部分成交")};
    } else {
        // Leaving before clear() is what keeps the present items for an exchange not handled here.
        return;
    }
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(selected);
    form.FitConditionBox();
}

void TRCResetEntrustStyle::ConditionChanged(TfrmCommTrade& form) {
    const QString condition = form.cbbEntrustCondition->currentText();
    const auto showRow = [](QLabel* label, QWidget* input, QWidget* extra, bool show) {
        label->setVisible(show);
        input->setVisible(show);
        if (extra)
            extra->setVisible(show);
    };
    // The GTD row and the volume type row share the place under the condition box, so showing one
    // always hides the other.
    if (condition.contains(QLatin1String("GTD"))) {
        form.lblValidDate->move(form.lblValidDate->x(), form.lblEntrustCondition->y() + kRowStep);
        form.dtpValidDate->move(form.dtpValidDate->x(),
                                form.lblEntrustCondition->y() + kRowStep - 6);
        // The date is set anew each time GTD is applied, so a date the user edited earlier is not
        // kept.
        form.dtpValidDate->setDate(
            QDate::fromString(form.validDateText, QStringLiteral("yyyy-MM-dd")));
        showRow(form.lblValidDate, form.dtpValidDate, nullptr, true);
        showRow(form.lblBusinType, form.cbbBusinType, nullptr, false);
        showRow(form.lblMinVolume, form.edtMinVolume, form.udMinVolume, false);
        MoveButtonsBelow(form, form.dtpValidDate);
        return;
    }
    if (ExchangeRules::IocTakesVolumeCondition(ControlTag::hint(form.cbbEntrustCode)) &&
        condition.contains(QLatin1String("IOC"))) {
        showRow(form.lblValidDate, form.dtpValidDate, nullptr, false);
        form.lblBusinType->move(form.lblBusinType->x(), form.lblEntrustCondition->y() + kRowStep);
        // Placed from the condition input instead of its label, with the same result because both
        // rows use a raise of 6: a condition input at 160 puts this one at 186.
        form.cbbBusinType->move(form.cbbBusinType->x(), form.cbbEntrustCondition->y() + kRowStep);
        showRow(form.lblBusinType, form.cbbBusinType, nullptr, true);
        showRow(form.lblMinVolume, form.edtMinVolume, form.udMinVolume, false);
        MoveButtonsBelow(form, form.cbbBusinType);
        // Called after the minimum volume row is hidden and the area fitted, so whatever it sets
        // for the chosen volume type is not overwritten here.
        form.cbbBusinTypeChange();
        return;
    }
    showRow(form.lblValidDate, form.dtpValidDate, nullptr, false);
    showRow(form.lblBusinType, form.cbbBusinType, nullptr, false);
    showRow(form.lblMinVolume, form.edtMinVolume, form.udMinVolume, false);
    // Also reached with an empty list, as after ApplyOrderType(); the extra rows go and the area
    // shrinks back to the condition box.
    MoveButtonsBelow(form, form.cbbEntrustCondition);
}
