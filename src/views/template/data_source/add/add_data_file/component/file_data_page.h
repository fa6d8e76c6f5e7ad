// A file page of the add-data-source dialog: a path typed, browsed for or dropped on the field, then
// uploaded as a cloud document. The Excel and CSV pages differ only in their kind.
#pragma once

#include "app/utils/pick_util.h"

#include <QFuture>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <optional>

class AddDataFileLogic;
class BNButton;
class BNDialogActionBar;
class BNTextController;
class BNTextField;
class QFrame;

class FileDataPage : public QWidget {
    Q_OBJECT
public:
    struct Kind {
        int pageIndex = 0;
        const char *formatHintKey = "";
        const char *pickHintKey = "";
        // Extensions a dropped file may have, compared exactly.
        const QStringList &(*extensions)() = nullptr;
        std::optional<PickedFile> (*pick)() = nullptr;
        QFuture<void> (AddDataFileLogic::*import)(QPointer<QWidget> context, QString path) = nullptr;
    };

    FileDataPage(AddDataFileLogic *logic, Kind kind, QWidget *parent = nullptr);

    BNTextController *pathCtr() const { return pathCtr_; }
    bool dragging() const { return dragging_; }
    QFrame *dropTarget() const { return frame_; }
    BNTextField *pathField() const { return field_; }
    BNButton *browseButton() const { return browse_; }
    BNDialogActionBar *actionBar() const { return actions_; }

    void onBrowse();
    // Uploads the path as typed; an empty field only shows the pick hint.
    QFuture<void> onSure();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool shown() const;
    void setDragging(bool dragging);
    void dropped(const QList<QUrl> &urls);

    AddDataFileLogic *logic_;
    Kind kind_;
    BNTextController *pathCtr_;
    bool dragging_ = false;
    QFrame *frame_ = nullptr;
    BNTextField *field_ = nullptr;
    BNButton *browse_ = nullptr;
    BNDialogActionBar *actions_ = nullptr;
};
