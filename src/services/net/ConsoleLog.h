#pragma once

#include <QString>

// The console log: one line on standard output. The current access token and
// session cookie (also in their percent-encoded and decoded forms) are
// replaced by "***" before anything is written. Everything the back-end client
// prints goes through here.
void consolePrint(const QString &line);

// The text with the current secrets replaced by "***".
QString redactSecrets(QString text);
