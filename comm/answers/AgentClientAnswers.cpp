#include "AnswerSide.h"
#include "AnswerText.h"
#include "TProcessRecvData.h"

namespace {

using Answer = TProcessRecvData::Answer;

// An accepted change refills the agent client list from a fresh group query, then
// says so; a refused one names the server's error.
void GroupChangeAnswer(const Answer& answer, const char* success, const char* failure) {
    if (answer.returnCode != 0) {
        answer.side.messages->ShowReturnMessage(0, AnswerText::Message(QString::fromUtf8(failure)) +
                                                       AnswerText::ErrorText(answer.reader));
        return;
    }
    answer.side.targets->ReloadProxyGroup();
    answer.side.messages->ShowReturnMessage(1, AnswerText::Message(QString::fromUtf8(success)));
}

} // namespace

void TProcessRecvData::GroupSetAnswer(const Answer& answer) {
    GroupChangeAnswer(answer, "设置关联小组成功！", "设置关联小组失败！");
}

void TProcessRecvData::GroupAddAccountAnswer(const Answer& answer) {
    GroupChangeAnswer(answer, "增加关联小组账号成功！", "增加关联小组账号失败！");
}

void TProcessRecvData::GroupDeleteAccountAnswer(const Answer& answer) {
    GroupChangeAnswer(answer, "删除关联小组账号成功！", "删除关联小组账号失败！");
}
