// One row of the local template tables ("template" and "record"), and the partial row writes carry.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class Template {
public:
    using Json = nlohmann::ordered_json;

    qint64 id = 0;
    QString title;
    QString fileDir;
    QString fileName;
    QString fileBookmark;
    bool fileInternal = false;
    qint64 timestamp = 0;
    double width = 0;
    double height = 0;
    qint64 saveNet = 0;
    qint64 saveNetErrorTimes = 0;
    QString netId;
    qint64 customized = 0;

    bool operator==(const Template &) const = default;
    // "Template(id: 1, title: Shelf, …)".
    QString toString() const;
    Json toJson() const;
};

size_t qHash(const Template &row, size_t seed = 0) noexcept;

// A partial row: only the columns given are written.
class TemplatesCompanion {
public:
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<QString> fileDir;
    std::optional<QString> fileName;
    std::optional<QString> fileBookmark;
    std::optional<bool> fileInternal;
    std::optional<qint64> timestamp;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<qint64> saveNet;
    std::optional<qint64> saveNetErrorTimes;
    std::optional<QString> netId;
    std::optional<qint64> customized;

    // The row of a new template: every column but the id, no failed uploads yet.
    static TemplatesCompanion insert(const QString &title, const QString &fileDir, const QString &fileName,
                                     const QString &fileBookmark, bool fileInternal, qint64 timestamp,
                                     double width, double height, qint64 saveNet, const QString &netId,
                                     qint64 customized);

    bool operator==(const TemplatesCompanion &) const = default;
    // "TemplatesCompanion(id: absent, title: Shelf, …)".
    QString toString() const;

    // The given columns as name and value, in column order.
    QList<QPair<QString, QVariant>> columns() const;
};
