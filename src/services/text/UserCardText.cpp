#include "UserCardText.h"

#include <QStringList>

#include "models/decode/IsoDateTime.h"
#include "services/text/DateText.h"
#include "services/text/OutsideText.h"

#include <cmath>

namespace {

QString textOrEmpty(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// A text of the record as the card shows it among its own words.
QString shown(const std::optional<QString> &value)
{
    return OutsideText::isolated(textOrEmpty(value));
}

UserCardText::Instrument instrument(const char *label, const std::optional<QString> &percent,
                                    const std::optional<qint64> &switchValue)
{
    const bool on = switchValue == 1;
    return {QString::fromLatin1(label), OutsideText::isolated(percent.value_or(QStringLiteral("0"))) + QStringLiteral(" %"),
            on ? QStringLiteral("ON ") : QStringLiteral("OFF "), toneOf(on)};
}

} // namespace

QString UserCardText::roundedMargin(double margin)
{
    // std::round rounds halves away from zero; adding 0.0 turns -0 into 0.
    return QString::number(std::round(margin) + 0.0, 'f', 0);
}

bool UserCardText::isRunning(const std::optional<QDateTime> &subscription, const QDateTime &now)
{
    return subscription && *subscription > now;
}

bool UserCardText::loggedInToday(const std::optional<QDateTime> &lastLogin, const QDateTime &now)
{
    return lastLogin && lastLogin->date() == now.date();
}

QString UserCardText::deviceText(const std::optional<QString> &deviceId)
{
    return textOrEmpty(deviceId).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}

UserCardText UserCardText::of(const UserDetailsModel &user, const QDateTime &now)
{
    UserCardText card;
    const std::optional<QDateTime> subscription = parseOptionalDateTime(user.SubscriptionDate);
    const std::optional<QDateTime> lastLogin = parseOptionalDateTime(user.LastLogin);
    card.name = shown(user.Name);
    card.subscriptionRunning = isRunning(subscription, now);
    card.statusTone = toneOf(card.subscriptionRunning);
    card.broker = shown(user.Broker);
    card.marginLimit = QStringLiteral("Margin / Limit : ") + roundedMargin(user.margin) + QStringLiteral(" / ")
                       + shown(user.InvestLimit);
    card.mobileNo = shown(user.MobileNo);
    card.loginId = QStringLiteral("Login Id : ") + shown(user.LoginId);
    card.locationLabel = QStringLiteral("Trade Location : ");
    card.location = user.islocal == 1 ? QStringLiteral("On Local") : QStringLiteral("On Server");
    card.subscriptionDate = QStringLiteral("Subscription Date : ")
                            + DateText::format(subscription.value_or(now), QStringLiteral("dd-MMM-yyyy"));
    card.subscriptionTone = card.statusTone;
    card.lastLogin = QStringLiteral("Last Login : ")
                     + (lastLogin ? DateText::format(indianWallClock(*lastLogin), QStringLiteral("dd-MMM-yyyy hh:mm:ss a"))
                                  : QString());
    card.lastLoginTone = toneOf(loggedInToday(lastLogin, now));
    card.instruments = {instrument("BANKNIFTY", user.BANKNIFTY, user.isAuto),
                        instrument("NIFTY", user.NIFTY, user.isNiftyOn),
                        instrument("FINNIFTY", user.NIFTYFIN, user.isFinNiftyOn),
                        instrument("MIDCAP", user.MIDCAP, user.isMidCapOn),
                        instrument("Equity", user.EQUITY, user.isEquityOn)};
    card.deviceLabel = QStringLiteral("Login Device : ");
    card.deviceId = OutsideText::isolated(deviceText(user.DeviceId));
    return card;
}

QString UserCardText::spoken() const
{
    QStringList parts{name,
                      subscriptionRunning ? QStringLiteral("subscription running") : QStringLiteral("subscription ended"),
                      broker, marginLimit, mobileNo, loginId, locationLabel + location, subscriptionDate, lastLogin};
    for (const Instrument &instrument : instruments)
        parts.append(QStringLiteral("%1 %2 %3").arg(instrument.label, instrument.percent, instrument.onOff.trimmed()));
    parts.append(deviceLabel + deviceId);
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}
