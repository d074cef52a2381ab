// The login site's answer as the login dialog reads it from its socket: the
// header and body gathered from two reads, the compressed block, the version
// gate, and the '#' fields stored into the main window and Client.ini.
// Input: one byte that places the end of the first read, then the bytes the
// site sends before it closes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <sys/socket.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>

#include "FuzzLoginHost.h"
#include "FuzzQt.h"
#include "LoginSiteConnection.h"
#include "LoopbackSite.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TPasswordEdit.h"
#include "TfrmLogin.h"

namespace {

struct Dialog {
    Dialog() {
        host.AddSite("peer", "127.0.0.1", site.port());
        dialog = std::make_unique<TfrmLogin>(host, host, host, host);
        dialog->LoadSiteNames();
        dialog->SetLoginConfigFile(
            QDir(FuzzFolder().path()).filePath(QStringLiteral("Client.ini")));
        dialog->findChild<QLineEdit*>(QStringLiteral("edtFundAccount"))
            ->setText(QStringLiteral("80001"));
        dialog->findChild<TPasswordEdit*>(QStringLiteral("edtClientKey"))
            ->setValue(QStringLiteral("111111"));
        boxes->setDefaultAnswer(MessageResult::No);
        dialog->DrawVerificationCode();
    }

    // Types the code shown and sends the server query to the site.
    void Login() {
        dialog->findChild<QLineEdit*>(QStringLiteral("edtPicPass"))
            ->setText(dialog->verificationCode());
        dialog->btnLoginClick();
    }

    LoopbackSite site;
    FuzzLoginHost host;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    std::unique_ptr<TfrmLogin> dialog;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Dialog d;
    if (size < 1 || size > 1 + 16384)
        return 0;
    const std::string_view sent(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = sent.size() * data[0] / 255;

    d.Login();
    const int socket = d.site.accept(1000);
    if (socket < 0) {
        // The dialog always asks its site; what it said instead:
        for (const auto& box : d.boxes->shown())
            std::fprintf(stderr, "box: %s\n", box.text.toStdString().c_str());
        std::abort();
    }
    // Sends on loopback are readable at once, and no part exceeds one read, so each
    // read takes exactly its part.
    LoopbackSite::sendAll(socket, sent.substr(0, cut));
    d.dialog->WMSocketEvent(LoginSiteConnection::kReadEvent);
    LoopbackSite::sendAll(socket, sent.substr(cut));
    d.dialog->WMSocketEvent(LoginSiteConnection::kReadEvent);
    ::shutdown(socket, SHUT_WR);
    d.dialog->WMSocketEvent(LoginSiteConnection::kReadEvent);
    LoopbackSite::finish(socket);
    // The stored answer's own message: the dialog connects the trade link.
    QCoreApplication::sendPostedEvents(d.dialog.get());
    return 0;
}
