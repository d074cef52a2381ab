// The headers nearly every unit of a target parses, compiled once per target.
// Qt modules come in only when the target links them (their QT_*_LIB
// definitions), so a layer without widgets still cannot include one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(QT_CORE_LIB)
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#endif

#if defined(QT_GUI_LIB)
#include <QColor>
#include <QFont>
#include <QPainter>
#endif

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#endif

// Test programs carry the test data folder's definition.
#if defined(VELONTRA_TEST_DATA) && __has_include(<gtest/gtest.h>)
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif
