// The value of an operation run behind the loading overlay; empty when no operation was given or it failed,
// and then with the failure's text.
#pragma once

#include <QString>

#include <optional>
#include <utility>

template <class T>
class BNLoadingResult {
public:
    BNLoadingResult() = default;
    explicit BNLoadingResult(T value) : m_value(std::move(value)) {}
    static BNLoadingResult failed(QString error)
    {
        BNLoadingResult result;
        result.m_error = std::move(error);
        return result;
    }

    bool hasValue() const { return m_value.has_value(); }
    const std::optional<T> &value() const { return m_value; }
    // Why the operation failed; empty when it did not.
    const QString &error() const { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
};
