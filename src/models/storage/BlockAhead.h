#pragma once

#include <functional>
#include <future>
#include <utility>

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

    // A block of `size` units: the one made ahead when it has that size, else
    // a new one. With `makeNextAhead`, a block of `next` units is started.
    Block take(std::size_t size, std::size_t next, bool makeNextAhead)
    {
        std::future<Block> ahead = std::exchange(m_ahead, {});
        Block block = ahead.valid() && m_aheadSize == size ? ahead.get() : m_make(size);
        if (makeNextAhead) {
            m_aheadSize = next;
            m_ahead = std::async(std::launch::async, m_make, next);
        }
        return block; // an unused block made ahead is waited for and freed with `ahead`
    }

private:
    Make m_make;
    std::future<Block> m_ahead; // std::async's future waits for its thread when destroyed
    std::size_t m_aheadSize = 0;
};
