/*
 * Plays the trade link's login: the test's hook runs first, so it can still change the result
 * posted afterwards.
 */
#include "FakeLoginHost.h"

#include "CodecSettings.h"
#include "TfrmLogin.h"
#include "WindowMessages.h"

void FakeLoginHost::ConnectTradeLink() {
    ++connectCalls;
    if (duringConnect)
        duringConnect();
    if (loginResult)
        WindowMessages::post(static_cast<WindowHandle>(userInfo.windowHandle), MsgLoginResult,
                             CodecSettings::messageTag(), *loginResult);
}
