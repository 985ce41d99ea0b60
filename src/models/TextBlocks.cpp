#include "TextBlocks.h"

#include "MemoryPages.h"

#include <algorithm>

namespace {

// Longer texts and empty ones get their own QString as before.
constexpr qsizetype kLongestText = 256;
// Blocks grow from 2 KiB to 8 MiB, so short answers stay small and long ones
// get whole huge pages (see populatePages).
constexpr qsizetype kFirstBlock = 1024;
constexpr qsizetype kLargestBlock = 4 * 1024 * 1024; // UTF-16 units

bool isAscii(std::string_view text)
{
    unsigned char any = 0;
    for (const char c : text)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

} // namespace

QString TextBlocks::copy(std::string_view utf8)
{
    const auto length = qsizetype(utf8.size());
    // Non-ASCII texts are rare: Qt's converter handles them on their own.
    if (length == 0 || length > kLongestText || !isAscii(utf8))
        return QString::fromUtf8(utf8.data(), length);
    if (m_block.constAllocatedCapacity() - m_used < length + 1)
        startBlock();

    char16_t *start = m_block.data() + m_used;
    std::transform(utf8.begin(), utf8.end(), start, [](char c) { return char16_t(c); });
    start[length] = u'\0'; // QString's data is always terminated
    m_used += length + 1;

    QString::DataPointer text = m_block; // takes a reference to the block
    text.ptr = start;
    text.size = length;
    return QString(std::move(text));
}

void TextBlocks::startBlock()
{
    const qsizetype capacity =
        m_block.d ? std::min(m_block.constAllocatedCapacity() * 2, kLargestBlock) : kFirstBlock;
    auto [header, data] = QTypedArrayData<char16_t>::allocate(capacity);
    Q_CHECK_PTR(header);
    m_block = QString::DataPointer(header, data, 0);
    m_used = 0;
    populatePages(data, std::size_t(capacity) * sizeof(char16_t));
}
