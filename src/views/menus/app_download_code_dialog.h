// The panel with the code for downloading the mobile application.
#pragma once

#include <QWidget>

class AppDownloadCodeDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 166;
    static constexpr int kCodeSide = 150;

    explicit AppDownloadCodeDialog(QWidget *parent = nullptr);
};
