#pragma once

#include "models/UserDetailsModel.h"

#include <QByteArray>
#include <QList>

// Reads the back end's answers: UTF-8 JSON text of an object whose member
// "data" holds the payload. Everything else in the answer is checked to be
// valid JSON and ignored. Any fault (bad JSON, no "data", "data" of the wrong
// kind, an element that is not an object, a field that does not convert)
// throws RecordError: nothing partial is ever returned.
// The text is taken by value because the reader may need to pad its buffer.
namespace DataEnvelope {

// The reader looks up to this many bytes past the end of the text: a text whose
// buffer has this much room to spare is read in place instead of copied.
inline constexpr qsizetype kReadPastEnd = 64;

// "data" must be an array; each element is read with Record::fromJson, in order.
template <class Record>
QList<Record> readList(QByteArray json);

// As readList, with each user in its own shared record. The records are kept in
// a few shared blocks: a block's memory is freed with the last of its records.
QList<UserDetailsPtr> readUserList(QByteArray json);

// "data" must be one object.
template <class Record>
Record readObject(QByteArray json);

// The text is one JSON object, read with Record::fromJson (no envelope).
template <class Record>
Record readRecord(QByteArray json);

} // namespace DataEnvelope
