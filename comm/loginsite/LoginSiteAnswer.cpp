/*
 * Turns the login site's compressed answer into text, fields, a version verdict and entries in the
 * client's ini file. Text from decompress goes to checkVersionGate, which uses fields to
 * descramble it, convert it from GBK and split it at '#'. Depending on the answer, either
 * writeUpdateOffer or writeSettings stores the result, and both pass the download address through
 * downloadUrl.
 */
#include "LoginSiteAnswer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "GbkText.h"
#include "IniFile.h"
#include "TSiteAnswer.h"
#include "TToolKit.h"
#include "TextScrambler.h"
#include "Zapwen.h"

namespace LoginSiteAnswer {

namespace {

// Trim in the system's sense: every byte up to the space counts as blank.
bool blank(std::string_view text) {
    // An empty text counts as blank too, since all_of is true for no elements. Without the cast,
    // GBK bytes above 127 would be negative where char is signed and would pass as blank.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

std::optional<std::string> decompress(std::string_view body, std::size_t room) {
    std::vector<unsigned char> out(room, 0);
    // Goes in as the size of the buffer, so UnCompress knows how much it may write.
    std::uint32_t produced = static_cast<std::uint32_t>(room);
    const int result = UnCompress(reinterpret_cast<const unsigned char*>(body.data()),
                                  static_cast<std::uint32_t>(body.size()), out.data(), &produced);
    // An overrun is accepted as well: the text is then cut at the room instead of being lost.
    if (result != ZAPWEN_OK && result != ZAPWEN_OUTPUT_OVERRUN)
        return std::nullopt;
    // With a room of 8 and the output "ABC", the zero fill ends the text after 3 bytes. If no NUL
    // is found, the whole room is returned.
    const auto end = std::find(out.begin(), out.end(), 0);
    return std::string(out.begin(), end);
}

QStringList fields(std::string_view decompressed, const ScramblerKeys& keys) {
    return GbkText::toQString(TextScrambler::decode(decompressed, keys)).split(QLatin1Char('#'));
}

VersionGate checkVersionGate(std::string_view decompressed, const ScramblerKeys& keys) {
    VersionGate gate;
    // Tested on the text before descrambling, so an empty answer ends the program without being
    // decoded.
    if (blank(decompressed)) {
        gate.verdict = VersionGate::Verdict::EndProgram;
        return gate;
    }
    const QStringList list = fields(decompressed, keys);
    // Only an exact "FALSE" in the first field is a refusal; anything else keeps GoOn and empty
    // strings. "FALSE#2.0#1#3#up.exe" gives minimum version 2.0, OfferUpdate, download type 3 and
    // address up.exe. QStringList::value returns an empty string for a missing field, so a short
    // answer ends as Stay.
    if (list.value(0) != QLatin1String("FALSE"))
        return gate;
    gate.minimumVersion = list.value(1);
    gate.downloadType = list.value(3);
    gate.downloadAddress = list.value(4);
    const QString action = list.value(2);
    if (action == QLatin1String("0"))
        gate.verdict = VersionGate::Verdict::Refuse;
    else if (action == QLatin1String("1"))
        gate.verdict = VersionGate::Verdict::OfferUpdate;
    else
        gate.verdict = VersionGate::Verdict::Stay;
    return gate;
}

// For type "3" the two parts are joined by a blank, not a slash: "site" and "up.exe" give "site
// up.exe". Whoever reads the URL entry has to expect that form.
QString downloadUrl(const QString& downloadType, const QString& downloadAddress,
                    const QString& siteAddress) {
    if (downloadType == QLatin1String("3"))
        return siteAddress + QLatin1Char(' ') + downloadAddress;
    return downloadAddress;
}

// Uses the same section and keys as writeSettings, so the later of the two writes replaces the
// earlier.
void writeUpdateOffer(IniFile& clientIni, const VersionGate& gate, const QString& siteAddress) {
    const QString section = QStringLiteral("在线升级");
    clientIni.writeString(section, QStringLiteral("DownloadType"), gate.downloadType);
    clientIni.writeString(section, QStringLiteral("URL"),
                          downloadUrl(gate.downloadType, gate.downloadAddress, siteAddress));
}

void writeSettings(IniFile& clientIni, const TSiteAnswer& answer, const QString& siteAddress) {
    const QString param = QStringLiteral("Param");
    const QString update = QStringLiteral("在线升级");
    clientIni.writeString(QStringLiteral("CFMMC"), QStringLiteral("URL"), answer.cfmmcUrl);
    clientIni.writeString(QStringLiteral("CFMMC"), QStringLiteral("AutoLogin"),
                          answer.cfmmcAutoLogin);
    clientIni.writeString(QStringLiteral("MonthBill"), QStringLiteral("QueryType"),
                          answer.monthBillQueryType);
    // The one value here that is stored encoded; a reader of this key has to undo
    // TToolKit::EncodeText.
    clientIni.writeString(
        param, QStringLiteral("CommFiled"),
        QString::fromStdString(TToolKit::EncodeText(answer.commField.toStdString())));
    clientIni.writeString(param, QStringLiteral("MoveHint"), answer.moveHint);
    clientIni.writeString(update, QStringLiteral("DownloadType"), answer.downloadType);
    clientIni.writeString(update, QStringLiteral("URL"),
                          downloadUrl(answer.downloadType, answer.downloadAddress, siteAddress));
    clientIni.writeString(param, QStringLiteral("UseConfirmCode"), answer.useConfirmCode);
    clientIni.writeString(param, QStringLiteral("ConfirmCodeType"), answer.confirmCodeType);
}

} // namespace LoginSiteAnswer
