// What a template cell shows and what it calls: the parameters both the grid and the list cell take.
#pragma once

#include "app/bean/template_bean.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <variant>

class QWidget;

// A cover as the lists hold it: none, the image's bytes, or its web address.
using TemplateCover = std::variant<std::monostate, QByteArray, QString>;

struct TemplateCellArgs {
    TemplateCover cover;
    // Names the picture the cover's bytes hold and changes whenever they do, so that a cover decoded
    // once is shown again without decoding; empty when nothing names it.
    QString coverIdentity;
    QString title;
    QString time;
    double width = 0; // millimetres
    double height = 0;
    double coverHeight = 158; // the grid cell's cover box; the tile's width, so the box is square
    bool isMoreOpen = false;
    bool showMore = false;
    bool showTime = false;
    bool showStatus = false;
    bool isLocalFile = false;
    // Why the label is not in the cloud, shown over its mark; empty when it is only waiting.
    QString statusTip;
    bool isFileError = false;
    bool isCheck = false;
    bool checkable = false;
    bool isDefault = false;
    bool showDefault = false;
    std::function<void()> onDefault;
    std::function<void()> onTap;
    // Given the more button, so that the caller can hang its menu on it.
    std::function<void(QWidget *moreButton)> onMore;
    std::function<void()> onCheck;

    // Where a template's cover comes from: its web address, or the bytes kept with a local template.
    enum class CoverFrom { address, localBytes };
    // What every list shows of a template: its cover, title, time, size and whether its menu is open. Each list
    // adds what it offers (more button, check box, default mark) and what a tap does.
    static TemplateCellArgs ofTemplate(const TemplateBean &bean, CoverFrom from = CoverFrom::address)
    {
        TemplateCellArgs args;
        if (from == CoverFrom::localBytes && bean.editCoverData)
            args.cover = *bean.editCoverData;
        else if (from == CoverFrom::address && !bean.cover.isEmpty())
            args.cover = bean.cover;
        args.title = bean.title;
        args.time = bean.displayTime;
        args.width = bean.width;
        args.height = bean.height;
        args.isMoreOpen = bean.moreMenuOpen;
        return args;
    }
};
