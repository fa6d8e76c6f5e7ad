// The editor configuration: host delegates, theme, date and time formats, toast hook and node adapters.
#pragma once

#include "ostrel/lv_enums.h"
#include "vevuzevido/state/mivora_button_delegate.h"
#include "vevuzevido/state/mivora_node_delegate.h"
#include "vevuzevido/state/mivora_theme.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MvBaseAdapter;
class QWidget;

// One node adapter with the code it answers for; lookups by code take the first match.
struct MvAdapterEntry {
    NodeCode code;
    std::shared_ptr<MvBaseAdapter> adapter;
};

using MvToastHook = std::function<void(QWidget *context, const QString &text)>;

// Named constructor arguments; empty delegates mean the do-nothing defaults.
struct MivoraConfigArgs {
    std::shared_ptr<MivoraButtonDelegate> buttonDelegate = nullptr;
    std::shared_ptr<MivoraNodeDelegate> nodeDelegate = nullptr;
    MvToastHook showToast = nullptr;
};

class MivoraConfig {
public:
    using ToastHook = MvToastHook;
    // Builds the node adapters, in list order, from the node delegate, in place of the editor's own
    // (tests install their own).
    using AdapterFactory = std::function<QList<MvAdapterEntry>(const std::shared_ptr<MivoraNodeDelegate> &)>;

    // The codes of the adapter list, in order; lookups by code take the first match.
    static const QList<NodeCode> &adapterCodes();
    // The empty choice of each list is the string-table key "edit_none".
    static const QStringList &dateFormats();
    static const QStringList &timeFormats();

    explicit MivoraConfig(MivoraConfigArgs args = {});

    const std::shared_ptr<MivoraButtonDelegate> &buttonDelegate() const { return buttonDelegate_; }
    const std::shared_ptr<MivoraNodeDelegate> &nodeDelegate() const { return nodeDelegate_; }
    const MivoraTheme &theme() const { return MivoraTheme::instance(); }
    const ToastHook &showToast() const { return showToast_; }
    const QList<MvAdapterEntry> &adapters() const { return adapters_; }

    static void setAdapterFactory(AdapterFactory factory);

private:
    std::shared_ptr<MivoraButtonDelegate> buttonDelegate_;
    std::shared_ptr<MivoraNodeDelegate> nodeDelegate_;
    ToastHook showToast_;
    QList<MvAdapterEntry> adapters_;
};
