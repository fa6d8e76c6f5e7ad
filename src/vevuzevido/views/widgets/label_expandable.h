// A titled panel section whose content folds away when its header is clicked.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;

struct LabelExpandableOptions {
    QString title;
    QWidget *child = nullptr; // taken over
    int duration = 200;       // ms
    bool initiallyExpanded = true;
    QMargins headerPadding;
    QMargins contentPadding;
};

class LabelExpandable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 40;
    static constexpr QRgb kHeaderBackground = 0xFFF5F6F7;
    static constexpr QRgb kHeaderLine = 0xFFE3E7EC;
    // Frames of the fold are drawn this often, on the kit clock.
    static constexpr int kFrameMs = 16;

    explicit LabelExpandable(LabelExpandableOptions options, QWidget *parent = nullptr);

    bool isExpanded() const { return expanded_; }
    // The animation's position: 0 folded, 1 open.
    double progress() const { return progress_; }
    double sizeFactor() const;
    // The arrow's turn in degrees (180 while open, 0 folded).
    double arrowTurn() const { return 180.0 * progress_; }
    double opacity() const;

    QWidget *header() const { return header_; }
    QWidget *contentArea() const { return clip_; }

    void toggleExpanded();

private:
    void tick();
    void applyProgress();

    LabelExpandableOptions options_;
    bool expanded_;
    double progress_;
    // The run under way: from where, towards which end, since when.
    double runFrom_ = 0;
    qint64 runStart_ = 0;
    quint64 runGeneration_ = 0;
    QWidget *header_;
    QWidget *clip_;
    QWidget *body_;
    QGraphicsOpacityEffect *fade_;
};
