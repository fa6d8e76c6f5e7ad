// The PDF print settings: how PDF pages become labels (paper size, print effect, water mark, columns).
#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One slider's value with its ends.
class HomePdfSliderBean {
public:
    using Json = nlohmann::ordered_json;

    static HomePdfSliderBean fromJson(const Json &json);
    Json toJson() const;

    double value = 0;
    double min = 0;
    double max = 0;
};

class HomePdfSettingBean {
public:
    using Json = nlohmann::ordered_json;

    HomePdfSettingBean();
    HomePdfSettingBean(HomePdfSliderBean blackValue, HomePdfSliderBean originValue, HomePdfSliderBean waterValue,
                       double paperWidth, double paperHeight, double paperWidthInch, double paperHeightInch);

    static HomePdfSettingBean fromJson(const Json &json);
    Json toJson() const;

    static constexpr double minPaperMm = 10;
    static constexpr double maxPaperMm = 220;
    // Clamps the paper's width and height in millimetres to 10..220; the inch values stay.
    void checkData();

    double paperWidth = 0;
    double paperHeight = 0;
    double paper_width_inch = 0;
    double paper_height_inch = 0;
    // 0 black and white, 1 dither, 2 the page as it is.
    qint64 printIndex = 2;
    HomePdfSliderBean print_originValue{150, 0, 255};
    HomePdfSliderBean print_blackValue{201, 0, 255};
    HomePdfSliderBean waterMark_value{150, 0, 255};
    // The water-mark image, and its Base64 text as stored.
    std::optional<QByteArray> waterData;
    QString waterDataString;
    qint64 columnCount = 1;
    double column_gap = 2;
};
