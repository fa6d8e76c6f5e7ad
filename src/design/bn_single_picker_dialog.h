// The centred dialog for choosing one item: a choice field that opens the attached list, and two buttons.
#pragma once

#include <QWidget>

#include <optional>

class BNClick;
class BNDialogActionBar;
class BNDialogTitleBar;
class QLabel;

class BNSinglePickerDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 200;

    BNSinglePickerDialog(const QStringList &labels, const QString &title, const QString &hint,
                         std::optional<int> selectedIndex, const QString &positiveText, const QString &negativeText,
                         QWidget *parent = nullptr);

    // Follows each pick in the list, even before the positive button confirms it.
    std::optional<int> selection() const { return m_selection; }
    BNClick *choiceField() const { return m_field; }
    // The chosen label, or the hint while nothing is chosen.
    QString shownChoice() const;
    BNDialogActionBar *actionBar() const { return m_actionBar; }

private:
    void openList();
    void confirm();

    QStringList m_labels;
    QString m_hint;
    // Empty until something is chosen, otherwise an index into m_labels. confirm() does not close
    // the dialog while it is empty.
    std::optional<int> m_selection;
    BNClick *m_field;
    QLabel *m_choice;
    BNDialogActionBar *m_actionBar;
};
