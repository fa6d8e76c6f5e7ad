// The missing-font dialog's controller: asks, then downloads the fonts one after the other into the fonts
// folder, counting successes and failures, until all are tried or the user stops it.
#pragma once

#include "app/net/net_cancel_token.h"
#include "ostrel/lv_font_family.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class OverlayManager;

struct MissingFontState {
    QList<LvFontFamily> fonts;
    bool downloading = false;
    std::optional<LvFontFamily> current;
    int successCount = 0;
    int failCount = 0;
    std::shared_ptr<NetCancelToken> cancelToken;

    int doneCount() const { return successCount + failCount; }
};

class MissingFontLogic : public QObject {
    Q_OBJECT
public:
    // Failed downloads are told on overlay.
    MissingFontLogic(QList<LvFontFamily> fonts, OverlayManager &overlay, QObject *parent = nullptr);
    // A running download stops with its controller.
    ~MissingFontLogic() override;

    MissingFontState &state() { return state_; }

    void onDownload();
    void onCancel();
    void onDownloadCancel();

    // Where a font from this address is stored: the fonts folder joined with the address's last path
    // segment, percent-decoded. None unless that is a plain file name, so no address can write elsewhere.
    static std::optional<QString> fontFilePath(const QString &address);

signals:
    void updateUI();

private:
    void downloadFrom(qsizetype index);
    void finishOne(const LvFontFamily &font, bool success);

    MissingFontState state_;
    OverlayManager &overlay_;
};
