/*
 * Checks that EntrustWaySetting::load decodes the code stored in the ini file and gives 7 when
 * that file is missing.
 */
#include "EntrustWaySetting.h"
#include "IniFile.h"
#include "SettingsFolders.h"
#include "TToolKit.h"

namespace {

class EntrustWay : public SettingsFolders {
protected:
    QString file() const { return inProgram("EntrustWay.ini"); }
    void store(const QString& raw) {
        IniFile ini(file());
        // store returns void because ASSERT_TRUE can only leave such a function; a failure ends
        // store, not the test that called it.
        ASSERT_TRUE(ini.writeString("EntrustWay", "Type", raw));
    }
    static QString scrambled(const char* code) {
        return QString::fromStdString(TToolKit::EncodeText(code));
    }
};

TEST_F(EntrustWay, MissingFileGivesSeven) {
    EXPECT_EQ(EntrustWaySetting::load(file()), "7");
}

TEST_F(EntrustWay, StoredCodes) {
    struct Row {
        QString stored;
        QString code;
    };
    // A stored 57 gives 7, neither 5 nor the whole text.
    const Row rows[] = {
        {scrambled("5"), "5"},
        {scrambled("57"), "7"},
        {scrambled(""), "7"},
        {"", "7"},
    };
    for (const Row& row : rows) {
        store(row.stored);
        EXPECT_EQ(EntrustWaySetting::load(file()), row.code) << row.stored.toStdString();
    }
}

} // namespace
