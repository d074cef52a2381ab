/*
 * Times a TCP connect to every configured site in parallel and keeps the outcome of each.
 * setSites() fills the list, start() opens one socket per site, and the sockets' signals lead to
 * finishSite(), which records the result and drops the socket. sites_, results_, started_ and
 * sockets_ share one index during a test, and siteChanged carries that index to the listener.
 */
#include "SiteConnectTest.h"

#include <QNetworkProxy>
#include <QTcpSocket>

SiteConnectTest::SiteConnectTest(QObject* parent) : QObject(parent) {}

SiteConnectTest::~SiteConnectTest() {
    closeAll();
}

void SiteConnectTest::setSites(const QStringList& siteValues) {
    closeAll();
    sites_.clear();
    for (const QString& value : siteValues) {
        const QStringList parts = value.split(QLatin1Char(';'));
        bool ok = false;
        // A number beyond 65535 also falls back: "a;host;70000" is tested on port 8001.
        const uint port = parts.value(2).trimmed().toUInt(&ok);
        sites_.push_back({parts.value(0), parts.value(1).trimmed(),
                          ok && port <= 65535 ? static_cast<quint16>(port) : kDefaultPort});
    }
    results_.assign(sites_.size(), Result{});
}

void SiteConnectTest::start() {
    closeAll();
    results_.assign(sites_.size(), Result{});
    started_.assign(sites_.size(), QElapsedTimer{});
    sockets_.resize(sites_.size());
    for (std::size_t i = 0; i < sites_.size(); ++i) {
        const int index = static_cast<int>(i);
        auto socket = std::make_unique<QTcpSocket>();
        // The sites are measured as the login reaches them: directly.
        socket->setProxy(QNetworkProxy::NoProxy);
        connect(socket.get(), &QTcpSocket::connected, this,
                [this, index] { finishSite(index, true); });
        connect(socket.get(), &QTcpSocket::errorOccurred, this,
                [this, index] { finishSite(index, false); });
        // The clock starts before connectToHost, so the time includes any name lookup.
        started_[i].start();
        // The socket must be in its slot before connecting, because finishSite() takes it from
        // there.
        sockets_[i] = std::move(socket);
        emit siteChanged(index);
        sockets_[i]->connectToHost(sites_[i].address, sites_[i].port);
    }
}

// Connecting is also the initial status and survives closeAll(), so the status alone does not
// prove a test is under way; there must be sockets too.
bool SiteConnectTest::running() const {
    for (const Result& result : results_)
        if (result.status == Status::Connecting && !sockets_.empty())
            return true;
    return false;
}

// Signals are cut before abort(), so closing is not recorded as a result. Empty slots belong to
// sites that have already finished.
void SiteConnectTest::closeAll() {
    for (auto& socket : sockets_) {
        if (!socket)
            continue;
        socket->disconnect(this);
        socket->abort();
    }
    sockets_.clear();
}

// The first outcome of a site counts; a later signal finds the status changed and is ignored.
void SiteConnectTest::finishSite(int index, bool connected) {
    if (index >= static_cast<int>(results_.size()) || results_[index].status != Status::Connecting)
        return;
    Result& result = results_[index];
    if (connected) {
        result.status = Status::Connected;
        result.milliseconds = started_[index].elapsed();
    } else {
        // The time stays at kNoResult, so a failed site loses to any that connected in less.
        result.status = Status::Failed;
    }
    // The socket has done its work; it goes once control is back in the event loop.
    QTcpSocket* socket = sockets_[index].release();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit siteChanged(index);
}

// Times of 99999, 40, 12 and 12 give index 2, as only a strictly smaller time replaces the choice.
// An empty list gives 0 as well, so check the size before indexing.
int SiteConnectTest::chooseFastest(const std::vector<Result>& results) {
    int chosen = 0;
    for (int i = 1; i < static_cast<int>(results.size()); ++i)
        if (results[i].milliseconds < results[chosen].milliseconds)
            chosen = i;
    return chosen;
}

QString SiteConnectTest::timeText(const Result& result) {
    if (result.status != Status::Connected)
        return QStringLiteral(">99999(ms)");
    // elapsed() counts whole milliseconds, so a very quick connect reads 0.
    if (result.milliseconds < 1)
        return QStringLiteral("<1(ms)");
    return QStringLiteral("=%1(ms)").arg(result.milliseconds);
}

QString SiteConnectTest::statusText(Status status) {
    switch (status) {
    case Status::Connecting:
        return QStringLiteral("正在连接...");
    case Status::Connected:
        return QStringLiteral("连接成功");
    case Status::Failed:
        return QStringLiteral("连接失败");
    }
    return {};
}
