/*
 * Reads and writes GBK-encoded INI files through IniFile and compares the values, and after writes
 * mostly the raw bytes of the file. Read tests use a sample from the test data, while write tests
 * use a fixture whose temporary folder gives each test its own file. Several tests put more than
 * one IniFile on a path, or change the file behind an object's back, because reads and writes must
 * follow the file's present content. Changes collects edits that apply then carries out in one
 * call.
 */
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "GbkText.h"
#include "IniFile.h"

namespace {

QString sample() {
    return QStringLiteral(VELONTRA_TEST_DATA "/ini/sample_gbk.ini");
}

// Opened without text mode, so CR LF pairs stay visible to the comparisons. A file that cannot be
// opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// ASSERT_TRUE returns from the function it stands in, so this must return void, and a failure here
// leaves only the helper while the test goes on. The file is closed, and so flushed, on return,
// before the test reads it.
void writeBytes(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class IniFileTest : public ::testing::Test {
protected:
    // Only forms the name; no file exists until a test writes one.
    QString path(const QString& name = QStringLiteral("test.ini")) const {
        return dir_.filePath(name);
    }
    QTemporaryDir dir_;
};

} // namespace

TEST(IniFileRead, StringsFromAGbkFile) {
    const IniFile ini(sample());
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"站点", "名称", "上海电信"},
        // Trail bytes '[', ']' and '|' inside GBK characters are not structure.
        {"站点", "Brackets", "乕乚珅"},
        {"站点", "Quoted", "  带空格  "},
        {"站点", "Empty", ""},
        {"Language", "LType", "1033"},
        // Names compare without case; the first of two equal sections wins.
        {"LANGUAGE", "ltype", "1033"},
    };
    // The default "dflt" equals none of the expected texts, so a key that was not found shows up.
    // The key with nothing after its equals sign must give an empty text, not the default.
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                 QStringLiteral("dflt")),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    // A line without an equals sign is not a key, so asking for it gives the default.
    EXPECT_EQ(ini.readString(QStringLiteral("站点"), QStringLiteral("NoEquals line"),
                             QStringLiteral("d")),
              u"d");
    // LType does exist in another section; the lookup must not stray there.
    EXPECT_EQ(
        ini.readString(QStringLiteral("Missing"), QStringLiteral("LType"), QStringLiteral("d")),
        u"d");
    EXPECT_EQ(ini.readString(QStringLiteral("站点"), QStringLiteral("Missing")), QString());
}

TEST(IniFileRead, IntegersBooleansAndFloatsTakeTheDefaultWhenMalformed) {
    const IniFile ini(sample());
    const QString s = QStringLiteral("站点");
    // The default 7 differs from the numbers expected of well-formed values, so a result of 7
    // means that the text was refused or the key not found.
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Hex"), 7), 255);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Hex0x"), 7), 16);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Negative"), 7), -5);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Bad"), 7), 7);
    // An empty value is a valid string but not a number, so here it falls back to the default,
    // unlike in readString.
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Empty"), 7), 7);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Missing"), 7), 7);
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("Flag2"), false));
    EXPECT_FALSE(ini.readBool(s, QStringLiteral("Bad"), false));
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("Missing"), true));
    EXPECT_DOUBLE_EQ(ini.readFloat(s, QStringLiteral("Negative"), 1.5), -5.0);
    EXPECT_DOUBLE_EQ(ini.readFloat(s, QStringLiteral("Bad"), 1.5), 1.5);
}

TEST(IniFileRead, SectionAndKeyListsInFileOrder) {
    const IniFile ini(sample());
    // The list keeps both spellings of the repeated section, although lookups by name treat them
    // as equal.
    EXPECT_EQ(ini.readSections(), (QStringList{QStringLiteral("Language"), QStringLiteral("站点"),
                                               QStringLiteral("language")}));
    EXPECT_EQ(
        ini.readSection(QStringLiteral("站点")),
        (QStringList{QStringLiteral("名称"), QStringLiteral("Brackets"), QStringLiteral("Quoted"),
                     QStringLiteral("Hex"), QStringLiteral("Hex0x"), QStringLiteral("Negative"),
                     QStringLiteral("Bad"), QStringLiteral("Flag2"), QStringLiteral("Empty")}));
    EXPECT_EQ(ini.readSectionValues(QStringLiteral("language")),
              QStringList{QStringLiteral("LType=1033")});
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("站点")));
    // A name has to match as a whole; this one is just the beginning of an existing section name.
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("站")));
    // Existence depends on the key, not its content: an empty value counts, a line without an
    // equals sign does not.
    EXPECT_TRUE(ini.valueExists(QStringLiteral("站点"), QStringLiteral("Empty")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("站点"), QStringLiteral("NoEquals line")));
}

// A file that is not there reads like an empty one, with no error to handle.
TEST(IniFileRead, MissingFileGivesDefaults) {
    const IniFile ini(QStringLiteral("/nonexistent/folder/x.ini"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Language"), QStringLiteral("LType"), 2052), 2052);
    EXPECT_TRUE(ini.readSections().isEmpty());
}

TEST_F(IniFileTest, WritesGbkWithCrLfInTheOrderWritten) {
    IniFile ini(path());
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("Param"), QStringLiteral("Name"), QStringLiteral("买入")));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Param"), QStringLiteral("Count"), -12));
    ASSERT_TRUE(ini.writeBool(QStringLiteral("Other"), QStringLiteral("On"), true));
    // Goes into the existing [Param] although [Other] was written in between, because section
    // names compare without case. A new section here would give the file two equal ones.
    ASSERT_TRUE(ini.writeBool(QStringLiteral("param"), QStringLiteral("Off"), false));
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("Param"), QStringLiteral("name"), QStringLiteral("珅乕")));
    // The second write to the name key replaced the value in place and kept the first spelling,
    // Name. Off follows Count inside [Param], booleans are stored as 1 and 0, and a blank line
    // parts the sections.
    const QByteArray expected = QByteArray("[Param]\r\nName=") +
                                GbkText::fromQString(QStringLiteral("珅乕")) +
                                "\r\nCount=-12\r\nOff=0\r\n\r\n[Other]\r\nOn=1\r\n";
    EXPECT_EQ(bytesOf(path()), expected);
    EXPECT_EQ(IniFile(path()).readString(QStringLiteral("PARAM"), QStringLiteral("NAME")), u"珅乕");
}

// A write changes one line and leaves the rest byte for byte. Writing X turns x=1 into x=5 under
// the old spelling, and the new key w lands after y=2 but before the blank line that parts [A]
// from [B].
TEST_F(IniFileTest, WritesKeepCommentsUnknownLinesAndOtherKeys) {
    writeBytes(path(), GbkText::fromQString(QStringLiteral(
                           "; 注释\r\n[A]\r\nx=1\r\nodd line\r\ny=2\r\n\r\n[B]\r\nz=3\r\n")));
    IniFile ini(path());
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("a"), QStringLiteral("X"), 5));
    ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("w"), QStringLiteral("新")));
    EXPECT_EQ(bytesOf(path()),
              GbkText::fromQString(QStringLiteral(
                  "; 注释\r\n[A]\r\nx=5\r\nodd line\r\ny=2\r\nw=新\r\n\r\n[B]\r\nz=3\r\n")));
}

TEST_F(IniFileTest, TwoObjectsOnOneFileSeeEachOthersWrites) {
    IniFile first(path());
    IniFile second(path());
    // Reads before the file exists, so an object that held on to this first answer would fail the
    // next read.
    EXPECT_EQ(second.readInteger(QStringLiteral("S"), QStringLiteral("k"), -1), -1);
    ASSERT_TRUE(first.writeInteger(QStringLiteral("S"), QStringLiteral("k"), 1));
    EXPECT_EQ(second.readInteger(QStringLiteral("S"), QStringLiteral("k"), -1), 1);
    ASSERT_TRUE(second.writeInteger(QStringLiteral("S"), QStringLiteral("j"), 2));
    ASSERT_TRUE(first.writeInteger(QStringLiteral("S"), QStringLiteral("k"), 3));
    // The first object's write did not drop the key the second one added.
    EXPECT_EQ(second.readInteger(QStringLiteral("S"), QStringLiteral("j"), -1), 2);
    EXPECT_EQ(second.readInteger(QStringLiteral("S"), QStringLiteral("k"), -1), 3);
}

TEST_F(IniFileTest, ExternalChangeOfTheFileIsSeen) {
    IniFile ini(path());
    writeBytes(path(), "[S]\r\nk=1\r\n");
    EXPECT_EQ(ini.readInteger(QStringLiteral("S"), QStringLiteral("k"), 0), 1);
    // The new text is one byte longer, so the change shows in the file size even if both writes
    // carry the same time stamp.
    writeBytes(path(), "[S]\r\nk=22\r\n");
    EXPECT_EQ(ini.readInteger(QStringLiteral("S"), QStringLiteral("k"), 0), 22);
    // Once the file is gone, the 22 read before must not linger in the object.
    QFile::remove(path());
    EXPECT_FALSE(ini.valueExists(QStringLiteral("S"), QStringLiteral("k")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("S")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("S"), QStringLiteral("k"), 0), 0);
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
    writeBytes(path(), "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nq=4\r\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.deleteKey(QStringLiteral("A"), QStringLiteral("X")));
    EXPECT_EQ(bytesOf(path()), "[A]\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nq=4\r\n");
    // Erasing takes out every section of that name, here both [A] and [a], whereas a read uses the
    // first one.
    ASSERT_TRUE(ini.eraseSection(QStringLiteral("a")));
    EXPECT_EQ(bytesOf(path()), "[B]\r\nz=3\r\n");
    // Nothing to remove leaves the file as it is.
    ASSERT_TRUE(ini.deleteKey(QStringLiteral("B"), QStringLiteral("none")));
    ASSERT_TRUE(ini.eraseSection(QStringLiteral("none")));
    EXPECT_EQ(bytesOf(path()), "[B]\r\nz=3\r\n");
}

TEST_F(IniFileTest, ChangesAreWrittenTogetherInOrderOverWhatOthersWroteMeanwhile) {
    writeBytes(path(), GbkText::fromQString(QStringLiteral(
                           "; 注释\r\n[A]\r\nx=1\r\nodd line\r\ny=2\r\n\r\n[B]\r\nz=3\r\n")));
    // Holds edits without knowing any file, so nothing reaches the disk before apply.
    IniFile::Changes changes;
    changes.writeInteger(QStringLiteral("a"), QStringLiteral("X"), 5);
    changes.writeString(QStringLiteral("A"), QStringLiteral("w"), QStringLiteral("新"));
    changes.deleteKey(QStringLiteral("A"), QStringLiteral("y"));
    changes.deleteKey(QStringLiteral("B"), QStringLiteral("none"));
    // The next edit sets the same key again and the later one wins, so the file gets k=2 and no
    // trace of this text.
    changes.writeString(QStringLiteral("C"), QStringLiteral("k"), QStringLiteral("1\n[D]"));
    changes.writeInteger(QStringLiteral("C"), QStringLiteral("k"), 2);
    // Another writer of the file between the changes being gathered and written.
    ASSERT_TRUE(IniFile(path()).writeInteger(QStringLiteral("B"), QStringLiteral("q"), 7));
    IniFile ini(path());
    // The edits are laid over the file as it is now, so q=7 from the other writer survives. In
    // [A], x becomes 5, w is added and y goes; the unknown [C] is appended at the end after a
    // blank line.
    ASSERT_TRUE(ini.apply(changes));
    EXPECT_EQ(bytesOf(path()),
              GbkText::fromQString(QStringLiteral("; 注释\r\n[A]\r\nx=5\r\nodd line\r\nw=新\r\n\r\n"
                                                  "[B]\r\nz=3\r\nq=7\r\n\r\n[C]\r\nk=2\r\n")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("D")));
    // Nothing to change leaves the file as it is; a file that cannot be written says so.
    IniFile::Changes nothing;
    nothing.deleteKey(QStringLiteral("A"), QStringLiteral("none"));
    const QByteArray before = bytesOf(path());
    ASSERT_TRUE(ini.apply(nothing));
    EXPECT_EQ(bytesOf(path()), before);
    EXPECT_FALSE(IniFile(dir_.filePath(QStringLiteral("no/such/folder/x.ini"))).apply(changes));
}

TEST_F(IniFileTest, ALineBreakInAValueCannotAddKeysOrSections) {
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("S"), QStringLiteral("k"),
                                QStringLiteral("a\r\n[Language]\nLType=1")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Language")));
    // Each CR and each LF becomes one space: the pair before the bracket gives two spaces, the
    // single LF after it gives one.
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("k")), u"a  [Language] LType=1");
}

TEST_F(IniFileTest, FloatsIgnoreTheUserLocale) {
    // A default-constructed QLocale copies the present default. That default holds for the whole
    // process, so it has to be put back for the tests that follow.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    IniFile ini(path());
    // German notation would write 1234,5; the file must hold a point whatever the default locale
    // is.
    ASSERT_TRUE(ini.writeFloat(QStringLiteral("S"), QStringLiteral("f"), 1234.5));
    EXPECT_DOUBLE_EQ(ini.readFloat(QStringLiteral("S"), QStringLiteral("f"), 0), 1234.5);
    QLocale::setDefault(previous);
    EXPECT_EQ(bytesOf(path()), "[S]\r\nf=1234.5\r\n");
}

TEST_F(IniFileTest, AFailedWriteReportsFalse) {
    IniFile ini(dir_.filePath(QStringLiteral("no/such/folder/x.ini")));
    EXPECT_FALSE(ini.writeInteger(QStringLiteral("S"), QStringLiteral("k"), 1));
    // The refused value must not stay in memory either: the read still gives the default 9.
    EXPECT_EQ(ini.readInteger(QStringLiteral("S"), QStringLiteral("k"), 9), 9);
}

// Each thread has its own IniFile and its own section, but all share one file. A write keeps the
// other keys of the file, so two writes that overlapped unguarded could drop each other's lines.
// The guard therefore has to work across objects, not just inside one.
TEST_F(IniFileTest, WritesFromSeveralThreadsLoseNothing) {
    constexpr int threads = 4;
    constexpr int keysEach = 40;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([this, t] {
            IniFile ini(path());
            // The value names its writer: thread 2 stores 2005 under k5. With k below 1000 no two
            // values are equal, and none is the -1 that the check below uses as default.
            for (int k = 0; k < keysEach; ++k)
                ini.writeInteger(QStringLiteral("T%1").arg(t), QStringLiteral("k%1").arg(k),
                                 t * 1000 + k);
        });
    // Joining comes before the check, and a std::thread still joinable when destroyed would end
    // the program.
    for (auto& writer : writers)
        writer.join();
    const IniFile ini(path());
    int missing = 0;
    for (int t = 0; t < threads; ++t)
        for (int k = 0; k < keysEach; ++k)
            if (ini.readInteger(QStringLiteral("T%1").arg(t), QStringLiteral("k%1").arg(k), -1) !=
                t * 1000 + k)
                ++missing;
    EXPECT_EQ(missing, 0);
    // Threads that create their sections at the same moment must not leave a section twice.
    EXPECT_EQ(ini.readSections().size(), threads);
}
