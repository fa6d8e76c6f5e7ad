// The material manager's controller: selection, deleting the chosen materials on the server, and adding a
// picked picture as a black-on-transparent material.
#pragma once

#include "views/template/new_template/material_manager/material_manager_state.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>

#include <optional>

class MaterialManagerLogic : public QObject {
    Q_OBJECT
public:
    static constexpr const char *removePath = "/api/v1/artifacts/remove";
    static constexpr const char *modifyPath = "/api/v1/artifacts/modify";
    static constexpr const char *materialType = "USER_MATERIAL";
    // Luminance threshold of the black-and-white step, out of 255.
    static constexpr double thresholdValue = 100;

    explicit MaterialManagerLogic(QList<IconBean> members, QObject *parent = nullptr);

    MaterialManagerState &state() { return state_; }
    const MaterialManagerState &state() const { return state_; }

    void onAddSelection(const IconBean &member);
    void onRemoveSelection(const IconBean &member);
    void onAllSelection();
    // Asks first; the future ends when the question is answered and any removal is done.
    QFuture<void> onDeleteMaterial();
    // Picker, crop editor, then addMaterialHandle behind the loading overlay; the future ends with it.
    QFuture<void> onAddMaterial();
    // Black and white, cut out, reduced, uploaded and registered; the new material goes right after the
    // add tile. False when any step gives nothing, with no message of its own.
    QFuture<bool> addMaterialHandle(const QByteArray &bytes);
    void onCloseDialog();

    // Shared with the image actions: the name a new material is uploaded and registered under (the time
    // in milliseconds and ".png"), and its registration under an uploaded link; none when the server gives
    // no material back.
    static QString newMaterialName();
    static QFuture<std::optional<IconBean>> registerMaterial(const QString &link, const QString &name);

signals:
    void updateUI();

private:
    QFuture<bool> removeSelected();

    MaterialManagerState state_;
};
