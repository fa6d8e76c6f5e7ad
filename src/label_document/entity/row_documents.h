// The filled documents of a label's data rows, one per row, in row order. Rows taken from a sheet are kept as
// the label and a way to read each row's cells, and a row's document is made when it is asked for: a sheet of
// many rows costs its cells, not a document per row.
#pragma once

#include "label_document/entity/label_template_storage.h"
#include "containers/position_iterator.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>

class RowDocuments {
public:
    // The cells of one row by its position; called from any thread, so it reads only what nobody changes.
    using Cells = std::function<QStringList(qsizetype row)>;

    RowDocuments() = default;
    // Documents made already, taken over.
    RowDocuments(QList<LabelTemplateStoragePtr> documents) : documents_(std::move(documents)) {}
    RowDocuments(std::initializer_list<LabelTemplateStoragePtr> documents) : documents_(documents) {}

    // count rows of label, each made as a model copy of the label filled with its row (fillWithRow with the
    // label's bound columns) when first asked for. label must carry its bound columns and is not changed
    // afterwards by anybody.
    static RowDocuments filled(LabelTemplateStoragePtr label, qsizetype count, Cells cells);

    qsizetype size() const { return source_ ? count_ : documents_.size(); }
    bool isEmpty() const { return size() == 0; }

    // The row's document: the one stored for it, or one made afresh from its cells that is not kept (reading
    // changes nothing, so several threads may read at once).
    LabelTemplateStoragePtr at(qsizetype index) const;
    LabelTemplateStoragePtr operator[](qsizetype index) const { return at(index); }
    LabelTemplateStoragePtr first() const { return at(0); }
    LabelTemplateStoragePtr front() const { return at(0); }
    LabelTemplateStoragePtr last() const { return at(size() - 1); }
    // The row's stored document, made and kept first when it has not been; assign to replace it.
    LabelTemplateStoragePtr &operator[](qsizetype index);
    // How many rows hold a document of their own now (given, stored or made and kept).
    qsizetype keptCount() const { return source_ ? qsizetype(made_.size()) : documents_.size(); }

    void append(LabelTemplateStoragePtr document);
    RowDocuments &operator<<(LabelTemplateStoragePtr document)
    {
        append(std::move(document));
        return *this;
    }
    void clear();

    // Every row's document, made where needed.
    QList<LabelTemplateStoragePtr> toList() const;

    using const_iterator = PositionIterator<RowDocuments>;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Source {
        LabelTemplateStoragePtr label;
        Cells cells;
    };
    LabelTemplateStoragePtr make(qsizetype index) const;

    // Documents given whole (no source).
    QList<LabelTemplateStoragePtr> documents_;
    // Rows made from a source: their number and the documents stored for some of them.
    std::shared_ptr<const Source> source_;
    qsizetype count_ = 0;
    std::unordered_map<qsizetype, LabelTemplateStoragePtr> made_;
};
