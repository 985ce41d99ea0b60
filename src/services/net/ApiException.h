#pragma once

#include "FailureReason.h"

#include <exception>
#include <optional>
#include <string>

// A back-end operation that failed. what() is the exact text the console shows
// for the operation's group ("Failed to Load API" or "Failed to load API");
// reason() says, in the operator's words, what went wrong when it is known.
class ApiException : public std::exception
{
public:
    explicit ApiException(std::string message, std::optional<FailureReason> reason = std::nullopt)
        : m_message(std::move(message)), m_reason(std::move(reason))
    {
    }
    const char *what() const noexcept override { return m_message.c_str(); }
    const std::optional<FailureReason> &reason() const { return m_reason; }

private:
    std::string m_message;
    std::optional<FailureReason> m_reason;
};

// A request given up because the page or dialog that wanted its answer is
// gone. Nobody is told: callers let it pass without a notice or a log line.
class RequestAborted : public ApiException
{
public:
    RequestAborted() : ApiException("Request abandoned") {}
};

// What went wrong, for any failure of an operation: the reason an
// ApiException carries, or the exception's own text as a refusal (a check
// that stopped the operation before anything was sent).
inline FailureReason failureReason(const std::exception &error)
{
    if (const auto *api = dynamic_cast<const ApiException *>(&error); api && api->reason())
        return *api->reason();
    return FailureReason::refusal(QString::fromUtf8(error.what()));
}
