/*
 * Finds the writer for a picture file by its extension, and lists the same table as patterns for a
 * file dialog, so both know the same formats.
 */
#include "graph/picture_formats.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <iterator>

#include "core/translation.h"
#include "front/picture_names.h"
#include "panel_runtime.h"

namespace runtime {

namespace {

// Rows take their extensions by index, so a reordered pictureExtensions would pair them with the
// wrong writers; the assertion below compares only the counts.
const PictureFormat pictureFormats[] = {
    {pictureExtensions[0], QT_TRANSLATE_NOOP("FileDialog", "PNG images"), writePng, false},
    {pictureExtensions[1], QT_TRANSLATE_NOOP("FileDialog", "PDF documents"), writePdf, true},
    {pictureExtensions[2], QT_TRANSLATE_NOOP("FileDialog", "SVG images"), writeSvg, true},
};
static_assert(std::size(pictureFormats) == pictureExtensionCount, "a row for each extension");

} // namespace

const PictureFormat *PictureFormatOf(const QString &path)
{
    // Only what follows the last dot counts: "a.b.PNG" gives "png".
    const QString extension = QFileInfo(path).suffix().toLower();
    for (const PictureFormat &format : pictureFormats)
        if (extension == QLatin1String(format.extension))
            return &format;
    return nullptr;
}

QString DescribePictureFormats()
{
    return QString::fromUtf8(GraphExportFormats());
}

} // namespace runtime

const char *GraphExportPatterns(void)
{
    // Built on the first call and kept, so the pointer returned stays valid, and the kinds stay in
    // the language installed then.
    static const QByteArray patterns = [] {
        QByteArrayList list;
        for (const runtime::PictureFormat &format : runtime::pictureFormats)
            list << "*." + QByteArray(format.extension) + '='
                        + QCoreApplication::translate("FileDialog", format.kind).toUtf8();
        return list.join(';');
    }();
    return patterns.constData();
}
