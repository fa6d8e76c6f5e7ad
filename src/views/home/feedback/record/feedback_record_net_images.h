// A wrapping row of square pictures loaded from the server's addresses; a click opens the viewer there.
#pragma once

#include <QStringList>
#include <QWidget>

class FeedbackRecordNetImages : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 80;

    explicit FeedbackRecordNetImages(const QStringList &addresses, QWidget *parent = nullptr);

    // Opens the viewer over the row's addresses at that cell.
    void onSee(int index);

private:
    QStringList addresses_;
};
