/*
 * Holds row documents in one of two modes, told apart by whether source_ is set: a plain list, or
 * a source from which documents are made on request. In source mode made_ holds the rows stored
 * through the writing operator[] or append, and at() builds any other row anew.
 */
#include "label_document/entity/row_documents.h"

#include "label_document/entity/lv_excel_entity.h"

RowDocuments RowDocuments::filled(LabelTemplateStoragePtr label, qsizetype count, Cells cells)
{
    RowDocuments rows;
    rows.source_ = std::make_shared<const Source>(Source{std::move(label), std::move(cells)});
    rows.count_ = count;
    return rows;
}

LabelTemplateStoragePtr RowDocuments::make(qsizetype index) const
{
    LabelTemplateStoragePtr document = source_->label->copy(true);
    // A label without bound columns gives a plain copy, and the cells are not read.
    if (const LvExcelEntityPtr &columns = source_->label->schema().excel)
        document->fillWithRow(columns->headers, source_->cells(index), int(index));
    return document;
}

LabelTemplateStoragePtr RowDocuments::at(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < size());
    if (!source_)
        return documents_.at(index);
    // A stored document comes before a fresh one, so a replaced row reads back as replaced.
    if (const auto stored = made_.find(index); stored != made_.end())
        return stored->second;
    return make(index);
}

LabelTemplateStoragePtr &RowDocuments::operator[](qsizetype index)
{
    Q_ASSERT(index >= 0 && index < size());
    if (!source_)
        return documents_[index];
    auto stored = made_.find(index);
    // Made only when missing, since emplace would evaluate make(index) even for a row already
    // stored.
    if (stored == made_.end())
        stored = made_.emplace(index, make(index)).first;
    return stored->second;
}

void RowDocuments::append(LabelTemplateStoragePtr document)
{
    if (!source_) {
        documents_.append(std::move(document));
        return;
    }
    // An appended row lies past the source's own rows, so it has to be stored: with count_ at 3 it
    // goes in at 3 and count_ becomes 4.
    made_.emplace(count_++, std::move(document));
}

void RowDocuments::clear()
{
    documents_.clear();
    // Dropping the source also returns to list mode, so a later append fills documents_.
    source_.reset();
    count_ = 0;
    made_.clear();
}

QList<LabelTemplateStoragePtr> RowDocuments::toList() const
{
    if (!source_)
        return documents_;
    QList<LabelTemplateStoragePtr> list;
    list.reserve(count_);
    for (qsizetype index = 0; index < count_; ++index)
        list.append(at(index));
    return list;
}
