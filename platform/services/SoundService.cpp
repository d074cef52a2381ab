#include "SoundService.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

#include "ServiceSlot.h"
#include "UiThread.h"

namespace {

class QtSoundService : public SoundService {
public:
    void playFile(const QString& path) override {
        if (!QFileInfo::exists(path))
            return;
        UiThread::post([this, path] {
            // One effect: a new sound replaces the one still playing, as the system's does.
            if (effect_ == nullptr)
                effect_ = new QSoundEffect(QCoreApplication::instance());
            effect_->stop();
            effect_->setSource(QUrl::fromLocalFile(path));
            effect_->play();
        });
    }

    void beep(int, int) override {
        UiThread::post([] { QApplication::beep(); });
    }

private:
    QPointer<QSoundEffect> effect_; // owned by the application object; UI thread only
};

ServiceSlot<SoundService>& slot() {
    return ServiceSlot<SoundService>::instance<QtSoundService>();
}

} // namespace

SoundService& SoundService::current() {
    return slot().get();
}

std::unique_ptr<SoundService> SoundService::replace(std::unique_ptr<SoundService> service) {
    return slot().replace(std::move(service));
}
