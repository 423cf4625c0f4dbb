// The user's language for a program without Qt: TranslatedText answered from the program's catalogue
// read directly. The Qt run-time answers the same call through Qt's translator (core/translation).
#include "front/catalogue.h"
#include "panel_runtime.h"

const char *TranslatedText(const char *context, const char *text)
{
    if (!text)
        return "";
    const char *translation = runtime::CatalogueText(context, text);
    return translation && runtime::SameConversions(translation, text) ? translation : text;
}
