// The row over every cloud list: where the list sits ("cloud data > Excel") and its upload, add and delete
// buttons, each only when the list offers it.
#pragma once

#include <QWidget>

#include <functional>

class BNButton;
class QLabel;

struct CloudTopMenuOptions {
    bool showUpload = false;
    bool showAdd = false;
    std::function<void()> onUpload;
    std::function<void()> onAdd;
};

class CloudTopMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    CloudTopMenu(bool isData, std::function<void()> onDelete, bool showDelete, const QString &title,
                 CloudTopMenuOptions options = {}, QWidget *parent = nullptr);

    // One of the bar's small white buttons: its picture and its text in the accent colour, or in red.
    static BNButton *menu(const QString &icon, std::function<void()> onTap, const QString &text, bool red = false);

    QLabel *pathLabel() const { return path_; }
    // nullptr while the list does not offer the button.
    BNButton *uploadButton() const { return upload_; }
    BNButton *addButton() const { return add_; }
    BNButton *deleteButton() const { return delete_; }

private:
    QLabel *path_;
    BNButton *upload_ = nullptr;
    BNButton *add_ = nullptr;
    BNButton *delete_ = nullptr;
};
