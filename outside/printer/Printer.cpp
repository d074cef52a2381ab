#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include "GbkText.h"
#include "PrinterExports.h"

// The stand-in's documented behaviour: the text file (GBK, lines ended by CR LF or LF)
// is printed on A4 pages in a fixed-pitch font to a PDF file of the same name with the
// extension ".pdf", in the same folder, replacing an older one. Results: 0 printed;
// 1 no path, or a file that is missing or unreadable; 2 the PDF could not be written;
// 3 no application object to print with.
namespace {

constexpr int kPrinted = 0;
constexpr int kNoText = 1;
constexpr int kNotWritten = 2;
constexpr int kNoApplication = 3;

QString PdfPathOf(const QString& textPath) {
    const QFileInfo info(textPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

bool PrintLines(const QStringList& lines, const QString& pdfPath) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QFileInfo(pdfPath).completeBaseName());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    painter.setFont(font);
    const QFontMetrics metrics(font, &printer);
    const int lineHeight = metrics.lineSpacing();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    int y = metrics.ascent();
    for (const QString& line : lines) {
        if (y > page.height()) {
            if (!printer.newPage())
                return false;
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
    return painter.end();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
DllRegisterServer(std::intptr_t /*window*/, const char* text, int /*tag*/) {
    if (text == nullptr || *text == '\0')
        return kNoText;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return kNoApplication;
    const QString path = QFile::decodeName(text);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kNoText;
    const QByteArray bytes = file.readAll();
    QString content = GbkText::toQString(std::string_view(bytes.constData(), bytes.size()));
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = content.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return PrintLines(lines, PdfPathOf(path)) ? kPrinted : kNotWritten;
}
