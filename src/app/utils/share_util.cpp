#include "app/utils/share_util.h"

#include "app/bean/template_file.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/macos_file_util.h"
#include "app/utils/service_locator.h"
#include "app/utils/template_opener.h"
#include "async/handed_back.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <memory>
#include <utility>

namespace {

// UTF-8 bytes of the base name: room for the suffix and for a number a caller may add to make the name
// unique, within the 255 bytes most file systems allow in one name.
constexpr qsizetype kMaxBaseBytes = 200;

// The longest prefix of whole characters that fits in `bytes` UTF-8 bytes.
QString utf8Prefix(const QString &text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const qsizetype size = text.mid(i, width).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        i += width;
    }
    return text.left(i);
}

bool refused(QChar c)
{
    static const QString refusedCharacters = QStringLiteral("/\\<>:\"|?*");
    return c.unicode() < 0x20 || c.unicode() == 0x7f || refusedCharacters.contains(c) ||
           c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

} // namespace

QString ShareUtil::db_template_fileName(const QString &title)
{
    QString base;
    base.reserve(title.size());
    for (const QChar c : title)
        base += refused(c) ? QLatin1Char('_') : c;
    while (base.contains(QLatin1String("..")))
        base.replace(QLatin1String(".."), QLatin1String("_"));
    // Leading dots hide a file; trailing dots and spaces are dropped by some file systems.
    qsizetype start = 0;
    while (start < base.size() && (base[start] == QLatin1Char('.') || base[start].isSpace()))
        ++start;
    qsizetype end = base.size();
    while (end > start && (base[end - 1] == QLatin1Char('.') || base[end - 1].isSpace()))
        --end;
    base = base.mid(start, end - start);
    base = utf8Prefix(base, kMaxBaseBytes);
    while (base.endsWith(QLatin1Char('.')) || base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("template");
    return base + QLatin1String(templateSuffix);
}

QFuture<void> ShareUtil::push()
{
    const QString path = std::exchange(pendingPath, QString());
    if (path.isEmpty())
        return QtFuture::makeReadyFuture();
    // A label of large pictures takes seconds to read: a worker reads it behind the loading overlay while
    // the window answers, and only its registration and its tab are left to the UI thread.
    return AppOverlay::behindLoading(runHandedBack([path] { return readPushed(path); }))
        .then(qApp, [path](PushRead read) {
            if (openPushed(path, std::move(read)))
                return;
            qWarning("template document %s is not opened: %s", qUtf8Printable(path), qUtf8Printable(pushRefusal));
            AppOverlay::toast(unopenableMessage(path, pushRefusalKey));
        });
}

QString ShareUtil::unopenableMessage(const QString &path, const QString &reasonKey)
{
    QString message = LocaleTextUtil::text(QStringLiteral("hint_template_unreadable")) + QStringLiteral(": ") +
                      QFileInfo(path).fileName();
    if (!reasonKey.isEmpty())
        message += QStringLiteral(": ") + LocaleTextUtil::text(reasonKey);
    return message;
}

bool ShareUtil::_pushTemplate()
{
    return openPushed(pendingPath, readPushed(pendingPath));
}

ShareUtil::PushRead ShareUtil::readPushed(const QString &path)
{
    PushRead read;
    if (path.isEmpty())
        return read;
    // The command line takes the suffix exactly; the open dialog is the lenient way in.
    if (!path.endsWith(QLatin1String(templateSuffix), Qt::CaseSensitive)) {
        read.refusal = QStringLiteral("not a template document (%1)").arg(QLatin1String(templateSuffix));
        read.refusalKey = TemplateFile::faultKey(TemplateFile::Fault::notLabel);
        return read;
    }
    TemplateFile::ReadResult file = TemplateFile::read(path);
    if (file.bean)
        read.bean = std::make_shared<TemplateBean>(std::move(*file.bean));
    read.refusal = file.error;
    read.refusalKey = TemplateFile::faultKey(file.fault);
    return read;
}

bool ShareUtil::openPushed(const QString &path, PushRead read)
{
    pushRefusal.clear();
    pushRefusalKey.clear();
    if (path.isEmpty())
        return false;
    if (!read.bean) {
        pushRefusal = read.refusal;
        pushRefusalKey = read.refusalKey;
        return false;
    }
    std::optional<TemplateBean> bean = createTemplate(path, std::exchange(*read.bean, TemplateBean()));
    if (!bean) {
        pushRefusal = QStringLiteral("it could not be listed among the local templates");
        pushRefusalKey = QStringLiteral("hint_template_file_not_listed");
        return false;
    }
    TemplateOpener *opener = ServiceLocator::instance().find<TemplateOpener>();
    if (!opener) {
        pushRefusal = QStringLiteral("no window to open it in");
        return false;
    }
    opener->openTemplate(std::make_shared<TemplateBean>(std::move(*bean)));
    return true;
}

std::optional<TemplateBean> ShareUtil::createTemplate(const QString &path, const QString &text)
{
    TemplateFile::ReadResult read = TemplateFile::decode(text.toUtf8());
    if (!read.bean) {
        qWarning("template document %s is not a template: %s", qUtf8Printable(path), qUtf8Printable(read.error));
        return std::nullopt;
    }
    return createTemplate(path, std::move(*read.bean));
}

std::optional<TemplateBean> ShareUtil::createTemplate(const QString &path, TemplateBean bean)
{
    bean.db_filePath = path;
    bean.db_local = 1;
    bean.title = CacheHelper::fileBaseNameWithoutExtension(path);

    const QString bookmark = MacosFileUtil::bookmark(path);
    const FileRow row = findOrInsertFile(bean, path, bookmark);
    if (row.existing) {
        TemplateBean stored;
        CacheDBUtil::takeRow(stored, *row.existing);
        bean.db_id = stored.db_id;
        bean.db_ctimestamp = stored.db_ctimestamp;
        bean.id = stored.id;
        bean.db_fileBookmark = stored.db_fileBookmark;
        return bean;
    }
    if (row.insertedId < 0)
        return std::nullopt;
    bean.db_id = QString::number(row.insertedId);
    bean.id.clear();
    bean.db_fileBookmark = bookmark;
    bean.db_ctimestamp = row.timestamp;
    // The lists only reload on this; a large label's document held by the message would stay alive until it
    // is delivered, beside the copy the editor is reading.
    TemplateBean listed = bean;
    listed.editJsonString.reset();
    eventBus().fire(TemplateLocalRefreshEvent{std::make_shared<const TemplateBean>(std::move(listed))});
    return bean;
}

ShareUtil::FileRow ShareUtil::findOrInsertFile(const TemplateBean &bean, const QString &path, const QString &bookmark)
{
    FileRow row;
    row.existing = CacheDBUtil::queryOneTemplateFile(CacheHelper::fileDirname(path), CacheHelper::internalFilePath(path),
                                                     CacheHelper::fileBaseName(path));
    if (row.existing)
        return row;
    row.timestamp = QDateTime::currentMSecsSinceEpoch();
    TemplateInsert values;
    values.customized = bean.customized;
    values.fileBookmark = bookmark;
    values.timestamp = row.timestamp;
    row.insertedId = LocalTemplates::insert(path, bean.title, bean.width, bean.height, values);
    return row;
}
