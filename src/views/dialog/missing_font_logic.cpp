/*
 * Downloads a list of fonts one after another and closes the missing-font dialog with how it
 * ended. downloadFrom() starts one font; its continuation hands the outcome to finishOne() and
 * moves to the next index. finishOne() counts, emits updateUI and dismisses after the last font.
 * The token in state_ belongs to the latest download started, so cancelling it also ends the
 * chain.
 */
#include "views/dialog/missing_font_logic.h"

#include "app/net/net_client.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/catalogues.h"
#include "app/utils/locale_text_util.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "views/dialog/dialog_registry.h"

#include <QUrl>

MissingFontLogic::MissingFontLogic(QList<LvFontFamily> fonts, OverlayManager &overlay, QObject *parent)
    : QObject(parent), overlay_(overlay)
{
    state_.fonts = std::move(fonts);
}

MissingFontLogic::~MissingFontLogic()
{
    if (state_.cancelToken)
        state_.cancelToken->cancel();
}

std::optional<QString> MissingFontLogic::fontFilePath(const QString &address)
{
    // The path is split while still encoded and decoded afterwards: "/fonts/My%20Font.ttf?v=2"
    // gives "My Font.ttf", while "a%2Fb.ttf" decodes to a name with a slash and is refused.
    const QString path = QUrl(address).path(QUrl::FullyEncoded);
    const QString name = QUrl::fromPercentEncoding(path.section(QLatin1Char('/'), -1).toUtf8());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return std::nullopt;
    return CacheHelper::fontsPath() + QLatin1Char('/') + name;
}

void MissingFontLogic::onDownload()
{
    if (state_.downloading)
        return;
    state_.downloading = true;
    emit updateUI();
    downloadFrom(0);
}

void MissingFontLogic::onCancel()
{
    dismissMissingFontDialog(MissingFontDialogResult::cancel);
}

void MissingFontLogic::onDownloadCancel()
{
    if (state_.cancelToken)
        state_.cancelToken->cancel(DesignTranslation::tr(DesignTranslation::kCancel));
    dismissMissingFontDialog(MissingFontDialogResult::download_cancel);
}

void MissingFontLogic::downloadFrom(qsizetype index)
{
    if (index >= state_.fonts.size())
        return;
    const LvFontFamily font = state_.fonts.at(index);
    auto token = std::make_shared<NetCancelToken>();
    state_.cancelToken = token;
    state_.current = font;
    const QString address = font.downloadUrl.value_or(QString());
    const auto target = fontFilePath(address);
    // A refused address counts as a failure, so the remaining fonts still get their turn.
    if (!target) {
        qWarning().noquote() << "font download refused, its address names no plain file:" << address;
        finishOne(font, false);
        downloadFrom(index + 1);
        return;
    }
    netClient().downloadSimple(address, *target, token).then(this, [this, font, token, index](std::optional<QByteArray> body) {
        // A cancelled download is neither counted nor followed by the next font;
        // onDownloadCancel() closes the dialog itself.
        if (token->isCancelled())
            return;
        finishOne(font, body.has_value());
        downloadFrom(index + 1);
    });
}

void MissingFontLogic::finishOne(const LvFontFamily &font, bool success)
{
    auto &overlays = overlay_;
    if (success) {
        ++state_.successCount;
        // Runs after each success, so fonts finished before a cancel have already had their
        // reload.
        Catalogues::instance().loadLocalFonts();
    } else {
        ++state_.failCount;
        overlays.showToast(LocaleTextUtil::text("failure_font_download_named").arg(font.name));
    }
    emit updateUI();
    if (state_.doneCount() < state_.fonts.size())
        return;
    // The count and the overlay reference are taken before the dismissal, so the closing toast
    // needs no member. download_done means each font was tried, not that each succeeded.
    const int failures = state_.failCount;
    dismissMissingFontDialog(MissingFontDialogResult::download_done);
    if (failures > 0)
        overlays.showToast(LocaleTextUtil::plural("failure_font_download", failures));
}
