#pragma once

#include <functional>
#include <future>

// Makes the next large block of a growing store on another thread while the
// current one fills. A fresh block's pages must be zeroed by the system before
// use (about a third of a long decode's time on the virtual machines the
// console runs on); made ahead, that work runs on a second core instead of
// in the decoder's way. Small blocks are made in place: a thread would cost
// more than it saves.
template <class Block>
class BlockAhead
{
public:
    using Make = std::function<Block(std::size_t)>;

    explicit BlockAhead(Make make) : m_make(std::move(make)) {}
    // A block made ahead and not taken is waited for and freed here.
    ~BlockAhead() = default;

    // A block of `size` units. When a block of this size was made ahead it is
    // handed out; when `next` is worth a thread, that one is started ahead.
    Block take(std::size_t size, std::size_t next, bool nextIsLarge)
    {
        Block block = m_pending.valid() && m_pendingSize == size ? m_pending.get() : m_make(size);
        if (m_pending.valid())
            m_pending.wait();
        m_pending = {};
        if (nextIsLarge) {
            m_pendingSize = next;
            m_pending = std::async(std::launch::async, m_make, next);
        }
        return block;
    }

private:
    Make m_make;
    std::future<Block> m_pending;
    std::size_t m_pendingSize = 0;
};
