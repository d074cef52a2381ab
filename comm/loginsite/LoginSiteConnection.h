#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <QObject>
#include <QString>

class QSocketNotifier;

// The login dialog's connection to a login site: a blocking connect and one
// send, then the socket's read and close events delivered on the UI thread.
class LoginSiteConnection : public QObject {
    Q_OBJECT
public:
    enum class OpenResult { Sent, NoSocket, ConnectFailed };
    enum class ReadResult { Data, Closed, Error, Nothing };
    // The socket event codes the dialog receives.
    static constexpr int kReadEvent = 1;
    static constexpr int kCloseEvent = 32;

    explicit LoginSiteConnection(QObject* parent = nullptr);
    ~LoginSiteConnection() override;

    // Resolves the host by name, else as a dotted address; connects, sends the
    // whole message in one call and starts watching the socket.
    OpenResult open(const QString& host, quint16 port, std::string_view message);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // One receive of at most one protocol buffer.
    ReadResult receiveOnce(std::string& out);

signals:
    // kReadEvent when bytes or the end can be read.
    void socketEvent(int event);

protected:
    // The socket to use; tests make it fail.
    virtual int createSocket();

private:
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};
