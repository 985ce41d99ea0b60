#include "TextBlocks.h"

#include "MemoryPages.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Longer texts and empty ones get their own QString as before.
constexpr qsizetype kLongestText = 256;
// Blocks grow from 2 KiB to 8 MiB, so short answers stay small and long ones
// get whole huge pages (see populatePages).
constexpr qsizetype kFirstBlock = 1024;
constexpr qsizetype kLargestBlock = 4 * 1024 * 1024; // UTF-16 units
// From 1 MiB on, the next block is made ahead on another thread (see BlockAhead).
constexpr qsizetype kMadeAheadFrom = 512 * 1024;

// Writes ASCII text to `out` as UTF-16, 16 or 8 characters at a time where it
// can. False when a byte is not ASCII; `out` is then partly written.
bool widenAscii(std::string_view text, char16_t *out)
{
    const char *in = text.data();
    const char *const end = in + text.size();
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; end - in >= 16; in += 16, out += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        if (_mm_movemask_epi8(bytes) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
    }
    if (end - in >= 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in));
        if (_mm_movemask_epi8(bytes) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
        in += 8;
        out += 8;
    }
#endif
    unsigned char any = 0;
    for (; in != end; ++in, ++out) {
        const auto byte = static_cast<unsigned char>(*in);
        any |= byte;
        *out = char16_t(byte);
    }
    return any < 0x80;
}

} // namespace

QString TextBlocks::copy(std::string_view utf8)
{
    const auto length = qsizetype(utf8.size());
    if (length == 0 || length > kLongestText)
        return QString::fromUtf8(utf8.data(), length);
    char16_t *start = reserve(length);
    // Non-ASCII texts are rare: Qt's converter handles them on their own.
    if (!widenAscii(utf8, start))
        return QString::fromUtf8(utf8.data(), length);
    return commit(start, length);
}

QString TextBlocks::lowered(QStringView text)
{
    const qsizetype length = text.size();
    if (length == 0 || length > kLongestText)
        return text.toString().toLower();
    char16_t *start = reserve(length);
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text.utf16()[i];
        if (c >= 0x80) // case rules beyond ASCII are Qt's
            return text.toString().toLower();
        start[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    return commit(start, length);
}

char16_t *TextBlocks::reserve(qsizetype length)
{
    if (m_block.constAllocatedCapacity() - m_used < length + 1)
        startBlock();
    return m_block.data() + m_used;
}

QString TextBlocks::commit(char16_t *start, qsizetype length)
{
    start[length] = u'\0'; // QString's data is always terminated
    m_used += length + 1;
    QString::DataPointer text = m_block; // takes a reference to the block
    text.ptr = start;
    text.size = length;
    return QString(std::move(text));
}

QString::DataPointer TextBlocks::makeBlock(std::size_t capacity)
{
    auto [header, data] = QTypedArrayData<char16_t>::allocate(qsizetype(capacity));
    Q_CHECK_PTR(header);
    populatePages(data, capacity * sizeof(char16_t));
    return QString::DataPointer(header, data, 0);
}

void TextBlocks::startBlock()
{
    const qsizetype capacity =
        m_block.d ? std::min(m_block.constAllocatedCapacity() * 2, kLargestBlock) : kFirstBlock;
    const qsizetype next = std::min(capacity * 2, kLargestBlock);
    m_block = m_ahead.take(std::size_t(capacity), std::size_t(next), next >= kMadeAheadFrom);
    m_used = 0;
}
