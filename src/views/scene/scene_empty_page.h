// What a list shows when it has nothing to list: a picture and a text, centred.
#pragma once

#include <QWidget>

#include <optional>

class BNEmptyPage;

struct SceneEmptyPageArgs {
    std::optional<QString> text; // none: the text of "empty_classification"
    bool isSearch = false;       // the picture of an empty search result instead of empty data
    std::optional<int> imageWidth;
    std::optional<int> imageHeight;
};

class SceneEmptyPage : public QWidget {
    Q_OBJECT
public:
    explicit SceneEmptyPage(SceneEmptyPageArgs args = {}, QWidget *parent = nullptr);

    static QString picturePath(bool isSearch);
    QString shownPicture() const { return picture_; }
    BNEmptyPage *emptyPage() const { return page_; }

private:
    QString picture_;
    BNEmptyPage *page_;
};
