#pragma once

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
    // Blocks grow from a few records to 8 MiB, so short lists stay small and long
    // ones get whole huge pages (see populatePages).
    static constexpr std::size_t kFirstBlock = 16;
    static constexpr std::size_t kLargestBlock = std::max<std::size_t>(1, (8u << 20) / sizeof(Record));

    void startBlock()
    {
        const std::size_t records = m_block ? std::min(m_block->capacity() * 2, kLargestBlock) : kFirstBlock;
        m_block = std::make_shared<std::vector<Record>>();
        m_block->reserve(records);
        populatePages(m_block->data(), records * sizeof(Record));
    }

    std::shared_ptr<std::vector<Record>> m_block;
};
