// One language's string table of the node library; languages extend it with their own texts.
#pragma once

#include <QHash>
#include <QString>

// A string table: text key to text.
using LabelStringTable = QHash<QString, QString>;

class LabelLocalizationsString {
public:
    virtual ~LabelLocalizationsString() = default;

    virtual QString languageCode() const = 0;
    virtual QString countryCode() const = 0;
    // The library's own keys with their default texts; a language adds or replaces entries.
    virtual LabelStringTable toJson() const;
};
