/*
 * Hashes a text, then walks from its home slot through the following ones until it meets the text
 * or a free slot. Slots are never emptied, so a free one proves the text absent. The table doubles
 * before it passes half full.
 */
#include "SharedTextTable.h"

#include <cstring>
#include <utility>

std::uint64_t SharedTextTable::hashOf(std::string_view utf8)
{
    // Eight bytes at a time, each step mixed by a multiply and a shift.
    std::uint64_t hash = utf8.size() * 0x9E3779B97F4A7C15ull;
    std::size_t i = 0;
    for (; i + 8 <= utf8.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, utf8.data() + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    if (i < utf8.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, utf8.data() + i, utf8.size() - i);
        hash = (hash ^ word) * 0xC4CEB9FE1A85EC53ull;
        hash ^= hash >> 29;
    }
    return hash;
}

// The slot holding `utf8`, or the free slot where it would go.
std::size_t SharedTextTable::slotOf(std::string_view utf8, std::uint64_t hash) const
{
    // With a power-of-two size the mask replaces a modulo: 64 slots give 63. The loop ends because
    // a free slot always remains.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (!slot.used || (slot.hash == hash && slot.utf8 == utf8))
            return i;
    }
}

const QString *SharedTextTable::find(std::string_view utf8) const
{
    const Slot &slot = m_slots[slotOf(utf8, hashOf(utf8))];
    // Points into m_slots, so it holds only until the table next grows.
    return slot.used ? &slot.text : nullptr;
}

void SharedTextTable::add(std::string_view utf8, const QString &text)
{
    if (m_entries >= kMaxEntries)
        return;
    // The 33rd entry gives 66 > 64 and doubles the table. This precedes slotOf because a slot's
    // index depends on the size.
    if (2 * (m_entries + 1) > m_slots.size())
        grow();
    const std::uint64_t hash = hashOf(utf8);
    Slot &slot = m_slots[slotOf(utf8, hash)];
    slot = {utf8, text, hash, true};
    ++m_entries;
}

void SharedTextTable::grow()
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(m_slots.size() * 2));
    for (Slot &slot : old) {
        if (slot.used)
            m_slots[slotOf(slot.utf8, slot.hash)] = std::move(slot);
    }
}
