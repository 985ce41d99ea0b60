#pragma once

#include "models/UserDetailsModel.h"

#include "Tone.h"

#include <QDateTime>
#include <QString>

#include <array>

// Everything a user card shows, as texts and their tones, worked out from one
// record and the present moment. Painting only lays these out, so the rules
// (rounding, absent values, date shifts, tones) live and are tested here.
// The record's texts are isolated (OutsideText::isolated): none can reorder
// the card's words or read as another text.
struct UserCardText
{
    // One instrument column of the card.
    struct Instrument
    {
        QString label;   // "BANKNIFTY", "NIFTY", ...
        QString percent; // "12 %", "0 %" when absent
        QString onOff;   // "ON " or "OFF "
        Tone onOffTone = Tone::Plain;
    };

    QString name;
    bool subscriptionRunning = false;
    Tone statusTone = Tone::Plain;
    QString broker;
    QString marginLimit;      // "Margin / Limit : 1235 / 50000"
    QString mobileNo;
    QString loginId;          // "Login Id : ..."
    QString locationLabel;    // "Trade Location : "
    QString location;         // "On Local" or "On Server"
    QString subscriptionDate; // "Subscription Date : dd-MMM-yyyy"
    Tone subscriptionTone = Tone::Plain;
    QString lastLogin;        // "Last Login : ..." (shifted to Indian time)
    Tone lastLoginTone = Tone::Plain;
    std::array<Instrument, 5> instruments;
    QString deviceLabel;      // "Login Device : "
    QString deviceId;         // braces removed

    static UserCardText of(const UserDetailsModel &user, const QDateTime &now);

    // The card's texts in reading order, as a screen reader speaks the row.
    QString spoken() const;

    // Rules the user report shares with the card.
    static QString roundedMargin(double margin);
    // An absent or unreadable subscription date is not running.
    static bool isRunning(const std::optional<QDateTime> &subscription, const QDateTime &now);
    // The last login is of today's calendar date as read, without the shift
    // its text gets; an absent or unreadable one is not.
    static bool loggedInToday(const std::optional<QDateTime> &lastLogin, const QDateTime &now);
    static QString deviceText(const std::optional<QString> &deviceId);
};
