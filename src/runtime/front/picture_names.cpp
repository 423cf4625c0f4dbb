#include "front/picture_names.h"

#include <string>

#include "panel_runtime.h"

const char *GraphExportFormats(void)
{
    using runtime::pictureExtensions;
    std::string first = std::string(".") + pictureExtensions[0];
    for (size_t i = 1; i + 1 < runtime::pictureExtensionCount; ++i)
        first += std::string(", .") + pictureExtensions[i];
    const std::string last = std::string(".") + pictureExtensions[runtime::pictureExtensionCount - 1];
    // In the language of the moment: --help is read before the application is made.
    std::string pattern = TranslatedText("GraphExport", "%1 or %2");
    static std::string formats;
    formats.clear();
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2'))
            formats += pattern[++i] == '1' ? first : last;
        else
            formats += pattern[i];
    return formats.c_str();
}
