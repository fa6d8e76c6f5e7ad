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

    // Missing booleans read as false, "print_originValue" at 0 is put back to its default, and a paper
    // length of 0 is taken from the other unit. The water mark stays as Base64 text: the store decodes it.
    static HomePdfSettingBean fromJson(const Json &json);
    Json toJson() const;
    // What the settings store makes of its stored value (none when nothing is stored): defaults with a
    // 0 x 0 paper for anything but an object, the water mark decoded from its Base64 text, lengths checked.
    static HomePdfSettingBean fromStored(const Json *stored);

    static constexpr double minPaperMm = 10;
    static constexpr double maxPaperMm = 220;
    // Clamps the paper's width and height in millimetres to 10..220; the inch values stay.
    void checkData();

    // Sliders and image buffers are values, so moving a slider on the copy never reaches this record.
    HomePdfSettingBean copyNew() const { return *this; }

    bool rotate90 = false;
    bool paper_ai = true;
    double paperWidth = 0;
    double paperHeight = 0;
    double paper_width_inch = 0;
    double paper_height_inch = 0;
    // Where the page view sat on screen when the job was sent; never stored.
    double header_x = 0;
    double header_y = 0;
    double header_w = 0;
    double header_h = 0;
    // 0 black and white, 1 dither, 2 the page as it is.
    qint64 printIndex = 2;
    HomePdfSliderBean print_originValue{150, 0, 255};
    HomePdfSliderBean print_blackValue{201, 0, 255};
    // 0 none, 1 image, 2 text.
    qint64 water_index = 0;
    HomePdfSliderBean waterMark_value{150, 0, 255};
    double water_x = 0;
    double water_y = 0;
    double water_width = 0;
    double water_height = 0;
    double waterScaleWidth = 0;
    double waterMark_x = 0;
    double waterMark_y = 0;
    double waterMark_width = 0;
    double waterMark_height = 0;
    // The water-mark image before and after its opacity; the second exists only with the first.
    std::optional<QByteArray> waterData;
    std::optional<QByteArray> editWaterData;
    QString waterDataString;
    QString commonSizeId;
    qint64 columnCount = 1;
    double column_gap = 2;
};
