// The value of an operation run behind the loading overlay; empty when no operation was given or it failed.
#pragma once

#include <optional>
#include <utility>

template <class T>
class BNLoadingResult {
public:
    BNLoadingResult() = default;
    explicit BNLoadingResult(T value) : m_value(std::move(value)) {}

    bool hasValue() const { return m_value.has_value(); }
    const std::optional<T> &value() const { return m_value; }

private:
    std::optional<T> m_value;
};
