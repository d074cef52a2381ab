#pragma once

#include <QString>

class QLabel;
class QWidget;

// The red line above a list that says its file could not be read and where the file is
// kept: hidden until there is something to say, its text selectable so that the path can
// be copied.
QLabel* NewFileProblemNotice(QWidget* parent, const QString& name);
