#include "graph/picture_formats.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "core/translation.h"
#include "panel_runtime.h"

namespace runtime {

namespace {

const PictureFormat pictureFormats[] = {
    {"png", QT_TRANSLATE_NOOP("FileDialog", "PNG images"), writePng, false},
    {"pdf", QT_TRANSLATE_NOOP("FileDialog", "PDF documents"), writePdf, true},
    {"svg", QT_TRANSLATE_NOOP("FileDialog", "SVG images"), writeSvg, true},
};

} // namespace

const PictureFormat *PictureFormatOf(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    for (const PictureFormat &format : pictureFormats)
        if (extension == QLatin1String(format.extension))
            return &format;
    return nullptr;
}

QString DescribePictureFormats()
{
    QStringList extensions;
    for (const PictureFormat &format : pictureFormats)
        extensions << QLatin1Char('.') + QLatin1String(format.extension);
    const QString last = extensions.takeLast();
    return extensions.isEmpty()
               ? last
               : Translated("GraphExport", "%1 or %2").arg(extensions.join(QStringLiteral(", ")), last);
}

} // namespace runtime

const char *GraphExportPatterns(void)
{
    static const QByteArray patterns = [] {
        QByteArrayList list;
        for (const runtime::PictureFormat &format : runtime::pictureFormats)
            list << "*." + QByteArray(format.extension) + '='
                        + QCoreApplication::translate("FileDialog", format.kind).toUtf8();
        return list.join(';');
    }();
    return patterns.constData();
}

const char *GraphExportFormats(void)
{
    static QByteArray formats; // in the language of the moment: --help is read before the application is made
    formats = runtime::DescribePictureFormats().toUtf8();
    return formats.constData();
}
