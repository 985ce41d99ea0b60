#pragma once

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

private:
    void startBlock();

    QString::DataPointer m_block; // the current block; holds one reference
    qsizetype m_used = 0;
};
