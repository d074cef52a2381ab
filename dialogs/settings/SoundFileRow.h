#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// A sound file's edit with its "浏览", "播放" and "停止" buttons, named
// btnBrowse<key>, btnPlay<key> and btnStop<key>; the sound dialogs share it.
class SoundFileRow {
public:
    static QWidget* make(QWidget* owner, QLineEdit* edit, const QString& key);
    // The open-file dialog for a wave file; the working folder is kept in every case.
    static void choose(QWidget* owner, QLineEdit* edit);
};
