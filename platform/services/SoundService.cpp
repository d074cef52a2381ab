#include "SoundService.h"

#include <map>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QUrl>

#include "ServiceSlot.h"
#include "ToneWave.h"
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

    void stop() override {
        UiThread::post([this] {
            if (effect_ != nullptr)
                effect_->stop();
        });
    }

    void beep(int frequency, int duration) override {
        UiThread::post([this, frequency, duration] {
            const QString file = ToneFile(frequency, duration);
            if (file.isEmpty())
                return;
            if (tone_ == nullptr)
                tone_ = new QSoundEffect(QCoreApplication::instance());
            tone_->stop();
            tone_->setSource(QUrl::fromLocalFile(file));
            tone_->play();
        });
    }

private:
    // The tone written once per pitch and length, kept until the program ends.
    QString ToneFile(int frequency, int duration) {
        auto& file = tones_[{frequency, duration}];
        if (!file) {
            file = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                    QStringLiteral("/velontra-tone-XXXXXX.wav"));
            if (!file->open() || file->write(ToneWave::make(frequency, duration)) < 0 ||
                !file->flush()) {
                file.reset();
                return {};
            }
        }
        return file->fileName();
    }

    QPointer<QSoundEffect> effect_; // owned by the application object; UI thread only
    QPointer<QSoundEffect> tone_;   // as effect_: a tone does not cut off a file
    std::map<std::pair<int, int>, std::unique_ptr<QTemporaryFile>> tones_; // UI thread only
};

ServiceSlot<SoundService>& soundSlot() {
    return ServiceSlot<SoundService>::instance<QtSoundService>();
}

} // namespace

SoundService& SoundService::current() {
    return soundSlot().get();
}

std::unique_ptr<SoundService> SoundService::replace(std::unique_ptr<SoundService> service) {
    return soundSlot().replace(std::move(service));
}
