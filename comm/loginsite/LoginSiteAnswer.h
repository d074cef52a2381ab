#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <QString>
#include <QStringList>

#include "CodecKeys.h"

class IniFile;
struct TSiteAnswer;

// Reading the login site's answer to a server query: the body's LZO1X block,
// the scrambled '#' fields, the version gate and the settings it carries.
namespace LoginSiteAnswer {

// The block decompressed into `room` zero-filled bytes and read up to the
// first NUL. A block that fits, or one that fills the whole room, gives its
// text; a damaged block gives nothing.
std::optional<std::string> decompress(std::string_view body, std::size_t room);

// The decompressed text descrambled and split at '#'.
QStringList fields(std::string_view decompressed, const ScramblerKeys& keys);

struct VersionGate {
    enum class Verdict {
        EndProgram,  // empty answer
        GoOn,        // servers and settings follow
        Refuse,      // client too old, no update offered
        OfferUpdate, // client too old, the site offers the updater
        Stay,        // a refusal with an unknown action: the dialog waits to be closed
    };
    Verdict verdict = Verdict::GoOn;
    QString minimumVersion;
    QString downloadType;
    QString downloadAddress;
};
VersionGate checkVersionGate(std::string_view decompressed, const ScramblerKeys& keys);

// Download type "3" names a path on the login site itself.
QString downloadUrl(const QString& downloadType, const QString& downloadAddress,
                    const QString& siteAddress);

// [在线升级] of an update offer.
void writeUpdateOffer(IniFile& clientIni, const VersionGate& gate, const QString& siteAddress);
// [CFMMC], [MonthBill], [Param] and [在线升级] from a servers-and-settings answer.
void writeSettings(IniFile& clientIni, const TSiteAnswer& answer, const QString& siteAddress);

} // namespace LoginSiteAnswer
