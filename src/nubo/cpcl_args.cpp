/*
 * Builds the clauses of the CPCL commands. Page header lines and PRINT are text clauses, while an
 * image becomes one binary clause holding its command line, the converted bitmap and a line end.
 * The page has no clause of its own and contributes two lines through surroundingClauses().
 */
#include "nubo/cpcl_args.h"

#include "nubo/nubo_exception.h"
#include "nubo/pbita.h"
#include "nubo/single_command.h"

namespace nubo {

CommandClause CPageHeight::clause() const
{
    return CPCLCommand(QStringLiteral("! 0 200 200")).appendNumber(m_pageHeight).appendNumber(m_copies).clause();
}

CommandClause CPageWidth::clause() const
{
    return CPCLCommand(QStringLiteral("PAGE-WIDTH")).appendNumber(m_pageWidth).clause();
}

void CPage::surroundingClauses(QList<CommandClause> &before, QList<CommandClause> &after) const
{
    // clauses(), not clause(), is taken here so that each line brings its own line end; the page's
    // empty clause gets none.
    before.append(CPageHeight(m_height, m_copies).clauses());
    after.append(CPageWidth(m_width).clauses());
}

CommandClause CPrint::clause() const
{
    // The normal mode adds nothing, and the line is the bare word: no space after the header.
    return CommandClause::withText(QStringLiteral("PRINT"));
}

CommandClause CImage::clause() const
{
    const ProcessedResult bitmap =
        Pbita(QStringLiteral("cpcl"), m_threshold, m_compress).processWithImage(m_image);
    // Conversion yields no result for an image it cannot handle, so this check must come before
    // bitmap is dereferenced.
    if (!bitmap)
        throw NuboException("Wrong image data");
    // Rounds up to whole bytes: 100 dots give 107 / 8 = 13 bytes per row.
    const int widthBytes = (bitmap->width + 7) / 8;
    CPCLCommand command(m_compress ? QStringLiteral("ZG") : QStringLiteral("CG"));
    command.appendNumber(widthBytes).appendNumber(bitmap->height);
    // ZG takes its start x in bytes, not dots.
    command.appendNumber(m_compress ? m_startX / 8 : m_startX).appendNumber(m_startY);
    // Only ZG states its data length, since the compressed size does not follow from width and
    // height.
    if (m_compress)
        command.appendNumber(bitmap->bytes.size());
    QByteArray bytes = command.output().toLatin1();
    bytes += ' ';
    bytes += bitmap->bytes;
    bytes += NuboConst::defNewlineBinary();
    // Binary, because a text clause would go through variable replacement and charset encoding,
    // which would alter the bitmap.
    return CommandClause::withBinary(bytes);
}

} // namespace nubo
