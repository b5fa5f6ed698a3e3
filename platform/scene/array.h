/*
 * Wraps a vector so that both index operators go through check() before they touch an element.
 * Iterators and items() reach the vector directly, without that check.
 */
#pragma once
// The arrays that designers fill in. Indexing outside them ends the current callback, like a missing reference.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/error.h"

namespace bs {

template <class T>
class Array {
 public:
  Array() = default;
  Array(std::initializer_list<T> items) : items_(items) {}

  T& operator[](int64_t i) { return items_[check(i)]; }
  const T& operator[](int64_t i) const { return items_[check(i)]; }
  int32_t size() const { return static_cast<int32_t>(items_.size()); }
  bool empty() const { return items_.empty(); }
  // Growth may move the items, so a reference obtained earlier from operator[] can dangle.
  void push_back(T item) { items_.push_back(std::move(item)); }
  void resize(std::size_t n) { items_.resize(n); }
  void clear() { items_.clear(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::vector<T>& items() { return items_; }
  const std::vector<T>& items() const { return items_; }

 private:
  std::size_t check(int64_t i) const {
    // With three items, 0 to 2 pass while -1 and 3 go to throwMissing(); an empty array accepts no
    // index.
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size())
      throwMissing("index " + std::to_string(i) + " outside an array of " + std::to_string(items_.size()));
    return static_cast<std::size_t>(i);
  }
  std::vector<T> items_;
};

}  // namespace bs
