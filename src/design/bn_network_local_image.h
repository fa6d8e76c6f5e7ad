// An image from bytes in memory, from a local file, or from a web address, whichever it is given.
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

class BNNetworkImage;

class BNNetworkLocalImage : public QWidget {
    Q_OBJECT
public:
    enum class State { bytes, checkingFile, file, missingFile, network };

    BNNetworkLocalImage(const QString &pathOrAddress, std::optional<QByteArray> bytes = {},
                        Qt::Alignment alignment = Qt::AlignCenter, QWidget *parent = nullptr);

    State state() const { return m_state; }
    QImage image() const { return m_image; }
    BNNetworkImage *networkImage() const { return m_network; }

    QSize sizeHint() const override;

signals:
    void stateChanged(BNNetworkLocalImage::State state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setState(State state);

    State m_state;
    Qt::Alignment m_alignment;
    QImage m_image;
    BNNetworkImage *m_network = nullptr;
};
