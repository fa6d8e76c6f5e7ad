// The fields and the work of the label setup dialog: a new label, or the page of an open one (title,
// shape, size, columns and gap, background colour and image), from a preset size or a custom one.
#pragma once

#include "app/bean/menu_bean.h"
#include "app/bean/shape_bean.h"
#include "app/bean/template_bean.h"
#include "app/utils/cache/screen_settings.h"
#include "views/template/custom/template_custom_input_state.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class BNTextController;
class Catalogues;
class QWidget;

class TemplateCustomUtil : public QObject {
    Q_OBJECT
public:
    static constexpr int rectangleMenu = 0;
    static constexpr int circleMenu = 1;
    static constexpr int customizeMenu = 2;
    static constexpr const char *defaultColor = "ffffffff";
    static constexpr const char *clearedColor = "ffffff";

    // The bounds of a number field in the display unit, shared by its cell and by the confirmation.
    struct NumberField {
        TemplateCustomInputState::Kind kind;
        double min;
        double max;
    };
    static NumberField lengthField();
    static NumberField gapField();
    static NumberField columnField();

    // The label shapes come from `catalogues`.
    // A label saved under the proposed title moves the title counter kept in settings on.
    TemplateCustomUtil(Catalogues &catalogues, const ScreenSettings &settings, QObject *parent = nullptr);
    // The size menu's titles, in the language in force.
    void translateMenus();

    bool isInch;
    bool isEdit = false;
    int menuIndex = rectangleMenu;
    QList<MenuBean> menus;
    QList<ShapeBean> shapes;
    QList<TemplateBean> presets;
    QString shapeId;
    std::optional<TemplateBean> preset;
    qint64 type = 0;
    BNTextController *titleController;
    BNTextController *widthController;
    BNTextController *heightController;
    BNTextController *diameterController;
    BNTextController *columnController;
    BNTextController *gapController;
    QString backgroundColor = QString::fromLatin1(defaultColor);
    QString backgroundImage;
    std::optional<QByteArray> backgroundImageData;
    std::function<void()> updateUI;

    void loadConfig(const std::optional<TemplateBean> &templateBean);
    void configData(const TemplateBean &templateBean);
    void configSize(const TemplateBean &templateBean);
    // The preset sizes of a shape type, from the catalogue taken when the dialog was made.
    QList<TemplateBean> presetsOf(qint64 shapeType) const;

    void onCustom(QWidget *anchor);
    void onCustomSize(QWidget *anchor);
    void changeType(qint64 shapeType);
    void onChange();
    void resetCustom();
    void resetBg();
    void onBgColor(QWidget *anchor);
    void onBgImageAdd();
    void onBgImageDelete();

    // The record the fields describe, after each number field was corrected into its bounds; none (and a
    // toast) while the title is empty.
    std::optional<TemplateBean> buildRecord();
    void onSend();
    // Remembers a new label: the last one made, the list of made ones, and the default-title counter.
    bool saveData(const TemplateBean &templateBean);

private:
    Catalogues &catalogues_;
    Setting<SettingForm::flag> newTemplateName_;

    void changed();
    void selectPreset(const TemplateBean &chosen);
    bool presetMatches(const TemplateBean &candidate) const;
};
