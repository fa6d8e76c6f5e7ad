// The feature tags of a label with variables: the chosen names as text and one scrolling row of chips,
// a tap choosing or dropping one.
#pragma once

#include <QList>
#include <QWidget>

class BNButton;
class TemplateUploadLogic;

class TemplateUploadTagsWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChipRowHeight = 32;

    // Works with the publishing controller registered in the service locator.
    // Shows and edits the feature tags of `logic`.
    explicit TemplateUploadTagsWidget(TemplateUploadLogic *logic, QWidget *parent = nullptr);

    const QList<BNButton *> &chips() const { return chips_; }

private:
    QList<BNButton *> chips_;
};
