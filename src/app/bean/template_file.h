// The template document file (".tqz"): the compact UTF-8 JSON text of one template record, with no
// byte-order mark, header or line end.
#pragma once

#include "app/bean/template_bean.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class TemplateFile {
public:
    // Why a file is not a record, as its reader is told; `ReadResult::error` says it in detail for the log.
    enum class Fault { none, missing, notText, damaged, notLabel };
    // The translation key of the fault's words; empty for none.
    static QString faultKey(Fault fault);

    // A record, or the reason the text is not one.
    struct ReadResult {
        std::optional<TemplateBean> bean;
        QString error;
        // Values the record refused and read as absent (TemplateBean::fromJson); the rest was read.
        QStringList refused;
        Fault fault = Fault::none;
    };

    static QByteArray encode(const TemplateBean &bean);
    static ReadResult decode(const QByteArray &bytes);
    // Reads the file as the application does; the reason names what went wrong, not the file.
    static ReadResult read(const QString &path);
    // Replaces the file atomically; the path, or none when the file could not be written.
    static std::optional<QString> write(const QString &path, const TemplateBean &bean);

private:
    // The record of parsed JSON, which it takes apart as it goes so that the document is held once.
    static ReadResult decodeParsed(nlohmann::ordered_json json);
};
