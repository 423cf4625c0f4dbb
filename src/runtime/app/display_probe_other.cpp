// Systems with one platform of their own, built for them: nothing to probe.
#include "app/display_probe.h"

namespace runtime {

QByteArray DefaultPlatforms()
{
    return QByteArray();
}

bool DisplayAnswers(const QByteArray &, QString *)
{
    return true;
}

} // namespace runtime
