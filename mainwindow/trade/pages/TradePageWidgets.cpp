/*
 * Creates the controls without a parent: the layout they are added to gives them one, at once or
 * when it is itself placed in a widget's layout. Object names are read as Latin-1 and captions as
 * UTF-8, so Chinese text belongs in captions only.
 */
#include "TradePageWidgets.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "uTranslation.h"

namespace TradePageWidgets {

QVBoxLayout* SetUpPage(QWidget* page, const char* name) {
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QCheckBox* AddCheckBox(QLayout* layout, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

QPushButton* AddButton(QLayout* layout, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

// The panel has no parent until the caller places it. Its layout is a `QVBoxLayout`, and
// `HoldPage` casts to that type.
QWidget* AddPanel(const char* name) {
    auto* panel = new QWidget;
    panel->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

QString TradeMessage(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

} // namespace TradePageWidgets
