// Shared steps of the undo tests: clicks and list picks through real mouse events, a readable difference
// of two documents, and the check each undo table makes of one edit.
#pragma once

#include "fluent_controls/flyout_overlay.h"
#include "fluent_controls/fluent_menu_flyout.h"
#include "fluent_controls/label_dropdown_number_box.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/tabs/top_tabs_view.h"
#include "vevuzevido/views/tabs/vevuzevido.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_font_size_dropdown.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>

namespace undo_test {

// Clicks the middle of an enabled widget; a bar button takes presses on its surface only, inside its margin.
inline void click(QWidget *widget)
{
    ASSERT_TRUE(widget);
    ASSERT_TRUE(widget->isEnabled());
    const auto *button = qobject_cast<LabelButton *>(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, (button ? button->surfaceRect() : widget->rect()).center());
    QApplication::processEvents();
}

// Opens a size list with its arrow and clicks the row of `size`.
inline void pickSize(LabelDropdownNumberBox *sizes, int size)
{
    ASSERT_TRUE(sizes);
    click(sizes->arrowButton());
    FlyoutOverlay *overlay = sizes->target()->controller()->overlay();
    ASSERT_TRUE(overlay);
    auto *menu = qobject_cast<FluentMenuFlyout *>(overlay->content());
    ASSERT_TRUE(menu);
    click(menu->rowView(size - LabelFontSizeDropdown::kPresetFirst));
}

// Clicks into a number box, presses a key `times` (the up arrow steps) and leaves the box.
inline void keyInBox(QWidget *owner, Qt::Key key = Qt::Key_Up, int times = 1)
{
    auto *box = qobject_cast<EditNumberBox *>(owner);
    ASSERT_TRUE(box);
    QLineEdit *edit = box->box()->lineEdit();
    click(edit);
    edit->setFocus();
    for (int i = 0; i < times; ++i)
        QTest::keyClick(edit, key);
    edit->clearFocus();
    QApplication::processEvents();
}

// Clicks into a number box, types a value over it, presses Enter and leaves the box.
inline void typeInBox(QWidget *owner, const QString &typed)
{
    auto *box = qobject_cast<EditNumberBox *>(owner);
    ASSERT_TRUE(box);
    QLineEdit *edit = box->box()->lineEdit();
    click(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    edit->clearFocus();
    QApplication::processEvents();
}

// Empty when the documents are equal byte for byte, else both around their first difference.
inline std::string difference(const QByteArray &a, const QByteArray &b)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return {};
    const qsizetype from = std::max<qsizetype>(0, at - 60);
    return (a.mid(from, 160) + "\n    vs\n" + b.mid(from, 160)).toStdString();
}

// The document as the user edits it: a live date's text and time follow the editor's one-second clock,
// which may tick between an edit and its undo step on a busy machine, so they are left out, as the
// editor's own unsaved-change test leaves them out.
inline QByteArray withoutClockReadings(const QByteArray &document)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(document.toStdString(), nullptr, false);
    if (json.is_discarded())
        return document;
    const std::function<void(nlohmann::ordered_json &)> strip = [&strip](nlohmann::ordered_json &value) {
        if (const auto type = value.find("date_type"); type != value.end() && *type == "changes") {
            value.erase("text");
            value.erase("date_time");
        }
        if (value.is_structured())
            for (auto &child : value)
                strip(child);
    };
    strip(json);
    return QByteArray::fromStdString(json.dump());
}

// Empty when the documents are equal but for the clock's readings, else both around their first difference.
inline std::string editDifference(const QByteArray &a, const QByteArray &b)
{
    return difference(withoutClockReadings(a), withoutClockReadings(b));
}

// Makes `change` on a label whose history starts now, then checks it is one step: undo through the top bar
// gives back the document before it byte for byte (but for a live date's clock readings) and redo the one
// after, and the unsaved-change test sees each.
inline void expectOneStepThatUndoAndRedoRestore(MivoraController &controller, const VevuzeVido &frame,
                                                const std::function<void()> &change)
{
    const auto top = [&frame](const char *key) { return frame.topBar()->button(QString::fromLatin1(key)); };
    // Whatever the first layout wrote is the document the edit starts from.
    controller.initNodesStack();
    const QByteArray before = controller.exportJson();

    change();
    QApplication::processEvents();
    const QByteArray after = controller.exportJson();
    EXPECT_FALSE(editDifference(after, before).empty());
    EXPECT_EQ(controller.nodesStack.undoCount(), 1u);
    EXPECT_EQ(controller.isEqualTemplate(before), MivoraController::templateChanged);

    click(top("tbar_undo"));
    EXPECT_EQ(editDifference(controller.exportJson(), before), "");
    EXPECT_EQ(controller.isEqualTemplate(before), MivoraController::templateUnchanged);
    if (top("tbar_redo")->options().disabled) {
        ADD_FAILURE() << "nothing to redo";
        return;
    }
    click(top("tbar_redo"));
    EXPECT_EQ(editDifference(controller.exportJson(), after), "");
    EXPECT_EQ(controller.isEqualTemplate(after), MivoraController::templateUnchanged);
    EXPECT_EQ(controller.nodesStack.undoCount(), 1u);
}

} // namespace undo_test
