// The editor configuration: its host, theme, date and time formats and node adapters.
#pragma once

#include "ostrel/lv_enums.h"
#include "vevuzevido/state/mivora_host.h"
#include "vevuzevido/state/mivora_theme.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MvBaseAdapter;

// One node adapter with the code it answers for; lookups by code take the first match.
struct MvAdapterEntry {
    NodeCode code;
    std::shared_ptr<MvBaseAdapter> adapter;
};


class MivoraConfig {
public:
    // Builds the node adapters, in list order, over the host, in place of the editor's own (tests install
    // their own).
    using AdapterFactory = std::function<QList<MvAdapterEntry>(const std::shared_ptr<MivoraHost> &)>;

    // The codes of the adapter list, in order; lookups by code take the first match.
    static const QList<NodeCode> &adapterCodes();
    // The empty choice of each list is the string-table key "edit_none".
    static const QStringList &dateFormats();
    // The date formats as the date panel offers them in a language ("de", "ja"; the editor's current one when
    // empty): the empty choice, the formats that language writes dates in, then the others in list order,
    // with the formats of Chinese characters last outside Chinese and Japanese.
    static QStringList offeredDateFormats(const QString &language = {});
    static const QStringList &timeFormats();

    // No host means the do-nothing default.
    explicit MivoraConfig(std::shared_ptr<MivoraHost> host = nullptr);

    // Never null.
    const std::shared_ptr<MivoraHost> &host() const { return host_; }
    // The host unless it is the do-nothing default: without one, editor actions skip their call to it.
    std::shared_ptr<MivoraHost> activeHost() const { return host_->isDefault() ? nullptr : host_; }
    const MivoraTheme &theme() const { return MivoraTheme::instance(); }
    const QList<MvAdapterEntry> &adapters() const { return adapters_; }

    static void setAdapterFactory(AdapterFactory factory);

private:
    std::shared_ptr<MivoraHost> host_;
    QList<MvAdapterEntry> adapters_;
};
