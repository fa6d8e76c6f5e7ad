/*
 * Checks the compiled translation tables against a listed key set and fixed wording, and checks
 * the lookup that picks a text for a locale and key. The table tests walk
 * AppTranslation::translations() and compare each table with the key list or with the English
 * table. The lookup tests run AppTranslation::find on small hand-made tables whose texts reveal
 * which table answered, then ask the compiled ones. The store tests put counting sources in front
 * of four compiled tables to see which ones a lookup converts and how often. TAGWELL_FIXTURES must
 * name the fixtures folder, since the key list is read from there.
 */
#include "app/generated/app_translation.h"
#include "support/full_width_marks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The application's keys, one a line, as the tables must hold them.
QStringList listedKeys()
{
    // An unset variable reads as an empty string, which leaves a path starting at the file system
    // root.
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/app/translation_keys.txt"));
    // A file that cannot be opened gives an empty list and no failure here. The key count asserted
    // in EveryTableHoldsExactlyTheListedKeys is what reports it; a plain loop over the keys would
    // just run zero times.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts keeps the newline at the end of the file, or a blank line, from
    // becoming an empty key.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Finds the reference table by its code rather than its position, so a language added before it
// changes nothing here.
const AppTranslationTable &englishTable()
{
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        if (table.code == QLatin1String("en_US"))
            return table;
    }
    // Static, so that the returned reference stays valid after the call when no table has the
    // code. Looking a key up in it gives an empty string.
    static const AppTranslationTable none;
    return none;
}

} // namespace

// The order matters as well as the set: a locale without its own table is answered by the last
// table of its language, so zh_TW has to follow zh_CN for zh_HK to get the Taiwan texts.
TEST(AppTranslationTables, ElevenLanguagesInTableOrder)
{
    QStringList codes;
    for (const AppTranslationTable &table : AppTranslation::translations())
        codes << table.code;
    // A new language needs its code added here at the same place as in the tables, because the
    // lists are compared element by element.
    EXPECT_EQ(codes, QStringList({"de_DE", "en_US", "es_ES", "id_ID", "ja_JP", "ms_MY", "pt_PT", "ru_RU", "th_TH",
                                  "zh_CN", "zh_TW"}));
}

// Compares in both directions, so a key left out of one language and a key left over from an
// earlier list both show up.
TEST(AppTranslationTables, EveryTableHoldsExactlyTheListedKeys)
{
    const QStringList keys = listedKeys();
    // Stops the test if the list was not read or is cut short, since the comparisons below would
    // then report nonsense. The number has to follow the fixture whenever keys are added or
    // removed.
    ASSERT_EQ(keys.size(), 783);
    const QSet<QString> listed(keys.begin(), keys.end());
    // A set drops repeats, so equal sizes prove that no key is listed twice.
    ASSERT_EQ(listed.size(), keys.size());
    // Without any tables the loop below would pass having checked nothing.
    ASSERT_FALSE(AppTranslation::translations().isEmpty());
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        // The names are gathered first so that one failure message lists every missing key of a
        // table instead of stopping at one.
        QStringList missing;
        for (const QString &key : keys) {
            if (!table.texts.contains(key))
                missing << key;
        }
        QStringList extra;
        for (auto it = table.texts.cbegin(); it != table.texts.cend(); ++it) {
            if (!listed.contains(it.key()))
                extra << it.key();
        }
        EXPECT_TRUE(missing.isEmpty()) << table.code.toStdString() << " lacks " << missing.join(", ").toStdString();
        EXPECT_TRUE(extra.isEmpty()) << table.code.toStdString() << " has " << extra.join(", ").toStdString();
    }
}

// A key ending in an underscore must have an empty text. The other keys need a text that is not
// blank and differs from the key.
TEST(AppTranslationTables, TextsFollowTheKeyConventions)
{
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        const std::string code = table.code.toStdString();
        for (auto it = table.texts.cbegin(); it != table.texts.cend(); ++it) {
            const QString &key = it.key();
            const QString &text = it.value();
            // The checks after this one demand a text with content, so the deliberately empty
            // entries have to leave the loop here.
            if (key.endsWith(QLatin1Char('_'))) {
                EXPECT_TRUE(text.isEmpty()) << code << " " << key.toStdString();
                continue;
            }
            EXPECT_FALSE(text.trimmed().isEmpty()) << code << " " << key.toStdString();
            // The lookup shows an unknown key as itself, so a text equal to its key could not be
            // told from a missing one on screen.
            EXPECT_NE(text, key) << code;
            // A text filled in at run time must keep its place holder in every language.
            EXPECT_EQ(text.contains(QLatin1String("%s")), englishTable().texts.value(key).contains(QLatin1String("%s")))
                << code << " " << key.toStdString();
        }
        // The application's name is the one text that must be identical in every table.
        EXPECT_EQ(table.texts.value(QStringLiteral("app_name")), QStringLiteral("Tagwell")) << code;
    }
}

// Chinese and Japanese write full-width punctuation; the other languages write their own half-width marks.
TEST(AppTranslationTables, OnlyChineseAndJapaneseWriteFullWidthMarks)
{
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        // The prefix test covers zh_CN, zh_TW and ja_JP in one go.
        if (table.code.startsWith(QLatin1String("zh")) || table.code.startsWith(QLatin1String("ja")))
            continue;
        for (auto it = table.texts.cbegin(); it != table.texts.cend(); ++it)
            EXPECT_FALSE(holdsFullWidthMark(it.value()))
                << table.code.toStdString() << " " << it.key().toStdString() << ": " << it.value().toStdString();
    }
}

// A text equal to the English one points to an entry that was copied and not translated. Just two
// keys are sampled, because equality is legitimate for some texts, app_name among them.
TEST(AppTranslationTables, EverydayTextsAreTranslated)
{
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        if (table.code == QLatin1String("en_US"))
            continue;
        // One short button text and one full message.
        for (const char *key : {"generic_cancel", "dialog_net_error"}) {
            EXPECT_NE(table.texts.value(QLatin1String(key)), englishTable().texts.value(QLatin1String(key)))
                << table.code.toStdString() << " " << key;
        }
    }
}

// The order of answers is the locale's own table, then the last table of the same language, then
// en_US, then no value.
TEST(AppTranslationLookup, FallsBackToTheLanguageThenEnglishThenNothing)
{
    const auto table = [](const char *code, QHash<QString, QString> texts) {
        return AppTranslationTable{QString::fromLatin1(code), std::move(texts)};
    };
    // Keys are spread unevenly on purpose. For example, only_tw has an English text too, so a
    // lookup that skipped the Taiwan table would return "Taiwan only" and fail instead of finding
    // nothing.
    const AppTranslations tables{
        table("de_DE", {{"only_de", "Nur Deutsch"}}),
        table("en_US", {{"shared", "English"}, {"only_de", "German only"}, {"only_tw", "Taiwan only"},
                        {"in_cn", "Mainland"}}),
        table("zh_CN", {{"shared", "简体"}, {"in_cn", "大陆"}}),
        table("zh_TW", {{"shared", "繁體"}, {"only_tw", "僅台灣"}}),
    };
    struct Case {
        const char *locale;
        const char *key;
        // No value means that no table in the chain holds the key, which is different from a key
        // whose text is empty.
        std::optional<QString> expected;
    };
    // Tracing de_AT with only_de: no table has that code, the last "de_" table is de_DE, and it
    // answers. For vi_VN with the same key there is no Vietnamese table, so English answers with
    // "German only" and the German table is not consulted.
    const Case cases[] = {
        {"zh_CN", "shared", QStringLiteral("简体")},
        {"zh_CN", "only_tw", QStringLiteral("僅台灣")}, // missing in mainland Chinese: the Taiwan table answers
        {"zh_TW", "in_cn", QStringLiteral("Mainland")}, // the last table of the language is Taiwan's own
        {"zh_HK", "shared", QStringLiteral("繁體")},    // no table of its own: the last "zh_" table
        {"de_DE", "only_de", QStringLiteral("Nur Deutsch")},
        {"de_AT", "only_de", QStringLiteral("Nur Deutsch")},
        {"de_DE", "shared", QStringLiteral("English")},
        {"vi_VN", "shared", QStringLiteral("English")},
        {"vi_VN", "only_de", QStringLiteral("German only")},
        {"zh_CN", "nowhere", std::nullopt},
        {"", "shared", QStringLiteral("English")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AppTranslation::find(tables, QLatin1String(c.locale), QLatin1String(c.key)), c.expected)
            << c.locale << " " << c.key;
    }
}

// Where find returns no value, text returns the key itself, so a screen has something to show.
TEST(AppTranslationLookup, LocalesWithoutTablesShowEnglishAndUnknownKeysShowThemselves)
{
    // Neither vi_VN nor ar_SA has a table, so each listed key must give the same text as a direct
    // English lookup.
    for (const QString &key : listedKeys()) {
        const QString english = AppTranslation::text(key, QStringLiteral("en_US"));
        EXPECT_EQ(AppTranslation::text(key, QStringLiteral("vi_VN")), english) << key.toStdString();
        EXPECT_EQ(AppTranslation::text(key, QStringLiteral("ar_SA")), english) << key.toStdString();
    }
    // The loop compares lookups with each other, which would also hold if all of them were wrong
    // in the same way. These two lines pin the results to literal strings.
    EXPECT_EQ(AppTranslation::text(QStringLiteral("generic_cancel"), QStringLiteral("vi_VN")), QStringLiteral("Cancel"));
    EXPECT_EQ(AppTranslation::text(QStringLiteral("no_such_key"), QStringLiteral("de_DE")), QStringLiteral("no_such_key"));
}

namespace {

// Goes through the public lookup, so a key missing from the table comes back as its own name and
// spoils the composed text visibly.
QString textIn(const QString &code, const char *key)
{
    return AppTranslation::text(QLatin1String(key), code);
}

// Every "%s" in the text is replaced by the count. A text without the mark comes back unchanged,
// which the last loop of the count test notices.
QString filledIn(const QString &code, const char *key, const QString &count)
{
    return textIn(code, key).replace(QLatin1String("%s"), count);
}

// The texts in which a count comes before a noun, put together from the tables as their screens do.
struct CountText {
    // Links a row of expected texts to its composition, so both tables must spell it alike.
    const char *name;
    // A plain function pointer, so the lambdas stored here cannot capture anything.
    QString (*compose)(const QString &code, const QString &count);
};

// There are three ways of placing the count: arg() fills "%1", filledIn() replaces "%s", and the
// others join pieces. For the page count in English, "2", a space and "page(s)" become "2
// page(s)".
const CountText countTexts[] = {
    {"selected rows", [](const QString &c, const QString &n) { return textIn(c, "hint_check_rows").arg(n); }},
    {"selected items", [](const QString &c, const QString &n) { return textIn(c, "hint_check_items").arg(n); }},
    {"page count", [](const QString &c, const QString &n) { return n + QLatin1Char(' ') + textIn(c, "hint_print_page1"); }},
    {"imported rows",
     [](const QString &c, const QString &n) {
         // No space is added around the count here, unlike in the page count, so any spacing has
         // to be part of the two texts.
         return textIn(c, "last_data_import_tip_success_1") + n + textIn(c, "last_data_import_tip_success_2");
     }},
    {"unknown elements", [](const QString &c, const QString &n) { return filledIn(c, "hint_template_unknown_nodes", n); }},
    {"recovered templates", [](const QString &c, const QString &n) { return filledIn(c, "hint_templates_recovered", n); }},
    {"missing fonts", [](const QString &c, const QString &n) { return filledIn(c, "dialog_missing_font", n); }},
};

} // namespace

// One form serves every count (the noun after a colon, an abbreviation or a neutral "Zeile(n)"), so that one
// reads as right as two in the languages whose nouns change with the count.
TEST(AppTranslationTables, CountTextsReadRightForOneAndForTwo)
{
    struct Case {
        const char *code;
        const char *name;
        const char *text; // %1 stands for the count
    };
    // Seven texts in each of five languages. A composition added to countTexts needs a row for
    // each of these languages to have its wording checked.
    const Case cases[] = {
        {"en_US", "selected rows", "Selected: %1 row(s)"},
        {"en_US", "selected items", "Selected: %1 item(s)"},
        {"en_US", "page count", "%1 page(s)"},
        {"en_US", "imported rows", "Imported %1 row(s) successfully"},
        {"en_US", "unknown elements", "This label holds elements this version cannot show: %1. Saving it will remove them."},
        {"en_US", "recovered templates", "The template list could not be read and was rebuilt; templates recovered: %1. The damaged copy is kept here:"},
        {"en_US", "missing fonts", "Missing fonts: %1. Download them now?"},
        {"de_DE", "selected rows", "Ausgewählt: %1 Zeile(n)"},
        {"de_DE", "selected items", "Ausgewählt: %1 Element(e)"},
        {"de_DE", "page count", "%1 Seite(n)"},
        {"de_DE", "imported rows", "Erfolgreich importiert: %1 Zeile(n)"},
        {"de_DE", "unknown elements", "Dieses Etikett enthält Elemente, die diese Version nicht anzeigen kann: %1. Beim Speichern werden sie entfernt."},
        {"de_DE", "recovered templates", "Die Vorlagenliste war nicht lesbar und wurde neu aufgebaut; wiederhergestellte Vorlagen: %1. Die beschädigte Kopie liegt hier:"},
        {"de_DE", "missing fonts", "Fehlende Schriftarten: %1. Jetzt herunterladen?"},
        {"es_ES", "selected rows", "Seleccionados: %1 fila(s)"},
        {"es_ES", "selected items", "Seleccionados: %1 elemento(s)"},
        {"es_ES", "page count", "%1 página(s)"},
        {"es_ES", "imported rows", "Importación correcta: %1 fila(s)"},
        {"es_ES", "unknown elements", "Esta etiqueta contiene elementos que esta versión no puede mostrar: %1. Al guardarla se eliminarán."},
        {"es_ES", "recovered templates", "No se pudo leer la lista de plantillas y se reconstruyó; plantillas recuperadas: %1. La copia dañada se guarda aquí:"},
        {"es_ES", "missing fonts", "Fuentes que faltan: %1. ¿Descargarlas ahora?"},
        {"pt_PT", "selected rows", "Selecionados: %1 linha(s)"},
        {"pt_PT", "selected items", "Selecionados: %1 item(ns)"},
        {"pt_PT", "page count", "%1 página(s)"},
        {"pt_PT", "imported rows", "Importação concluída: %1 linha(s)"},
        {"pt_PT", "unknown elements", "Esta etiqueta contém elementos que esta versão não consegue mostrar: %1. Guardá-la irá removê-los."},
        {"pt_PT", "recovered templates", "Não foi possível ler a lista de modelos e ela foi reconstruída; modelos recuperados: %1. A cópia danificada está guardada aqui:"},
        {"pt_PT", "missing fonts", "Tipos de letra em falta: %1. Transferir agora?"},
        {"ru_RU", "selected rows", "Выбрано: %1 стр."},
        {"ru_RU", "selected items", "Выбрано: %1 шт."},
        {"ru_RU", "page count", "%1 стр."},
        {"ru_RU", "imported rows", "Успешно импортировано %1 стр."},
        {"ru_RU", "unknown elements", "Эта этикетка содержит элементы, которые эта версия не может показать: %1. При сохранении они будут удалены."},
        {"ru_RU", "recovered templates", "Не удалось прочитать список шаблонов, он восстановлен: найдено шаблонов: %1. Повреждённая копия сохранена здесь:"},
        {"ru_RU", "missing fonts", "Не хватает шрифтов: %1. Скачать их?"},
    };
    for (const Case &c : cases) {
        // The names are compared by content, since two equal literals need not share an address.
        const auto text = std::find_if(std::begin(countTexts), std::end(countTexts),
                                       [&](const CountText &t) { return qstrcmp(t.name, c.name) == 0; });
        // Has to stop the test, because the iterator is dereferenced below and must not be the
        // end.
        ASSERT_NE(text, std::end(countTexts)) << c.name;
        for (const char *count : {"1", "2"}) {
            EXPECT_EQ(text->compose(QLatin1String(c.code), QLatin1String(count)),
                      QString::fromUtf8(c.text).arg(QLatin1String(count)))
                << c.code << ", " << c.name << ", " << count;
        }
    }
    // Every language shows the count in each of these texts.
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        // Reaches the six languages without rows above, such as Japanese and Thai, where just the
        // presence of the count is checked and not the wording.
        for (const CountText &text : countTexts)
            EXPECT_TRUE(text.compose(table.code, QStringLiteral("7")).contains(QLatin1Char('7')))
                << table.code.toStdString() << ", " << text.name;
    }
}

namespace {

// A store over some of the compiled tables that counts how often each table's entries are read.
struct CountedStore {
    CountedStore()
    {
        // Holds functions and not entries, so that nothing is read until the store asks a source
        // for its table.
        const std::pair<const char *, std::span<const AppStringEntry> (*)()> compiled[] = {
            {"de_DE", &AppStringTables::deDe},
            {"en_US", &AppStringTables::enUs},
            {"zh_CN", &AppStringTables::zhCn},
            {"zh_TW", &AppStringTables::zhTw},
        };
        QList<AppTranslationStore::Source> sources;
        for (const auto &[code, entries] : compiled) {
            // Creates the counter at zero. A std::map keeps its elements in place as more are
            // added, so the reference captured below stays valid. All counters exist before any
            // lookup, so later threads change counts but not the map.
            std::atomic<int> &count = reads[QString::fromLatin1(code)];
            // The function pointer is copied into the source because the loop's binding ends with
            // each pass, whereas the counter is shared by reference with the map.
            sources.append({QString::fromLatin1(code), [&count, entries = entries] {
                                ++count;
                                return entries();
                            }});
        }
        store = std::make_unique<AppTranslationStore>(std::move(sources));
    }
    // Reports in this fixed order whatever the order of building, so the expected lists must be
    // written the same way.
    QStringList built() const
    {
        QStringList codes;
        for (const char *code : {"de_DE", "en_US", "zh_CN", "zh_TW"})
            if (store->isBuilt(QLatin1String(code)))
                codes << QLatin1String(code);
        return codes;
    }
    // Declared before the store and therefore destroyed after it, so the sources do not outlive
    // the counters they refer to.
    std::map<QString, std::atomic<int>> reads;
    std::unique_ptr<AppTranslationStore> store;
};

} // namespace

// A lookup converts the tables it reads and no other: a run in one language does not pay for the others.
TEST(AppTranslationStore, BuildsOnlyTheTablesALookupReads)
{
    struct Case {
        const char *locale;
        QStringList built;
    };
    // The set follows from the fallback chain. zh_CN reads its own table, then zh_TW as the last
    // of the language, then English. zh_HK has no table of its own and goes straight to zh_TW,
    // leaving zh_CN unbuilt.
    const Case cases[] = {
        {"de_DE", {"de_DE", "en_US"}},
        {"de_AT", {"de_DE", "en_US"}},
        {"en_US", {"en_US"}},
        {"vi_VN", {"en_US"}},
        {"zh_CN", {"en_US", "zh_CN", "zh_TW"}},
        {"zh_HK", {"en_US", "zh_TW"}},
    };
    for (const Case &c : cases) {
        // A new store for each case, so tables built for an earlier locale do not count.
        CountedStore counted;
        const QString locale = QLatin1String(c.locale);
        // The unknown key is what drives the lookup through the whole chain. With the first key
        // alone, de_DE would be answered by its own table and English would not be needed.
        for (const char *key : {"generic_cancel", "hint_print_page1", "no_such_key"})
            EXPECT_EQ(counted.store->find(locale, QLatin1String(key)),
                      AppTranslation::find(AppTranslation::translations(), locale, QLatin1String(key)))
                << c.locale << " " << key;
        EXPECT_EQ(counted.built().join(QLatin1Char(',')).toStdString(), c.built.join(QLatin1Char(',')).toStdString()) << c.locale;
        // Tables outside the chain stay at zero, so the bound is at most one and not exactly one.
        for (const auto &[code, count] : counted.reads)
            EXPECT_LE(count.load(), 1) << c.locale << " " << code.toStdString();
    }
}

// Lookups from several threads at once each find their text, and each table is converted once.
TEST(AppTranslationStore, ThreadsLookingUpAtOnceBuildEachTableOnce)
{
    CountedStore counted;
    // Between them these locales are answered by all four tables, with zh_HK standing for zh_TW,
    // which is why each count can be expected to be exactly one at the end.
    const QStringList locales{"zh_CN", "de_DE", "zh_HK", "en_US"};
    std::vector<std::thread> threads;
    // Sixteen slots, four threads for each locale. The vector has its full size before the threads
    // start and each thread writes its own slot, so no lock is needed.
    std::vector<std::optional<QString>> found(std::size_t(locales.size()) * 4);
    // The index is captured by value, because the loop variable moves on while the threads run.
    // Index 6, for example, is 6 % 4 = 2 and looks up zh_HK.
    for (std::size_t at = 0; at < found.size(); ++at)
        threads.emplace_back([&, at] {
            found[at] = counted.store->find(locales[qsizetype(at) % locales.size()], QStringLiteral("generic_cancel"));
        });
    // Every thread must have finished before the results and counters are read.
    for (std::thread &thread : threads)
        thread.join();
    for (std::size_t at = 0; at < found.size(); ++at) {
        const QString &locale = locales[qsizetype(at) % locales.size()];
        EXPECT_EQ(found[at], AppTranslation::find(AppTranslation::translations(), locale, QStringLiteral("generic_cancel")))
            << locale.toStdString();
    }
    for (const auto &[code, count] : counted.reads)
        EXPECT_EQ(count.load(), 1) << code.toStdString();
}

// Texts merged into the tables handed out (the server's error texts) answer lookups from then on, in the
// tables a lookup had built before and in those it had not.
TEST(AppTranslationStore, MergedTextsAnswerLaterLookups)
{
    CountedStore counted;
    // This miss builds the German and English tables and leaves both Chinese ones unbuilt, which
    // sets up the two situations to be compared.
    EXPECT_EQ(counted.store->find(QStringLiteral("de_DE"), QStringLiteral("err_merged")), std::nullopt);
    // The tables are taken by reference so that the insertion reaches the store's own copy. Each
    // table gets its code as the text, so a later answer names the table it came from.
    for (AppTranslationTable &table : counted.store->all())
        table.texts.insert(QStringLiteral("err_merged"), table.code);
    EXPECT_EQ(counted.store->find(QStringLiteral("de_DE"), QStringLiteral("err_merged")), QStringLiteral("de_DE"));
    // zh_TW had not been built by the first lookup, yet the merged text is found there.
    EXPECT_EQ(counted.store->find(QStringLiteral("zh_HK"), QStringLiteral("err_merged")), QStringLiteral("zh_TW"));
    // Handing out all tables builds the two that were left without reading the first two again.
    for (const auto &[code, count] : counted.reads)
        EXPECT_EQ(count.load(), 1) << code.toStdString();
}
