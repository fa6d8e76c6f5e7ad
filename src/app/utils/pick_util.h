// Picks one file through the system's open-file dialog, filtered by document kind, and reads it.
#pragma once

#include "app/bean/file_doc_type.h"

#include <QByteArray>
#include <QFuture>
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
        // Where the dialog opens: startFolder().
        QString folder;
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
    // A template document: the dialog offers ".tqz"; a typed name with ".tqz" in any letter case is
    // taken, any other is refused with a toast.
    static std::optional<PickedFile> pickTqz();

    // What the save-file dialog is asked for: its title, the extension it offers (without dot; empty for
    // any file) and the proposed file name.
    struct SaveRequest {
        QString title;
        QString extension;
        QString fileName;
        // Where the dialog opens: startFolder().
        QString folder;
    };
    // Shows the save-file dialog and gives the chosen path, or none when cancelled. Installed like the
    // open-file dialog.
    using SaveChooser = std::function<std::optional<QString>(const SaveRequest &request)>;
    static void setSaveChooser(SaveChooser chooser);

    // Where a file dialog opens: the folder of the last file chosen in one, else the user's documents
    // folder; never the process's working folder.
    static QString startFolder();

    // The translation keys of the question when the save dialog's answer lies inside the application's own
    // folder.
    struct InternalPathRefusal {
        static constexpr const char *title = "generic_tip";
        static constexpr const char *message = "dialog_file_choose_internal";
        static constexpr const char *reselect = "dialog_reselect";
        static constexpr const char *cancel = "generic_cancel";
    };
    // Asks where to save; a path inside the application's own folder is refused with the choice to pick
    // again, as often as the user does. With a suffix (".tqz") the proposed name and the chosen path get
    // it when they lack it. None when the user cancelled.
    static QFuture<std::optional<QString>> saveFilePath(QString title, QString suffix, QString fileName);
    // saveFilePath, then the bytes written there.
    static void saveFile(QByteArray bytes, QString title, QString suffix, QString fileName);

    // The extensions the image dialog offers: every format the image decoder reads.
    static QStringList imageExtensions();

private:
    static std::optional<PickedFile> pick(const PickRequest &request);
};
