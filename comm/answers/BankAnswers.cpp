/*
 * Handles the answers about bank transfers, bookings and the bill confirmation, turning each into
 * messages, stored session values, window updates or follow-up requests. A nonzero returnCode
 * means failure, except for a bill that was already confirmed. The transfer and booking hosts may
 * be null and are checked before use, while the session, message and target roles are used
 * unchecked and must be present. Answers with several rows are walked with Eof and Next, and
 * fields are read from the current row, so a row must be read completely before advancing.
 */
#include "AnswerSide.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "IBookingAnswerHost.h"
#include "ITransferAnswerHost.h"
#include "TProcessRecvData.h"
#include "uTranslation.h"

// Answers of the bank-futures transfers, the booking service and the bill
// confirmation.
namespace {

using Answer = TProcessRecvData::Answer;

// Booking outcomes posted to the booking window.
constexpr int kRegistered = 1;
constexpr int kRegisterFailed = 2;
constexpr int kWithdrawn = 3;
constexpr int kWithdrawFailed = 4;
constexpr int kCancelled = 5;
constexpr int kCancelFailed = 6;

QString Trimmed(TBizUnpacker& reader, const char* name) {
    return QString::fromStdString(AnswerText::TrimmedField(reader, name));
}

// Keeps the blanks around the value, which BankLine needs because it does its own trimming of the
// name.
QString Raw(TBizUnpacker& reader, const char* name) {
    return QString::fromStdString(AnswerText::Field(reader, name));
}

void Fail(const Answer& answer, const char* operation) {
    answer.side.messages->ShowReturnMessage(
        0, AnswerText::Failure(QString::fromUtf8(operation), answer.reader));
}

void Succeed(const Answer& answer, const char* text) {
    answer.side.messages->ShowReturnMessage(1, AnswerText::Message(QString::fromUtf8(text)));
}

// "bank_no|bank_account|name|", the name trimmed only after its '|' is appended.
QString BankLine(TBizUnpacker& reader, const QString& name) {
    // The appended '|' shields blanks at the end of the name, so only leading ones go: "  ABC "
    // becomes "ABC |". Code that splits the line must expect such a trailing blank.
    return Trimmed(reader, "bank_no") + QLatin1Char('|') + Trimmed(reader, "bank_account") +
           QLatin1Char('|') + (name + QLatin1Char('|')).trimmed();
}

// A transfer failure goes to both lines; so does the balance query's.
void TransferFailed(const Answer& answer, const char* operation) {
    // Built once, so the hint line and the message line show the same text.
    const QString text = AnswerText::Failure(QString::fromUtf8(operation), answer.reader);
    if (ITransferAnswerHost* bank = answer.side.targets->TransferAnswerHost()) {
        bank->ShowEntrustHint(-1, text);
    }
    answer.side.messages->ShowReturnMessage(0, text);
}

void QueryBankTransfers(const Answer& answer) {
    if (ITransferAnswerHost* bank = answer.side.targets->TransferAnswerHost()) {
        bank->QueryBankTransfers();
    }
}

void postBookingResult(const Answer& answer, int code) {
    IBookingAnswerHost* booking = answer.side.targets->BookingAnswerHost();
    // It is enough that the window exists. A hidden one still gets the outcome, whereas rows and
    // records below require it to be showing.
    if (booking && booking->bookingWindowExists()) {
        booking->postBookingResult(code);
    }
}

// 1052 and 1053: an acceptance clears the line first, a refusal is posted first.
void BookingChange(const Answer& answer, int accepted, int refused, const char* operation) {
    if (answer.returnCode == 0) {
        answer.side.messages->ShowReturnMessage(0, QString());
        postBookingResult(answer, accepted);
    } else {
        postBookingResult(answer, refused);
        Fail(answer, operation);
    }
}

} // namespace

void TProcessRecvData::TransferAccountsAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        Fail(answer, "查转帐账户");
        return;
    }
    ITransferAnswerHost* bank = answer.side.targets->TransferAnswerHost();
    IBookingAnswerHost* booking = answer.side.targets->BookingAnswerHost();
    // Cleared only after the failure check, so a refused query keeps the old list, while a
    // successful answer without rows leaves it empty.
    if (bank) {
        bank->clearTransferBanks();
    }
    // Becomes true once at least one row has gone to the booking window.
    bool bookingShown = false;
    TBizUnpacker& reader = answer.reader;
    for (; !reader.Eof(); reader.Next()) {
        // Runs once per row, so an answer without rows reports nothing.
        Succeed(answer, "『查询转帐账户』返回成功！");
        if (!bank) {
            continue;
        }
        // Only the transfer list gets the name passed through TransText; the booking record below
        // takes the trimmed field.
        const QString name = QString::fromStdString(
            TransText(AnswerText::Field(reader, "bank_name"), '2', std::string()));
        bank->AddTransferBank(BankLine(reader, name));
        if (booking && booking->bookingWindowShowing()) {
            bookingShown = true;
            booking->addBookingBankRecord(0, Trimmed(reader, "bank_no"),
                                          Trimmed(reader, "bank_name"),
                                          Trimmed(reader, "bank_account"));
        }
    }
    // The fund is queried again only if no row reached the booking window, which includes an
    // answer without rows.
    if (bank && !bookingShown) {
        bank->RequeryFund();
    }
}

void TProcessRecvData::BillConfirmAnswer(const Answer& answer) {
    // A refusal whose error_info contains this text counts as success, since the bill is confirmed
    // either way. With returnCode 0 the field is not read at all.
    const bool alreadyConfirmed =
        answer.returnCode != 0 &&
        Trimmed(answer.reader, "error_info").contains(QStringLiteral("帐单已经确认"));
    if (answer.returnCode != 0 && !alreadyConfirmed) {
        Fail(answer, "帐单确认");
        return;
    }
    // Both session values must change together, for a fresh confirmation as well as for an earlier
    // one.
    answer.side.session->SetOperatorText(OperatorField::TabConfirmFlag, "0");
    answer.side.session->SetOperatorFlag(OperatorFlag::BillConfirmRequired, false);
    Succeed(answer, "『帐单确认』成功！");
}

void TProcessRecvData::TransferAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        TransferFailed(answer, "转帐操作");
        return;
    }
    Succeed(answer, "『转帐操作』返回成功！");
    // Starts a new query; nothing is filled from the transfer answer itself.
    QueryBankTransfers(answer);
}

void TProcessRecvData::TransferRequestsAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        Fail(answer, "查转帐请求");
        return;
    }
    if (ITransferAnswerHost* bank = answer.side.targets->TransferAnswerHost()) {
        bank->fillTransferRequests(answer.reader);
    }
    Succeed(answer, "『查转帐请求』返回成功！");
}

void TProcessRecvData::BankBalanceAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        TransferFailed(answer, "查银行余额");
        return;
    }
    // No balance is read from the answer here. Success is reported and the transfers are queried.
    Succeed(answer, "『查银行余额』返回成功！");
    QueryBankTransfers(answer);
}

void TProcessRecvData::GuaranteedFundAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        Fail(answer, "查保底资金");
        return;
    }
    // The limit is stored before the fund query starts, and also when no transfer host is
    // attached.
    answer.side.session->SetOperatorText(
        OperatorField::BkLowerLimitOut,
        AnswerText::TrimmedField(answer.reader, "bk_lower_limit_out"));
    if (ITransferAnswerHost* bank = answer.side.targets->TransferAnswerHost()) {
        bank->QueryFund();
    }
}

void TProcessRecvData::BookingRegisterAnswer(const Answer& answer) {
    // Both outcomes are only posted to the booking window; unlike withdrawal and cancellation, the
    // message line is left alone.
    postBookingResult(answer, answer.returnCode == 0 ? kRegistered : kRegisterFailed);
}

void TProcessRecvData::BookingWithdrawAnswer(const Answer& answer) {
    BookingChange(answer, kWithdrawn, kWithdrawFailed, "预约取款");
}

void TProcessRecvData::BookingCancelAnswer(const Answer& answer) {
    BookingChange(answer, kCancelled, kCancelFailed, "预约作废");
}

void TProcessRecvData::BookingQueryAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        Fail(answer, "查预约流水");
        return;
    }
    IBookingAnswerHost* booking = answer.side.targets->BookingAnswerHost();
    // Rows are dropped when the window is not on screen.
    if (booking && booking->bookingWindowShowing()) {
        booking->fillBookingGrid(answer.reader);
    }
}

void TProcessRecvData::BookingBanksAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        Fail(answer, "查期货银行账户");
        return;
    }
    IBookingAnswerHost* booking = answer.side.targets->BookingAnswerHost();
    if (!booking) {
        return;
    }
    TBizUnpacker& reader = answer.reader;
    for (; !reader.Eof(); reader.Next()) {
        // Tested again for each row. Skipped rows still advance the reader, so the loop ends.
        if (!booking->bookingWindowShowing()) {
            continue;
        }
        booking->AddBookingBank(BankLine(reader, Raw(reader, "bank_name")));
        // List 1 keeps these accounts apart from the transfer accounts, which go to list 0.
        booking->addBookingBankRecord(1, Trimmed(reader, "bank_no"), Trimmed(reader, "bank_name"),
                                      Trimmed(reader, "bank_account"));
    }
}
