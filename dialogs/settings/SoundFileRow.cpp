/*
 * Puts a caller's path edit in a row with browse, play and stop buttons and wires them to the file
 * dialog and the sound service. The row stores nothing: each click reads the edit's current text,
 * so a path can be heard before it is saved.
 */
#include "SoundFileRow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "FileDialogService.h"
#include "SoundService.h"
#include "TSoundManager.h"

// The row is returned without a parent, so the caller must place it. The layout makes the edit a
// child of the row; the connections end with the owner.
QWidget* SoundFileRow::make(QWidget* owner, QLineEdit* edit, const QString& key) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(edit, 1);
    const auto addButton = [&](const QString& prefix, const QString& caption) {
        auto* button = new QPushButton(caption);
        button->setObjectName(prefix + key);
        line->addWidget(button);
        return button;
    };
    QObject::connect(addButton(QStringLiteral("btnBrowse"), QStringLiteral("浏览")),
                     &QPushButton::clicked, owner, [owner, edit] { choose(owner, edit); });
    QObject::connect(addButton(QStringLiteral("btnPlay"), QStringLiteral("播放")),
                     &QPushButton::clicked, owner, [edit] {
                         const QString file = TSoundManager::ResolvedPath(edit->text());
                         if (!edit->text().isEmpty() && QFileInfo::exists(file))
                             SoundService::current().playFile(file);
                     });
    QObject::connect(addButton(QStringLiteral("btnStop"), QStringLiteral("停止")),
                     &QPushButton::clicked, owner, [] { SoundService::current().stop(); });
    return row;
}

void SoundFileRow::choose(QWidget* owner, QLineEdit* edit) {
    // A file dialog can change the process's working folder, on which relative paths depend.
    const QString kept = QDir::currentPath();
    const QString chosen = FileDialogService::current().openFileName(
        owner, QString(), QFileInfo(edit->text()).absolutePath(),
        QStringLiteral("声音文件(*.wav)"));
    // Cancelling gives an empty name and leaves the edit as it was.
    if (!chosen.isEmpty())
        edit->setText(QFileInfo(chosen).absoluteFilePath());
    QDir::setCurrent(kept);
}
