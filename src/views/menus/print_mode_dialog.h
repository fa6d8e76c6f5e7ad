// Asks how a label with variables but no data source is printed: as it is, or filled on the fill page.
#pragma once

#include <QWidget>

class DialogInfoCell;

class PrintModeDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPrintCurrent = 0;
    static constexpr int kFillPrint = 1;

    explicit PrintModeDialog(QWidget *parent = nullptr);

    QList<DialogInfoCell *> rows() const { return rows_; }

private:
    QList<DialogInfoCell *> rows_;
};
