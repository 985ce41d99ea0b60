#pragma once

#include <exception>
#include <string>

// A back-end operation that failed. what() is the exact text the console shows
// for the operation's group ("Failed to Load API" or "Failed to load API").
class ApiException : public std::exception
{
public:
    explicit ApiException(std::string message) : m_message(std::move(message)) {}
    const char *what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// A request given up because the page or dialog that wanted its answer is
// gone. Nobody is told: callers let it pass without a notice or a log line.
class RequestAborted : public ApiException
{
public:
    RequestAborted() : ApiException("Request abandoned") {}
};
