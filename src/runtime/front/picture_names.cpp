#include "front/picture_names.h"

#include <string>

#include "front/options.h"
#include "panel_runtime.h"

const char *GraphExportFormats(void)
{
    using runtime::pictureExtensions;
    std::string first = std::string(".") + pictureExtensions[0];
    for (size_t i = 1; i + 1 < runtime::pictureExtensionCount; ++i)
        first += std::string(", .") + pictureExtensions[i];
    const std::string last = std::string(".") + pictureExtensions[runtime::pictureExtensionCount - 1];
    // In the language of the moment: --help is read before the application is made.
    static std::string formats;
    formats = runtime::Filled(TranslatedText("GraphExport", "%1 or %2"), {first, last});
    return formats.c_str();
}
