// Counter arithmetic over one serial-number alphabet: numeric alphabets count positionally, letter
// alphabets count like spreadsheet columns (A = 0, Z = 25, AA = 26).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

class LvSerialNumberError : public std::runtime_error {
public:
    explicit LvSerialNumberError(const QString &message);
    QString message() const { return QString::fromStdString(what()); }
};

class LvSerialNumberCompute {
public:
    explicit LvSerialNumberCompute(QString alphabet);

    const QString &alphabet() const { return alphabet_; }
    bool isNumeric() const;

    // Throws LvSerialNumberError for a character outside the alphabet or a value past 64 bits.
    std::int64_t toValue(const QString &text) const;
    std::optional<std::int64_t> tryToValue(const QString &text) const;
    QString valueToString(std::int64_t value, std::optional<int> minLength = {}) const;

    struct Increase {
        QString text;  // the counter text, or the input text unchanged when error is set
        QString error; // why the counter could not be advanced
        bool ok() const { return error.isEmpty(); }
    };
    // The text's value plus the step, written back with at least minLength characters (numeric
    // alphabets only). An invalid text, a negative total and a total past 64 bits are refused.
    Increase increase(const QString &text, std::int64_t step, int minLength) const;

private:
    QString alphabet_;
};
