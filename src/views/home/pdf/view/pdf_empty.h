// The PDF pane's drop zone while no page is loaded: a click opens a document, a dropped PDF opens that
// file; the zone turns light blue while files are dragged over it.
#pragma once

#include <QByteArray>
#include <QWidget>

#include <functional>
#include <optional>

class QUrl;

class PdfEmpty : public QWidget {
    Q_OBJECT
public:
    using DragFile = std::function<void(const std::optional<QByteArray> &bytes, const QString &name, const QString &path)>;

    static constexpr int kPictureSide = 96;
    static constexpr QRgb kIdle = 0xFFF7F8FA;
    static constexpr QRgb kDragging = 0xFFE8F0FF;

    PdfEmpty(std::function<void()> onAddFile, DragFile onDragFile, QWidget *parent = nullptr);

    bool isDragging() const { return dragging_; }
    // Takes the first of the dropped files: a PDF is read and handed on, anything else is refused with a toast.
    void dropUrls(const QList<QUrl> &urls);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setDragging(bool dragging);

    std::function<void()> onAddFile_;
    DragFile onDragFile_;
    bool dragging_ = false;
};
