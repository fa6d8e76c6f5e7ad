/*
 * Renders a widget into a paint device that draws nothing, collects the strings handed to its
 * engine, and looks them up among the texts of the application's and the editor's translation
 * tables. painted() yields the strings, and a TableTexts object, filled in its constructor, maps
 * each text and its parts to the locale codes whose tables hold it. foreign() then reports a
 * painted string when one of its parts is known to the tables but missing from the set passed in,
 * which shownNow() builds for the language in force. Both sides cut strings with pieces(), so a
 * composed label can still match its table text.
 */
#include "visible_texts.h"

#include "app/generated/app_translation.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/localizations/editor_string_tables.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QWidget>

#include <memory>

namespace visible_texts {

namespace {

// Paints nothing; keeps the text of every text item it is handed.
class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    // A text of several scripts ("PDF打印") comes as one item per script, each starting where the one
    // before ended: those are joined again.
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        // Only the last run is compared, so the painting order matters. With a run at x 10 and
        // width 20, an item at x 30.4 on the same baseline is joined, while one at x 32 starts a
        // new run.
        if (!runs.isEmpty() && qAbs(runs.last().at.y() - at.y()) < 0.5
            && qAbs(runs.last().at.x() + runs.last().width - at.x()) < 1.0) {
            runs.last().text += item.text();
            // The next item is measured against the widened run, so three or more items in a row
            // chain together.
            runs.last().width += item.width();
            return;
        }
        runs.append({at, item.width(), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }

    struct Run {
        QPointF at;
        qreal width;
        QString text;
    };
    QList<Run> runs;
};

class TextRecordingDevice : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : size_(size) {}
    ~TextRecordingDevice() override = default;
    QPaintEngine *paintEngine() const override { return &engine_; }
    QStringList texts() const
    {
        QStringList all;
        for (const TextRecordingEngine::Run &run : engine_.runs)
            all << run.text;
        return all;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            // 254 / 960 is 25.4 / 96 in whole numbers: 960 pixels at 96 dpi give 254 mm.
            // Multiplying comes first, as 254 / 960 alone is 0.
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this metric as the ratio times its fixed-point scale, so a ratio of 1 is
            // the scale itself.
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    // paintEngine() is const but hands out a writable engine, hence mutable.
    mutable TextRecordingEngine engine_;
};

// A painted text and its parts: the lines of a broken text and the pieces around the separators that
// composed texts put between a table's text and a value ("Label specifications：50*30mm").
QStringList pieces(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\n：:，,()（）]"));
    // The whole text comes first, then its parts: "Size：5*3mm" gives itself, "Size" and "5*3mm". A
    // text without separators is listed twice, which changes nothing for callers that fill sets or
    // stop at the first match.
    QStringList all{text.trimmed()};
    for (const QString &piece : text.split(separators, Qt::SkipEmptyParts))
        all << piece.trimmed();
    return all;
}

// Unit, format and product names, the same in every language.
const QSet<QString> kFixedTexts{QStringLiteral("mm"), QStringLiteral("inch"), QStringLiteral("PDF"), QStringLiteral("Excel")};

} // namespace

QStringList painted(QWidget *widget)
{
    TextRecordingDevice device(widget->size());
    // DrawChildren alone leaves out the window background that render() paints by default.
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.texts();
}

TableTexts::TableTexts()
{
    const auto own = [this](const QString &text, const QString &code) {
        for (const QString &piece : pieces(text)) {
            // One letter or sign says nothing of its language.
            if (piece.size() >= 2)
                owners_[piece].insert(code);
        }
    };
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        for (const QString &text : table.texts)
            own(text, table.code);
    }
    // These tables are classes, so one of each is built just to be read; the array owns them until
    // the constructor ends.
    const std::unique_ptr<EditorLocalizationsString> editorTables[] = {
        std::make_unique<DeDeString>(), std::make_unique<EnUsString>(), std::make_unique<EsESString>(),
        std::make_unique<IdIDString>(), std::make_unique<JaJpString>(), std::make_unique<MsMYString>(),
        std::make_unique<PtPtString>(), std::make_unique<RuRuString>(), std::make_unique<ThTHString>(),
        std::make_unique<ZhCnString>(), std::make_unique<ZhTwString>(),
    };
    for (const auto &table : editorTables) {
        const QString code = table->languageCode() + QLatin1Char('_') + table->countryCode();
        const LabelStringTable texts = table->toJson();
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            // The table's own name ("pt") is no text on screen, and reads like a unit.
            if (it.key() != QLatin1String("language_code") && it.key() != QLatin1String("country_code"))
                own(it.value(), code);
        }
    }
}

QStringList TableTexts::foreign(const QStringList &paintedTexts, const QSet<QString> &now) const
{
    QStringList found;
    for (const QString &text : paintedTexts) {
        for (const QString &piece : pieces(text)) {
            // A piece that no table holds, such as a typed value, is not counted as foreign.
            if (owners_.contains(piece) && !now.contains(piece) && !kFixedTexts.contains(piece)) {
                found << piece;
                // A painted text adds at most one entry, its first matching piece, with the whole
                // text tried before its parts.
                break;
            }
        }
    }
    return found;
}

QSet<QString> TableTexts::shownNow()
{
    QSet<QString> shown;
    const auto add = [&shown](const QString &text) {
        for (const QString &piece : pieces(text))
            shown.insert(piece);
    };
    const QString code = LocaleUtil::getLocaleCode();
    // The first table serves only as a list of keys; each text is looked up for the current code.
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        for (auto it = table.texts.cbegin(); it != table.texts.cend(); ++it)
            add(AppTranslation::text(it.key(), code));
        break; // every table holds every key
    }
    for (const QString &key : LocaleTextUtil::keys())
        add(LocaleTextUtil::text(key));
    for (const QString &text : LabelLocalizationsDelegate::currentString())
        add(text);
    return shown;
}

} // namespace visible_texts
