// Template files shared with the file system: their names, and template documents handed to the
// application (command line, a later start, the open dialog) registered as local templates and opened.
#pragma once

#include "app/bean/template_bean.h"
#include "app/utils/cache/db/template_row.h"

#include <QFuture>
#include <QString>

#include <optional>

class ShareUtil {
public:
    static constexpr const char *templateSuffix = ".tqz";

    // The document path a start handed over, until push takes it.
    static inline QString pendingPath;

    // Opens the pending document, if any, and clears it; a document that cannot be opened is named to the
    // user with the reason. The file is read on a worker behind the loading overlay; the future ends once
    // the document is open or named.
    static QFuture<void> push();
    // What the user is told of a template document that cannot be opened: one sentence with the file's name
    // and, when there is one, the reason in the user's language (`reasonKey`, a translation key); the
    // reader's detail goes to the log.
    static QString unopenableMessage(const QString &path, const QString &reasonKey);
    // push's work: true when the pending path names a readable template document (lower-case ".tqz"
    // only), it was registered and a label tab opened it.
    static bool _pushTemplate();
    // Why the pending document was not opened by the last _pushTemplate, for the log and as the user is told
    // it (a translation key, empty when there is nothing more to say than that it was not opened); both
    // empty after a success.
    static inline QString pushRefusal;
    static inline QString pushRefusalKey;
    // What a handed-over path holds, read without touching the stores (so on a worker): the record, or why
    // it is no template document.
    struct PushRead {
        // Shared by every copy of the read, so that the copies the futures on the way keep are emptied as the
        // record is taken: they would otherwise hold the label's document beside the tab that reads it.
        std::shared_ptr<TemplateBean> bean;
        QString refusal;
        QString refusalKey;
    };
    static PushRead readPushed(const QString &path);
    // Registers and opens what readPushed gave; false with pushRefusal (and its key) set when it could not.
    static bool openPushed(const QString &path, PushRead read);
    // The registered record of the template document at `path` holding `text`; none when the text is
    // not a template record or the row cannot be added. Its title is the file's name.
    static std::optional<TemplateBean> createTemplate(const QString &path, const QString &text);
    // The same for a record already read from the file.
    static std::optional<TemplateBean> createTemplate(const QString &path, TemplateBean bean);

    // The row of the template file at `path`: the stored row when there is one; otherwise a new row for
    // `bean` (its title, size, `customized`, cloud id and creation time), whose id is given, negative when
    // the insert failed.
    struct FileRow {
        std::optional<Template> existing;
        qint64 insertedId = -1;
        qint64 timestamp = 0; // of the new row
    };
    static FileRow findOrInsertFile(const TemplateBean &bean, const QString &path, const QString &bookmark);

    // The template file name for a title: the title made safe as one file name in its folder (no path
    // separators, control characters or characters file systems refuse, no leading or trailing dots or
    // spaces, bounded length; "template" when nothing is left), followed by ".tqz".
    static QString db_template_fileName(const QString &title);
};
