// Where received pages go: a system printer through Qt's print support, or the folder target that
// keeps each page as a PNG file.
#pragma once

#include "app/bean/bind_print_options.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

class QThreadPool;

namespace bospry {

// The environment variable naming the folder target's folder; without it there is no folder target.
constexpr const char *kFolderEnv = "TAGWELL_PRINT_FOLDER";
// The name the folder target is listed under.
constexpr const char *kFolderPrinterName = "Tagwell Folder";
// Where debug output goes when a job asks for it; the temporary folder's "ospry/debug" otherwise.
constexpr const char *kDebugEnv = "BOSPRY_DEBUG_DIR";

QStringList printerNames();
std::optional<QString> defaultPrinterName();
// Opens the printer's own settings where the platform has any; empty text on success, else why not.
QString openPreferences(const QString &printer);

// Prints decoded-checked PNG pages in order with the options; empty text on success, else the failure.
// The folder target writes every copy of every page in the job's order, one file each; a system printer
// also lays the columns out.
QString printPages(const QString &printer, const QList<QByteArray> &pages, const std::optional<BindPrintOptions> &options);
// The same for pages PageChecks has found whole.
QString printCheckedPages(const QString &printer, const QList<QByteArray> &pages,
                          const std::optional<BindPrintOptions> &options);

// Checks a stream's pages as they arrive, on threads of its own, while the stream brings the next ones: a
// job then waits only for its last pages' checks once the stream has ended, not for all of them.
class PageChecks {
public:
    PageChecks();
    ~PageChecks();
    PageChecks(const PageChecks &) = delete;
    PageChecks &operator=(const PageChecks &) = delete;

    void check(const QByteArray &page);
    // Waits for every check; true when every page is a PNG a decoder reads whole.
    bool allDecode();

private:
    // One per page, written by its own check; a deque, so the pages added later move none of them.
    std::deque<char> decodes_;
    // Declared last, so it is gone (its checks done) before what they write.
    std::unique_ptr<QThreadPool> pool_;
};

// Why a job with a page that is not a whole PNG does not print.
inline QString notPngFailure()
{
    return QStringLiteral("a page is not a PNG image");
}

// The order in which pages reach paper: collated "abcabc" or "aabbcc", copies times.
QList<int> pageSequence(int pages, int copies, const QString &duplicateMode);

} // namespace bospry
