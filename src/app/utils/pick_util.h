// Picks one file through the system's open-file dialog, filtered by document kind, and reads it.
#pragma once

#include "app/bean/file_doc_type.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A picked file with its bytes.
struct PickedFile {
    QString name;
    QString path;
    qint64 size = 0;
    QByteArray bytes;
};

class PickUtil {
public:
    // What the open-file dialog is asked for: files with these extensions (without dot), or an image.
    struct PickRequest {
        QStringList extensions;
        bool image = false;
    };
    // Shows the open-file dialog and gives the chosen path, or none when cancelled. The application
    // installs the system dialog; tests install their own. Without one nothing can be picked.
    using Chooser = std::function<std::optional<QString>(const PickRequest &request)>;
    static void setChooser(Chooser chooser);

    // The document kind's own dialog: pdf, excel and csv have theirs, every other kind any document.
    static std::optional<PickedFile> pickDoc(FileDocType kind);
    static std::optional<PickedFile> pickFile(const QStringList &extensions);
    // The three below refuse, with a toast, a file whose name is not of their kind, since the dialog's
    // filter can be bypassed by typing a name.
    static std::optional<PickedFile> pickCsv();
    static std::optional<PickedFile> pickExcel();
    static std::optional<PickedFile> pickPdf();
    static std::optional<PickedFile> pickImage();

    // The extensions the image dialog offers: every format the image decoder reads.
    static QStringList imageExtensions();

private:
    static std::optional<PickedFile> pick(const PickRequest &request);
};
