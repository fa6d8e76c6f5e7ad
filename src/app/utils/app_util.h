// The application's data service: the catalogues the server supplies, held for every screen, and the
// application's own constants.
#pragma once

#include "app/bean/area_bean.h"
#include "app/bean/device_config_bean.h"
#include "app/bean/print_option_bean.h"
#include "app/bean/size_bean.h"
#include "ostrel/lv_font_family.h"

#include <QList>
#include <QSizeF>

class AppUtil {
public:
    // The version text requests send and error-log entries carry.
    static constexpr const char *version = "1.5.1";

    // Countries with their provinces and cities; empty until the catalogue is loaded.
    static inline QList<AreaBean> all_area;

    // The device-configuration catalogue, in the server's order; empty until it is loaded.
    static inline QList<DeviceConfigBean> printer_config;
    // Paper types in the order that decides a model's default paper; the catalogue load gives them labels.
    static inline QList<PrintPaperBean> ALLOW_PAPER_LIST = {
        {0, QStringLiteral("GAP"), QString()},
        {1, QStringLiteral("CONTINUE"), QString()},
        {2, QStringLiteral("BLACK_BLOCK"), QString()},
    };

    // The printer resolutions printing knows: dots per inch with their dots per millimetre.
    static inline QList<PrintDPIBean> ALLOW_DPI_LIST = {{203, 8}, {300, 12}};

    // A label size in millimetres with its inch values (two decimals) and no id.
    static SizeBean defaultTemplateSize(QSizeF size = QSizeF(0, 0));

    // The computer's description the server expects: compact JSON with "name", "os" and "platform", each
    // left out when empty.
    static QString phoneInfo(const QString &name, const QString &os, const QString &platform);
    // The fonts downloaded into the fonts folder, registered with the application; rebuilt by loadLocalFonts.
    static inline QList<LvFontFamily> downloadedFonts;
    // Registers every font file of the fonts folder (each once per run) and lists them as downloadedFonts;
    // empty when the folder does not exist.
    static QList<LvFontFamily> loadLocalFonts();

    // Describes this computer, stores the text and reconfigures the API client.
    static void loadDeviceInfo();
};
