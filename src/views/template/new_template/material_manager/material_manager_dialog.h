// The modal dialog in which the user adds pictures to their own materials or deletes several at once;
// it closes with the changed member list for the material pickers.
#pragma once

#include "app/bean/icon_bean.h"
#include "design/bn_button.h"

#include <QFuture>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class MaterialManagerLogic;
class QGridLayout;
class QHBoxLayout;

class ServiceLocator;

class MaterialManagerDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{740, 600};
    static constexpr const char *tag = "MaterialManagerDialog";
    static constexpr int kHeaderHeight = 52;
    static constexpr int kColumns = 4;
    static constexpr int kSpacing = 16;

    // Registers its controller in `locator` while the dialog lives (one manager at a time).
    MaterialManagerDialog(ServiceLocator &locator, const QList<IconBean> &members, QWidget *parent = nullptr);
    ~MaterialManagerDialog() override;

    // Opens it centred; a click beside it does not close it. Completes with the list it closed with, or
    // none when it closed otherwise.
    static QFuture<std::optional<QList<IconBean>>> show(ServiceLocator &locator, const QList<IconBean> &members);
    static bool dismiss(const QList<IconBean> &materials);

    MaterialManagerLogic *logic() const { return logic_; }
    // The header's controls as now shown; null when the current selection does not show them.
    BNButton *allLink() const { return allLink_; }
    BNButton *checkButton() const { return checkButton_; }
    BNButton *deleteButton() const { return deleteButton_; }
    QString counterText() const { return counterText_; }
    // One tile per entry of the materials, the add tile first.
    QList<QWidget *> tiles() const;

private:
    void rebuild();
    void rebuildHeader();

    MaterialManagerLogic *logic_;
    QWidget *header_;
    QHBoxLayout *headerRow_;
    QWidget *grid_;
    QGridLayout *gridLayout_;
    QPointer<BNButton> allLink_;
    QPointer<BNButton> checkButton_;
    QPointer<BNButton> deleteButton_;
    QString counterText_;
    ServiceLocator &locator_;
};
