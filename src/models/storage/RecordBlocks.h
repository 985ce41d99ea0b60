#pragma once

#include "BlockAhead.h"
#include "MemoryPages.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

// Keeps the records of one answer in a few shared blocks instead of one
// allocation each: a long list then costs a handful of allocations, and each
// block's pages are mapped in one request. Every record's pointer shares
// ownership of its block, so a block is freed with the last of its records.
template <class Record>
class RecordBlocks
{
public:
    // The number of records the list will hold, when it is known: no block is
    // then larger than what is left, and none is made ahead for nothing.
    void expect(std::size_t records) { m_left = records; }

    // A record with its defaults, in place in the current block.
    std::shared_ptr<Record> add()
    {
        if (!m_block || m_block->size() == m_block->capacity())
            startBlock();
        m_block->emplace_back();
        if (m_left > 0)
            --m_left;
        return std::shared_ptr<Record>(m_block, &m_block->back());
    }

private:
    using Block = std::shared_ptr<std::vector<Record>>;

    // Blocks grow from a few records to 8 MiB, so short lists stay small and long
    // ones get whole huge pages (see populatePages); from 1 MiB on, the next
    // block is made ahead on another thread (see BlockAhead).
    static constexpr std::size_t kFirstBlock = 16;
    static constexpr std::size_t kLargestBlock = std::max<std::size_t>(1, (8u << 20) / sizeof(Record));
    static constexpr std::size_t kMadeAheadFrom = std::max<std::size_t>(1, (1u << 20) / sizeof(Record));

    static std::size_t sizeAfter(std::size_t records) { return std::min(records * 2, kLargestBlock); }

    static Block makeBlock(std::size_t records)
    {
        auto block = std::make_shared<std::vector<Record>>();
        block->reserve(records);
        populatePages(block->data(), records * sizeof(Record));
        return block;
    }

    void startBlock()
    {
        const std::size_t wanted = m_block ? sizeAfter(m_block->capacity()) : kFirstBlock;
        const std::size_t records = std::clamp<std::size_t>(m_left, 1, wanted);
        const std::size_t next = std::min(sizeAfter(records), m_left - std::min(m_left, records));
        m_block = m_ahead.take(records, next, next >= kMadeAheadFrom);
    }

    BlockAhead<Block> m_ahead{&RecordBlocks::makeBlock};
    Block m_block;
    std::size_t m_left = std::numeric_limits<std::size_t>::max(); // unknown: as many as come
};
