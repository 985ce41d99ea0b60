#pragma once

#include "ChangeJournal.h"
#include "UiPrompts.h"

#include <optional>

// The question every change is asked on a profile marked as production,
// naming the change and the profile: "Change the lot size of BANKNIFTY
// (id 1) on PRODUCTION?". nullopt when the profile in use is not production.
std::optional<Question> productionQuestion(const ChangeRecord &change);

// The question's text for `change` on the profile `profile`.
QString productionQuestionText(const ChangeRecord &change, const QString &profile);
