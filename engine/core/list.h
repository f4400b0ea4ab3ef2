// A list field of a component: a std::vector whose indexing is checked. An index out of
// range raises an EngineError (caught by the dispatcher) instead of undefined behaviour.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/engine_error.h"

namespace korvel {

template <typename T>
class List : public std::vector<T> {
  public:
    using std::vector<T>::vector;
    List() = default;
    List(std::vector<T> v) : std::vector<T>(std::move(v)) {}

    T& operator[](long long i) { return this->at_checked(i); }
    const T& operator[](long long i) const { return const_cast<List*>(this)->at_checked(i); }
    int Count() const { return static_cast<int>(this->size()); }

  private:
    T& at_checked(long long i) {
        if (i < 0 || static_cast<std::size_t>(i) >= this->size())
            ThrowEngineError("index " + std::to_string(i) + " is out of range of a list of " +
                             std::to_string(this->size()));
        return std::vector<T>::operator[](static_cast<std::size_t>(i));
    }
};

}  // namespace korvel
