#pragma once

#include "BlockAhead.h"
#include "MemoryPages.h"

#include <algorithm>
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
    // A record with its defaults, in place in the current block.
    std::shared_ptr<Record> add()
    {
        if (!m_block || m_block->size() == m_block->capacity())
            startBlock();
        m_block->emplace_back();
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
        const std::size_t records = m_block ? sizeAfter(m_block->capacity()) : kFirstBlock;
        m_block = m_ahead.take(records, sizeAfter(records), sizeAfter(records) >= kMadeAheadFrom);
    }

    BlockAhead<Block> m_ahead{&RecordBlocks::makeBlock};
    Block m_block;
};
