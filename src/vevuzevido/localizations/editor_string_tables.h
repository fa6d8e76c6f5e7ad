// The editor's eleven built-in string tables, one per language and region.
#pragma once

#include "ostrel/label_localizations_string.h"

#include <QLocale>
#include <QString>

#include <span>

struct EditorStringEntry {
    const char *key;
    const char *text;
};

// A table of the editor's own texts; its entries replace the node library's entries of the same key.
class EditorLocalizationsString : public LabelLocalizationsString {
public:
    // The editor's keys in table order, UTF-8.
    virtual std::span<const EditorStringEntry> entries() const = 0;
    LabelStringTable toJson() const override;

    // Registers the eleven tables with the node library ("zh": mainland first, then Taiwan) and makes
    // the table of the locale current.
    static void registerEditorLanguages(const QLocale &locale);
};

#define TAGWELL_EDITOR_STRING_TABLE(Name)                                                              \
    class Name final : public EditorLocalizationsString {                                              \
    public:                                                                                            \
        QString languageCode() const override;                                                         \
        QString countryCode() const override;                                                          \
        std::span<const EditorStringEntry> entries() const override;                                   \
    }

TAGWELL_EDITOR_STRING_TABLE(DeDeString);
TAGWELL_EDITOR_STRING_TABLE(EnUsString);
TAGWELL_EDITOR_STRING_TABLE(EsESString);
TAGWELL_EDITOR_STRING_TABLE(IdIDString);
TAGWELL_EDITOR_STRING_TABLE(JaJpString);
TAGWELL_EDITOR_STRING_TABLE(MsMYString);
TAGWELL_EDITOR_STRING_TABLE(PtPtString);
TAGWELL_EDITOR_STRING_TABLE(RuRuString);
TAGWELL_EDITOR_STRING_TABLE(ThTHString);
TAGWELL_EDITOR_STRING_TABLE(ZhCnString);
TAGWELL_EDITOR_STRING_TABLE(ZhTwString);

#undef TAGWELL_EDITOR_STRING_TABLE
