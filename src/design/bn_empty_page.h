// The picture and text shown where a list is empty, with optional actions below.
#pragma once

#include <QWidget>

class QLabel;

class BNEmptyPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultImageSide = 180;

    BNEmptyPage(const QString &imagePath, const QString &text, QList<QWidget *> actions = {},
                QSize imageSize = {kDefaultImageSide, kDefaultImageSide}, QWidget *parent = nullptr);

    // The picture, or nullptr for an empty path.
    QLabel *imageLabel() const { return m_image; }
    QLabel *textLabel() const { return m_text; }

private:
    QLabel *m_image = nullptr;
    QLabel *m_text;
};
