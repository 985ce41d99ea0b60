#include "ColorManager.h"

#include <stdexcept>

QColor ColorManager::fromHex(const QString &text)
{
    QString digits = (text.size() == 6 || text.size() == 7) ? QStringLiteral("ff") : QString();
    QString rest = text;
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0)
        rest.remove(hash, 1);
    digits += rest;

    // Stricter than a plain number parse: every character must be a hex digit,
    // so "+1", " 12" or "0x.." are refused as well.
    bool ok = !digits.isEmpty() && digits.size() <= 8;
    for (const QChar c : digits)
        ok = ok && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    const uint argb = ok ? digits.toUInt(&ok, 16) : 0;
    if (!ok)
        throw std::invalid_argument("not a hexadecimal colour: " + text.toStdString());
    return QColor::fromRgba(argb);
}

QColor ColorManager::whiteA700() { return fromHex(QStringLiteral("#ffffff")); }
QColor ColorManager::balck255() { return fromHex(QStringLiteral("#1d1e22")); }
QColor ColorManager::blueCrayola() { return fromHex(QStringLiteral("#1f64f8")); }
QColor ColorManager::green() { return QColor::fromRgba(0xFF4CAF50); }
QColor ColorManager::red() { return QColor::fromRgba(0xFFF44336); }
QColor ColorManager::orange() { return QColor::fromRgba(0xFFFF9800); }
QColor ColorManager::deepOrange() { return QColor::fromRgba(0xFFFF5722); }
QColor ColorManager::pageBackground() { return QColor::fromRgba(0xFF141414); }

QColor ColorManager::of(Tone tone)
{
    switch (tone) {
    case Tone::Good:
        return green();
    case Tone::Bad:
        return red();
    case Tone::DeepLoss:
        return fromHex(QStringLiteral("#FFC91003"));
    case Tone::Plain:
        break;
    }
    return QColor(Qt::white);
}
