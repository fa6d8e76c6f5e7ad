// The fixed choices of the printer settings, each pairing the value the printer gets with its shown text.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// A resolution: dots per inch and dots per millimetre.
class PrintDPIBean {
public:
    nlohmann::ordered_json toJson() const;
    bool operator==(const PrintDPIBean &) const = default;

    int value = 0;
    int dotn = 0;
};

// A density level of the ESC language.
class PrintDensityBean {
public:
    nlohmann::ordered_json toJson() const;

    int density = 0;
    QString densityDes;
};

// A print position of the ESC language.
class PrintLocationBean {
public:
    nlohmann::ordered_json toJson() const;

    int location = 0;
    QString locationDes;
};

class PrintMethodBean {
public:
    nlohmann::ordered_json toJson() const;

    // 0 heat-sensitive, 1 thermal transfer.
    int printMethod = 0;
    QString printMethodDes;
};

// Solid or dotted line; its text shares the print method's key.
class PrintVirtualizeBean {
public:
    nlohmann::ordered_json toJson() const;

    bool printVirtualize = false;
    QString printMethodDes;
};

// What the printer does after a label.
class PrintAfterBean {
public:
    nlohmann::ordered_json toJson() const;

    int printAfter = 0;
    // The code word, such as "CUT".
    QString printAfterString;
    QString printAfterDes;
};

// Gap, continuous or black-mark paper.
class PrintPaperBean {
public:
    nlohmann::ordered_json toJson() const;

    // 0 gap, 1 continuous, 2 black mark.
    int paperType = 0;
    // "GAP", "CONTINUE" or "BLACK_BLOCK".
    QString paperTypeString;
    QString paperTypeDes;
};

class PrintSpeedBean {
public:
    nlohmann::ordered_json toJson() const;
    // The text a picker shows: the printer's own default speed is "Default", whatever its texts say.
    QString shownText(bool inch) const;

    // Inches per second; 0 stands for the printer's own default.
    int value = 0;
    QString inchValue;
    QString mmValue;
};
