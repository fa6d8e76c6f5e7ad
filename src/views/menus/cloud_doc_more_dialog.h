// The more-menu of a cloud data document: open, rename, copy, download and delete; an SQL connection
// offers only delete.
#pragma once

#include "app/bean/doc_bean.h"
#include "app/bean/file_doc_type.h"

#include <QFuture>
#include <QWidget>

#include <functional>

class DialogInfoCell;
class EventBus;

struct CloudDocMoreFlags {
    bool open = false;
    bool rename = false;
    bool copy = false;
    bool download = false;
};

class CloudDocMoreDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 150;
    static constexpr int kPadding = 8;
    static constexpr int kDeletePadding = 12;

    // A change to a document is told to the lists through bus.
    CloudDocMoreDialog(const DocBean &doc, FileDocType type, CloudDocMoreFlags flags, EventBus &bus,
                       QWidget *parent = nullptr);

    QList<DialogInfoCell *> rows() const { return rows_; }

    // What "Open" does with a document; the cloud page installs its own.
    using OpenAction = std::function<void(const DocBean &doc, FileDocType type)>;
    static void setOpenAction(OpenAction action);

    // The actions, each after the menu has closed.
    static void open(const DocBean &doc, FileDocType type);
    static QFuture<bool> rename(const DocBean &doc, FileDocType type, EventBus &bus);
    static QFuture<bool> copy(const DocBean &doc, FileDocType type, EventBus &bus);
    static QFuture<bool> download(const DocBean &doc);
    static QFuture<bool> remove(const DocBean &doc, FileDocType type, EventBus &bus);

private:
    QList<DialogInfoCell *> rows_;
};
