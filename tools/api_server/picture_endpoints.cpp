#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <QFile>
#include <QUrlQuery>

#include <algorithm>
#include <array>

namespace {

constexpr const char *picturePath = "/pictures/";

// The banners' words in each language the application asks in: title and line of "banner_templates", then
// of "banner_data".
struct LocaleBannerWords {
    const char *locale;
    std::array<const char *, 4> words;
};

constexpr std::array<LocaleBannerWords, 11> bannerTable = {{
    {"en_US", {"Label templates", "for every shelf", "Print from", "your spreadsheets"}},
    {"de_DE", {"Etikettenvorlagen", "für jedes Regal", "Drucken aus", "Ihren Tabellen"}},
    {"es_ES", {"Plantillas de etiquetas", "para cada estante", "Imprima desde", "sus hojas de cálculo"}},
    {"pt_PT", {"Modelos de etiquetas", "para cada prateleira", "Imprima a partir", "das suas folhas de cálculo"}},
    {"ru_RU", {"Шаблоны этикеток", "для каждой полки", "Печать из", "ваших таблиц"}},
    {"ja_JP", {"ラベルテンプレート", "どの棚にも", "表計算から", "そのまま印刷"}},
    {"zh_CN", {"标签模板", "适合每个货架", "从电子表格", "直接打印"}},
    {"zh_TW", {"標籤範本", "適合每個貨架", "從試算表", "直接列印"}},
    {"id_ID", {"Templat label", "untuk setiap rak", "Cetak dari", "spreadsheet Anda"}},
    {"ms_MY", {"Templat label", "untuk setiap rak", "Cetak daripada", "hamparan anda"}},
    {"th_TH", {"แม่แบบฉลาก", "สำหรับทุกชั้นวาง", "พิมพ์จาก", "สเปรดชีตของคุณ"}},
}};

const LocaleBannerWords &wordsOf(const QString &locale)
{
    for (const LocaleBannerWords &entry : bannerTable) {
        if (locale == QLatin1String(entry.locale))
            return entry;
    }
    return bannerTable.front();
}

// The largest size up to `most` at which the text fits the banner's room beside its drawing, by a rough
// measure: a wide (CJK) character is an em, a Latin one a little over half of one, any other two thirds.
int fittingSize(const QString &text, int most)
{
    constexpr double room = 250;
    double ems = 0;
    for (const QChar c : text)
        ems += c.unicode() >= 0x2E80 ? 1.0 : c.unicode() < 0x250 ? 0.55 : 0.65;
    return ems <= 0 ? most : std::clamp(int(room / ems), 10, most);
}

// A banner drawing holds "{{title}}", "{{line}}" and their sizes "{{titleSize}}", "{{lineSize}}".
QByteArray filledBanner(QByteArray drawing, const BannerWords &words)
{
    constexpr int titleSize = 30;
    constexpr int lineSize = 20;
    drawing.replace("{{title}}", words.title.toHtmlEscaped().toUtf8());
    drawing.replace("{{line}}", words.line.toHtmlEscaped().toUtf8());
    drawing.replace("{{titleSize}}", QByteArray::number(fittingSize(words.title, titleSize)));
    drawing.replace("{{lineSize}}", QByteArray::number(fittingSize(words.line, lineSize)));
    return drawing;
}

// The server's own drawings (banners, template covers, the avatar), so a development run shows pictures.
ApiReply servePicture(ApiServer &, const ApiRequest &request)
{
    const QString name = request.path.mid(int(qstrlen(picturePath)));
    if (name.contains(QLatin1Char('/')) || !name.endsWith(QLatin1String(".svg")))
        return ApiReply::bytes(404, "no such picture", "text/plain");
    QFile file(QStringLiteral(":/api_pictures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return ApiReply::bytes(404, "no such picture", "text/plain");
    QByteArray drawing = file.readAll();
    if (name.startsWith(QLatin1String("banner_")))
        drawing = filledBanner(drawing, bannerWords(name.chopped(4), request.query.queryItemValue(QStringLiteral("locale"))));
    return ApiReply::bytes(200, drawing, "image/svg+xml");
}

} // namespace

BannerWords bannerWords(const QString &banner, const QString &locale)
{
    const std::size_t first = banner == QLatin1String("banner_data") ? 2 : 0;
    const LocaleBannerWords &entry = wordsOf(locale);
    return {QString::fromUtf8(entry.words[first]), QString::fromUtf8(entry.words[first + 1])};
}

QString bannerAddress(const ApiServer &server, const QString &banner, const QString &locale)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("locale"), QLatin1String(wordsOf(locale).locale));
    return pictureAddress(server, banner) + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

QString pictureAddress(const ApiServer &server, const QString &name)
{
    return server.origin() + QLatin1String(picturePath) + name + QStringLiteral(".svg");
}

void registerPictureEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QLatin1String(picturePath) + QStringLiteral("*"), servePicture);
}
