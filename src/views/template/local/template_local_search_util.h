// The search bar over a recent-template list: the committed search text and its own list of results,
// the grid or list switch of the page type, refresh and clear-all.
#pragma once

#include "views/template/local/template_local_page_type.h"
#include "views/template/local/template_local_page_util.h"

#include "design/bn_text_controller.h"
#include "views/scene/scene_nav_input.h"

#include <QFuture>
#include <QObject>

#include <functional>

class TemplateLocalSearchUtil : public QObject {
    Q_OBJECT
public:
    explicit TemplateLocalSearchUtil(TemplateLocalPageType pageType, QObject *parent = nullptr);
    ~TemplateLocalSearchUtil() override;

    const TemplateLocalPageType pageType;
    bool isGrid = true;
    BNTextController textController;
    SceneFocusNode textFocusNode;
    QString searchText; // the committed text
    TemplateLocalPageUtil *pageUtil;
    std::function<void()> onUpdate;

    void onSearch(const QString &text);
    void onSwitch(bool grid);
    void onRefresh();
    QFuture<void> onClear();
    // True (with the toast) when an open editor tab shows a template of the local database.
    bool checkOpen();
    void loadConfig();
    void textFocusNodeChange();
    void close();
    void updateUI();

private:
    QMetaObject::Connection focusListener_;
};
