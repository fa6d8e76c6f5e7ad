// The server's translated error texts, one object per language, as cached in "err_locales.json".
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// A language the server offers.
class LocaleBean {
public:
    using Json = nlohmann::ordered_json;

    static LocaleBean fromJson(const Json &json);
    Json toJson() const;

    QString code;
    QString name;
    QString language;
    qint64 def = 0;
};

// The host race reads the same language object.
using LocalBean = LocaleBean;

// One translated text.
class I18nsBean {
public:
    using Json = nlohmann::ordered_json;

    static I18nsBean fromJson(const Json &json);
    Json toJson() const;

    QString id;
    QString ctime;
    QString app;
    QString locale;
    // The translation key.
    QString name;
    // The translated text.
    QString value;
    QString uqid;
    QString cuid;
    QString cuname;
};

class ErrLocaleBean {
public:
    using Json = nlohmann::ordered_json;

    static ErrLocaleBean fromJson(const Json &json);
    Json toJson() const;

    LocaleBean locale;
    QList<I18nsBean> i18ns;
};
