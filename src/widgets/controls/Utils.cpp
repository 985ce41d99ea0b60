/*
 * Passes each notice to the host of the context's window; with a null context there is no host,
 * and the notice is dropped.
 */
#include "Utils.h"

#include "SnackBarHost.h"

void Utils::showSnackBar(const QString &message, QWidget *context, std::optional<QColor> color)
{
    if (auto *host = SnackBarHost::of(context))
        host->replaceCurrent(message, color);
}

void Utils::showCustomSnackBar(QWidget *context, const QString &message)
{
    if (auto *host = SnackBarHost::of(context))
        host->enqueue(message);
}
