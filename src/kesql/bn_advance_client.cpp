/*
 * Runs SQL through a shared client and gathers the streamed parts into one result of column names,
 * text rows and errors. querySql keeps the result and the column types in shared state that its
 * part callback fills, and convertRow turns each data row into text by the type at the same
 * position. Column and type parts therefore have to arrive before the rows they describe. A failed
 * query is logged, can raise a toast, and still yields whatever was collected.
 */
#include "kesql/bn_advance_client.h"

#include "async/failure_text.h"
#include "kesql/kesql_client.h"

#include <QDate>
#include <QDateTime>
#include <QLoggingCategory>
#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcKesqlAdvance, "tagwell.kesql.advance", QtInfoMsg)

using Json = nlohmann::ordered_json;

namespace bn_advance_detail {

QString cellString(const Json &cell)
{
    // A string is taken as it is, because dump() would put it in quotes and escape it; a number
    // such as 12 becomes "12".
    if (cell.is_string())
        return QString::fromStdString(cell.get<std::string>());
    return cell.is_null() ? QString() : QString::fromStdString(cell.dump());
}

// The caller must make sure that from + count lies within s. Only ASCII digits count, so a sign or
// a space gives -1, which no valid field can equal.
int digits(const QString &s, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = s[i];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Reads the text by "yyyy-MM-dd HH:mm:ss" and writes it back by the same pattern. A well-formed
// value comes back unchanged, so that case skips the (slow) general parser.
QString normaliseDateTime(const QString &cell)
{
    // The separators are checked at their fixed places first, so the digit reads below stay inside
    // the 19 characters. "2024-02-30 10:00:00" passes this test but fails QDate::isValid, then
    // fails the general parser too and comes back unchanged.
    if (cell.size() == 19 && cell[4] == u'-' && cell[7] == u'-' && cell[10] == u' ' && cell[13] == u':'
        && cell[16] == u':') {
        const int y = digits(cell, 0, 4), mo = digits(cell, 5, 2), d = digits(cell, 8, 2);
        const int h = digits(cell, 11, 2), mi = digits(cell, 14, 2), s = digits(cell, 17, 2);
        if (y >= 0 && mo >= 0 && d >= 0 && h >= 0 && mi >= 0 && s >= 0 && QDate::isValid(y, mo, d)
            && QTime::isValid(h, mi, s))
            return cell;
    }
    // Without the pattern's literal ':' (a date alone, an empty cell) the text cannot match.
    if (!cell.contains(u':'))
        return cell;
    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QDateTime parsed = QDateTime::fromString(cell, pattern);
    return parsed.isValid() ? parsed.toString(pattern) : cell;
}

} // namespace bn_advance_detail

using namespace bn_advance_detail;

QByteArray hexToBytes(const QString &text)
{
    QString hex;
    hex.reserve(text.size());
    // The prefix is skipped only at the very start, and blanks are dropped before the pairs are
    // formed: "0x4b 65" becomes "4b65" and gives the bytes 4B 65.
    for (qsizetype i = text.startsWith(QStringLiteral("0x")) ? 2 : 0; i < text.size(); ++i)
        if (!text[i].isSpace())
            hex.append(text[i]);
    if (hex.size() % 2 != 0)
        throw KesqlException(QStringLiteral("Hex string must have an even number of characters"));
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        bool ok = false;
        const uint byte = QStringView(hex).mid(i, 2).toUInt(&ok, 16);
        if (!ok)
            throw KesqlException(QStringLiteral("Failed to parse hex string: invalid pair %1").arg(hex.mid(i, 2)));
        bytes.append(char(byte));
    }
    return bytes;
}

BNAdvanceClient::BNAdvanceClient(std::shared_ptr<KesqlClient> client, QString connection, KesqlNotifier notifier,
                                 std::function<QString(QString)> redact)
    : m_xc(std::move(client)), m_conn(std::move(connection)), m_notifier(std::move(notifier)), m_redact(std::move(redact))
{
}

QString BNAdvanceClient::afterLastChain(const QString &message)
{
    // Only the text after the last marker is kept: "a>>>b>>>c" gives "c".
    const qsizetype at = message.lastIndexOf(QStringLiteral(">>>"));
    return at < 0 ? message : message.mid(at + 3);
}

QStringList BNAdvanceClient::convertRow(const Json &row, const QStringList &columns, const QStringList &types)
{
    QStringList cells;
    cells.reserve(columns.size());
    // A row that is not an array counts as having no cells, so it still yields one empty cell per
    // column.
    const size_t available = row.is_array() ? row.size() : 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // A row or type list shorter than the header gives empty cells instead of reading past its end.
        QString cell = size_t(i) < available ? cellString(row[size_t(i)]) : QString();
        const QString type = i < types.size() ? types[i] : QString();
        if (type == u"NAME") {
            try {
                const QByteArray bytes = hexToBytes(cell);
                QStringDecoder decoder(QStringDecoder::Utf8);
                // The decoder converts lazily, when its result becomes a QString, so this has to
                // be a QString before hasError() is asked. The cell is replaced only after that
                // check; a failure leaves its hex text in place.
                QString decoded = decoder.decode(bytes);
                if (decoder.hasError())
                    throw KesqlException(QStringLiteral("NAME cell is not UTF-8"));
                cell = decoded;
            } catch (const KesqlException &e) {
                qCWarning(lcKesqlAdvance).noquote() << e.message();
            }
        } else if (type.contains(QStringLiteral("TIMESTAMP")) || type.contains(QStringLiteral("DATE"))) {
            cell = normaliseDateTime(cell);
        }
        cells.append(std::move(cell));
    }
    return cells;
}

QFuture<BNAdvanceQueryResult> BNAdvanceClient::querySql(QString sql, bool toast)
{
    // These outlive this call: the callbacks hold them until the query ends.
    auto result = std::make_shared<BNAdvanceQueryResult>();
    auto types = std::make_shared<QStringList>();
    auto collectedErrors = std::make_shared<QList<RpcError>>();
    // A copy rather than this, so the callbacks keep the client alive even if the caller drops its
    // own object.
    const BNAdvanceClient self = *this;
    auto finish = [result, collectedErrors, self, toast]() {
        if (!collectedErrors->isEmpty())
            result->errors = *collectedErrors;
        self.showErrorToast(toast, *result);
        return *result;
    };
    return m_xc
        ->querySql(
            m_conn, sql,
            [result, types, collectedErrors](const QuerySqlResult &part) {
                if (part.part == u"error") {
                    if (part.error)
                        collectedErrors->append(*part.error);
                } else if (part.part == u"columns" || part.part == u"column_types") {
                    // Names and types are appended, so either may come in several parts. A row
                    // converted before its types are known keeps its cells as raw text.
                    QStringList &target = part.part == u"columns" ? result->columns : *types;
                    if (part.data)
                        for (const Json &v : *part.data)
                            target.append(cellString(v));
                } else if (part.part == u"data" && part.data && part.data->is_array()) {
                    for (const Json &row : *part.data)
                        result->rows.append(convertRow(row, result->columns, *types));
                }
            },
            [self, toast](const QString &error) {
                self.showErrorToast(toast, std::nullopt);
                qCWarning(lcKesqlAdvance).noquote() << (self.m_redact ? self.m_redact(error) : error);
            })
        .then([finish]() { return finish(); })
        .onFailed(m_xc.get(), [self, toast, finish] {
            // Handling the failure here makes the future finish with the partial result instead of
            // passing the exception on to the caller.
            self.showErrorToast(toast, std::nullopt);
            const QString text = failureText();
            qCWarning(lcKesqlAdvance).noquote() << (self.m_redact ? self.m_redact(text) : text);
            return finish();
        });
}

void BNAdvanceClient::showErrorToast(bool toast, const std::optional<BNAdvanceQueryResult> &result) const
{
    if (!toast)
        return;
    // No result means that the query itself failed, which gets the general message; a result with
    // errors shows its last one.
    if (!result) {
        m_notifier.show(m_notifier.tr(QStringLiteral("last_data_import_failure_file_none")));
        return;
    }
    if (result->errors && !result->errors->isEmpty()) {
        const QString text = afterLastChain(result->errors->last().message);
        m_notifier.show(m_redact ? m_redact(text) : text);
    }
}
