/*
 * Turns one user record into the texts and colours of a card. UserCardText::of fills each field
 * from the record, using the helpers here for dates, margin and instruments. Missing strings
 * become empty text rather than an error. The caller passes `now` once, so the subscription status
 * and the login colour of one card are judged against the same moment.
 */
#include "UserCardText.h"

#include "models/IsoDateTime.h"
#include "services/DateText.h"

#include <cmath>

namespace {

const QColor kGreen(0xFF4CAF50u);
const QColor kRed(0xFFF44336u);

// The back end sends UTC instants; operators read them as Indian time.
constexpr qint64 kIndiaOffsetSeconds = 19800;

QString textOrEmpty(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

std::optional<QDateTime> parsed(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    return parseIsoDateTime(*value);
}

// Only the value 1 counts as on: an absent switch, 0 or 2 all give "OFF " in red. A missing
// percentage reads "0 %".
UserCardText::Instrument instrument(const char *label, const std::optional<QString> &percent,
                                    const std::optional<qint64> &switchValue)
{
    const bool on = switchValue == 1;
    return {QString::fromLatin1(label), percent.value_or(QStringLiteral("0")) + QStringLiteral(" %"),
            on ? QStringLiteral("ON ") : QStringLiteral("OFF "), on ? kGreen : kRed};
}

} // namespace

// For example 2.5 gives "3", and -0.4 gives "0" rather than "-0".
QString UserCardText::roundedMargin(double margin)
{
    // std::round rounds halves away from zero; adding 0.0 turns -0 into 0.
    return QString::number(std::round(margin) + 0.0, 'f', 0);
}

// The comparison is strict, so a subscription that ends exactly at `now` is no longer running.
bool UserCardText::isSubscriptionRunning(const UserDetailsModel &user, const QDateTime &now)
{
    // A subscription date that is absent or unreadable is not treated as running.
    const auto date = parsed(user.SubscriptionDate);
    return date && *date > now;
}

// The shift of 5 h 30 min can change the day: 20:00 on 10 January reads 01:30 AM on 11 January.
// Missing or unreadable input gives an empty text.
QString UserCardText::lastLoginText(const std::optional<QString> &lastLogin)
{
    const auto date = parsed(lastLogin);
    if (!date)
        return {};
    return DateText::format(date->addSecs(kIndiaOffsetSeconds), QStringLiteral("dd-MMM-yyyy hh:mm:ss a"));
}

bool UserCardText::loggedInToday(const std::optional<QString> &lastLogin, const QDateTime &now)
{
    // The calendar date as read, without the shift the text gets.
    const auto date = parsed(lastLogin);
    return date && date->date() == now.date();
}

UserCardText UserCardText::of(const UserDetailsModel &user, const QDateTime &now)
{
    UserCardText card;
    card.name = textOrEmpty(user.Name);
    card.subscriptionRunning = isSubscriptionRunning(user, now);
    card.statusColour = card.subscriptionRunning ? kGreen : kRed;
    card.broker = textOrEmpty(user.Broker);
    card.marginLimit = QStringLiteral("Margin / Limit : ") + roundedMargin(user.margin) + QStringLiteral(" / ")
                       + textOrEmpty(user.InvestLimit);
    card.mobileNo = textOrEmpty(user.MobileNo);
    card.loginId = QStringLiteral("Login Id : ") + textOrEmpty(user.LoginId);
    card.locationLabel = QStringLiteral("Trade Location : ");
    card.location = user.islocal == 1 ? QStringLiteral("On Local") : QStringLiteral("On Server");
    // Without a readable date the card shows the day of `now`, while the status stays red because
    // isSubscriptionRunning reads the record itself.
    const QDateTime subscription = parsed(user.SubscriptionDate).value_or(now);
    card.subscriptionDate = QStringLiteral("Subscription Date : ")
                            + DateText::format(subscription, QStringLiteral("dd-MMM-yyyy"));
    card.subscriptionColour = card.statusColour;
    card.lastLogin = QStringLiteral("Last Login : ") + lastLoginText(user.LastLogin);
    card.lastLoginColour = loggedInToday(user.LastLogin, now) ? kGreen : kRed;
    card.instruments = {instrument("BANKNIFTY", user.BANKNIFTY, user.isAuto),
                        instrument("NIFTY", user.NIFTY, user.isNiftyOn),
                        instrument("FINNIFTY", user.NIFTYFIN, user.isFinNiftyOn),
                        instrument("MIDCAP", user.MIDCAP, user.isMidCapOn),
                        instrument("Equity", user.EQUITY, user.isEquityOn)};
    card.deviceLabel = QStringLiteral("Login Device : ");
    // Removes every brace, so "{AB-12}" is shown as "AB-12".
    card.deviceId = textOrEmpty(user.DeviceId).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return card;
}
