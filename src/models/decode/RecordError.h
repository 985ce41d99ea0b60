#pragma once

#include <stdexcept>
#include <string>

// A back-end answer that does not convert into records: bad JSON, a missing
// envelope, or the first field whose value has the wrong kind.
class RecordError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
