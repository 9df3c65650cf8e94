#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

// A fixed ring between one producing and one consuming thread, without locks
// or allocation: how the main thread and the rendering thread hand values to
// each other.
template<typename T, size_t Capacity>
class SpscRing
{
public:
    bool push(T value)
    {
        const size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) == Capacity)
            return false;
        m_slots[tail % Capacity] = value;
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }
    // the oldest value, left in place
    std::optional<T> front() const
    {
        const size_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire))
            return std::nullopt;
        return m_slots[head % Capacity];
    }
    std::optional<T> pop()
    {
        auto value = front();
        if (value)
            m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        return value;
    }

private:
    std::array<T, Capacity> m_slots{};
    std::atomic<size_t> m_head{0};
    std::atomic<size_t> m_tail{0};
};
