// An input iterator over a list whose elements are made when read, by position (`at(i)`): lets such a list
// serve range-for and the standard algorithms without holding its elements.
#pragma once

#include <iterator>
#include <type_traits>
#include <utility>

template <class List>
class PositionIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using difference_type = decltype(std::declval<const List &>().size());
    using reference = decltype(std::declval<const List &>().at(difference_type()));
    using value_type = std::remove_cvref_t<reference>;
    using pointer = void;

    PositionIterator(const List *list, difference_type position) : list_(list), position_(position) {}
    reference operator*() const { return list_->at(position_); }
    PositionIterator &operator++()
    {
        ++position_;
        return *this;
    }
    bool operator==(const PositionIterator &other) const { return position_ == other.position_; }

private:
    const List *list_;
    difference_type position_;
};
