/*
 * Holds one BGR text colour per order status and looks it up either by translated status text or
 * by ini key. The constructor loads the defaults, ReadStatusColors replaces them from the ini
 * section, and both lookups scan kKeys and return the colors_ entry at the same index. A status
 * row and its colour slot therefore have to stay in step.
 */
#include "StatusColors.h"

#include <cstring>

#include <QFileInfo>

#include "ColorText.h"
#include "IniFile.h"
#include "uTranslation.h"

namespace {

struct StatusKey {
    const char* name;
    const char* key;
    int defaultColor;
};

// The array length is Count, so Count and the rows must change together: a row left out would have
// null name and key pointers, and ColorOf hands key to strcmp. Colours are BGR with red in the low
// byte, so 255 is pure red and 16711680 (0xFF0000) pure blue.
const StatusKey kKeys[StatusColors::Count] = {
    {"已成", "ColorAllOver", 32768},
    {"已报", "ColorReported", 32768},
    {"部成", "ColorPartOver", 0},
    {"已撤", "ColorCancel", 255},
    {"未报", "ColorNotReport", 16711680},
    {"待报", "ColorWaitReport", 8388736},
    {"已报待撤", "ColorReportedWaitCancel", 0},
    {"部成待撤", "ColorPartOverWaitCancel", 0},
    {"部撤", "ColorPartCancel", 0},
    {"废单", "ColorAbolish", 0},
    {"正报", "ColorReporting", 0},
    {"待撤", "ColorWaitCancel", 0},
    {"正撤", "ColorCancelling", 0},
    {"撤废", "ColorWithDrawAbolish", 0},
    {"待查", "ColorWaitCheck", 0},
    {"已查", "ColorChecked", 0},
    {"查错", "ColorCheckError", 0},
};

const QString kSection = QStringLiteral("EntrustStatusColor");

} // namespace

StatusColors::StatusColors() {
    for (int i = 0; i < Count; ++i) {
        colors_[i] = kKeys[i].defaultColor;
    }
}

void StatusColors::ReadStatusColors(const IniFile& ini) {
    if (!QFileInfo::exists(ini.fileName())) {
        return;
    }
    for (int i = 0; i < Count; ++i) {
        // The fallback handed over is the table default, not the colour currently in colors_[i].
        colors_[i] =
            ini.readInteger(kSection, QString::fromLatin1(kKeys[i].key), kKeys[i].defaultColor);
    }
}

QColor StatusColors::GetStatusColor(const QString& statusText) const {
    for (int i = 0; i < Count; ++i) {
        if (statusText == TransText(QString::fromUtf8(kKeys[i].name), '2')) {
            return ColorText::FromBgr(colors_[i]);
        }
    }
    return ColorText::FromBgr(0);
}

int StatusColors::ColorOf(const char* key) const {
    for (int index = 0; index < Count; ++index)
        if (std::strcmp(kKeys[index].key, key) == 0)
            return colors_[index];
    return 0;
}
