/*
 * Loads the question list from the server and calls rebuildCallback when the dialog has something
 * new to draw; a language change runs the same load again.
 */
#include "views/mine/mine_help_util.h"

#include "app/net/net_client.h"
#include "app/utils/app_events.h"

#include <nlohmann/json.hpp>

namespace {

// An answer that is not an array gives an empty list.
QList<HelpBean> helpList(const NetClient::Json &data)
{
    QList<HelpBean> list;
    if (data.is_array()) {
        for (const auto &entry : data)
            list << HelpBean::fromJson(entry);
    }
    return list;
}

} // namespace

void MineHelpUtil::rebuild()
{
    if (rebuildCallback)
        rebuildCallback();
}

QFuture<void> MineHelpUtil::loadData()
{
    loading = true;
    // Questions already shown stay while they load again.
    if (list.isEmpty())
        rebuild();
    return netClient()
        .get<QList<HelpBean>>(QStringLiteral("/api/v1/issue/list"), &helpList)
        .then(&guard, [this](std::optional<QList<HelpBean>> answer) {
            // An answer without a value empties the list, and loading is reset before the redraw
            // so that the dialog draws the finished state.
            list = answer.value_or(QList<HelpBean>());
            loading = false;
            rebuild();
        });
}

void MineHelpUtil::loadConfig(EventBus &bus)
{
    subscription = bus.on<LanguageChangeEvent>([this](const LanguageChangeEvent &) { loadData(); });
}

void MineHelpUtil::cancel()
{
    subscription.cancel();
}
