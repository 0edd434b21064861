// A fixed-size queue that one thread fills and one other thread empties, without locks or
// allocation: the game thread posts mixer commands, the audio thread takes them at the start of
// each buffer. A full queue refuses the command (Push returns false) instead of waiting.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace gs {

template <typename T, std::size_t Capacity>
class CommandQueue {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity is a power of two");

 public:
  // Producer side only.
  bool Push(const T& item) {
    const std::size_t head = _head.load(std::memory_order_relaxed);
    const std::size_t tail = _tail.load(std::memory_order_acquire);
    if (head - tail == Capacity) return false;
    _items[head & (Capacity - 1)] = item;
    _head.store(head + 1, std::memory_order_release);
    return true;
  }

  // Consumer side only.
  std::optional<T> Pop() {
    const std::size_t tail = _tail.load(std::memory_order_relaxed);
    const std::size_t head = _head.load(std::memory_order_acquire);
    if (tail == head) return std::nullopt;
    T item = _items[tail & (Capacity - 1)];
    _tail.store(tail + 1, std::memory_order_release);
    return item;
  }

  static constexpr std::size_t capacity() { return Capacity; }

 private:
  std::array<T, Capacity> _items{};
  alignas(64) std::atomic<std::size_t> _head{0};
  alignas(64) std::atomic<std::size_t> _tail{0};
};

}  // namespace gs
