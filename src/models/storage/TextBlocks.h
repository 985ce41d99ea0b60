#pragma once

#include "BlockAhead.h"

#include <QString>

#include <string_view>

// Copies the short texts of one answer into shared UTF-16 blocks. Each QString
// points into a block and holds a reference to it, so a block is freed with
// the last of its texts; changing a text detaches it as usual. One allocation
// per block instead of one per text, and each block's pages mapped at once.
class TextBlocks
{
public:
    // The UTF-8 text as a QString, equal to QString::fromUtf8 of it.
    QString copy(std::string_view utf8);
    // The text in lower case, equal to QString::toLower of it.
    QString lowered(QStringView text);

private:
    // Room for `length` units and the terminator; returns where they go.
    char16_t *reserve(qsizetype length);
    // Hands out the `length` units written at the current position.
    QString commit(char16_t *start, qsizetype length);
    void startBlock();
    static QString::DataPointer makeBlock(std::size_t capacity);

    BlockAhead<QString::DataPointer> m_ahead{&TextBlocks::makeBlock};
    QString::DataPointer m_block; // the current block; holds one reference
    qsizetype m_used = 0;
};
