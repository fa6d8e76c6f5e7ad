// The text field the editor lays over a text node on the canvas view while its text is typed in place.
#pragma once

#include "label_document/entity/mv_node_editor.h"

#include <QPlainTextEdit>
#include <QPointer>

class MvTextNode;

// A QObject so that a move of the field still queued when the edit ends is dropped with it.
class TextNodeField : public QObject, public MvTextEditField {
public:
    explicit TextNodeField(MvTextNode &node);
    // Hides the field (the focus watcher sees the keyboard go) and deletes it once its events are done.
    ~TextNodeField() override;

    void begin(const QString &text) override;
    void place(QPainter &painter, const QSizeF &size) override;
    void release() override;

    // The field widget of a node being edited in place, else none.
    static QPlainTextEdit *of(const MvTextNode &node);

private:
    MvTextNode &node_;
    QPointer<QPlainTextEdit> field_;
};
