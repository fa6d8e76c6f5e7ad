// The work of the publishing dialog: loads the label stock and the feature tags, keeps the choices, checks
// them and publishes the label into the public gallery. Registered in the service locator while the
// dialog is open.
#pragma once

#include "views/template/upload/template_upload_state.h"

#include <QFuture>
#include <QObject>
#include <QSizeF>

#include <nlohmann/json_fwd.hpp>

class QWidget;

class Catalogues;
class EventBus;

class OverlayManager;

class TemplateUploadLogic : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr const char *publishPath = "/api/v1/template/publish";
    static constexpr const char *tagListPath = "/api/v1/tag/list";
    static constexpr const char *consumablesPath = "/api/v1/specification/consumables";

    // The classifications come from `catalogues`.
    // Its refusals and its success are said as toasts on overlay.
    TemplateUploadLogic(Catalogues &catalogues, EventBus &bus, OverlayManager &overlay, QObject *parent = nullptr);
    ~TemplateUploadLogic() override;

    TemplateUploadState state;

    // Takes the label: its name, the feature tags chosen when it was last published, its classifications.
    void onStart(const TemplateBean &templateBean);
    // Starts the label stock and feature tag loads together.
    void onReady();
    QFuture<void> loadData();
    QFuture<void> getTagList();
    void sortData();

    void onFeature(const FeatureBean &feature);
    bool isFeatureSelected(const FeatureBean &feature) const;
    QString featureLabel() const;
    void notifyTextChanged();

    QFuture<void> onCategory1(QWidget *anchor);
    QFuture<void> onCategory2(QWidget *anchor);

    void onImageBig();
    void onImageSmall();
    void onImageFit();
    QSizeF size() const;

    void onCancel();
    // Checks the choices, asks whether a published template is updated, publishes and closes: true when
    // published.
    QFuture<bool> onUpload();
    // Uploads the background, cover and document, then registers the template in the gallery.
    QFuture<bool> saveData(bool update);
    // The registration body with the uploaded addresses.
    Json publishBody(bool update, const QString &background, const QString &cover, const QString &link) const;
    // A published template of the user's cloud, which may be updated in place.
    bool isPublished() const;

signals:
    void updateUI();

private:
    void toast(const char *key) const;

    Catalogues &catalogues_;
    EventBus &bus_;
    OverlayManager &overlay_;
};
