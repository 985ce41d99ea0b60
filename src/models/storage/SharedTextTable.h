#pragma once

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

// Finds the QString already made for a short UTF-8 text, so equal texts of one
// answer share it. An open-addressing table keyed by the text's bytes (which
// must stay valid while the table lives): one probe or two per lookup, no
// allocation per entry. Bounded, so an answer of unique values cannot grow it
// past a few hundred kilobytes; past the bound, texts are simply not shared.
class SharedTextTable
{
public:
    // The QString held for `utf8`, or null when there is none yet.
    const QString *find(std::string_view utf8) const;
    // Holds `text` for `utf8` (not found before), unless the table is full.
    void add(std::string_view utf8, const QString &text);

private:
    struct Slot
    {
        std::string_view utf8;
        QString text;
        std::uint64_t hash = 0;
        bool used = false;
    };

    static std::uint64_t hashOf(std::string_view utf8);
    std::size_t slotOf(std::string_view utf8, std::uint64_t hash) const;
    void grow();

    static constexpr std::size_t kMaxEntries = 4096;
    std::vector<Slot> m_slots = std::vector<Slot>(64); // a power of two, at most half used
    std::size_t m_entries = 0;
};
