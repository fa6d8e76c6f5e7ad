/*
 * Turns the TSPL argument objects into the command lines a printer reads. Commands with unit or
 * switch texts go through tsplLine, those with plain numbers chain appendNumber, and both end in
 * TSPLCommand, which places the commas. The bitmap is the exception: its line is built as text,
 * then extended with raw bytes and returned as a binary clause.
 */
#include "nubo/tspl_args.h"

#include "nubo/nubo_exception.h"
#include "nubo/pbita.h"
#include "nubo/single_command.h"

namespace nubo {

namespace {

// The unit must stay: TSPL reads a size without "mm" as inches.
QString tsplMillimetres(int value)
{
    return QStringLiteral("%1 mm").arg(value);
}

QString tsplOnOff(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

CommandClause tsplLine(const QString &header, const QStringList &arguments)
{
    TSPLCommand command(header);
    for (const QString &argument : arguments)
        command.appendText(argument);
    return command.clause();
}

} // namespace

CommandClause TPage::clause() const
{
    return tsplLine(QStringLiteral("SIZE"), {tsplMillimetres(m_width), tsplMillimetres(m_height)});
}

CommandClause TLabel::clause() const
{
    return tsplLine(QStringLiteral("GAP"), {tsplMillimetres(m_height), tsplMillimetres(m_offset)});
}

CommandClause TBline::clause() const
{
    return tsplLine(QStringLiteral("BLINE"), {tsplMillimetres(m_height), tsplMillimetres(m_offset)});
}

CommandClause TSpeed::clause() const
{
    return TSPLCommand(QStringLiteral("SPEED")).appendNumber(m_speed).clause();
}

CommandClause TDensity::clause() const
{
    return TSPLCommand(QStringLiteral("DENSITY")).appendNumber(m_density).clause();
}

CommandClause TRibbon::clause() const
{
    return tsplLine(QStringLiteral("SET RIBBON"), {tsplOnOff(m_enable)});
}

// The enum values themselves are sent, so the defaults give "DIRECTION 0,0".
CommandClause TDirection::clause() const
{
    return TSPLCommand(QStringLiteral("DIRECTION"))
        .appendNumber(qint64(m_direction))
        .appendNumber(qint64(m_mirror))
        .clause();
}

CommandClause TTear::clause() const
{
    return tsplLine(QStringLiteral("SET TEAR"), {tsplOnOff(m_tear)});
}

// TSPL takes a number of labels per cut here, so 1 cuts after each label.
CommandClause TCut::clause() const
{
    return tsplLine(QStringLiteral("SET CUTTER"), {m_enable ? QStringLiteral("1") : QStringLiteral("OFF")});
}

CommandClause TPeel::clause() const
{
    return tsplLine(QStringLiteral("SET PEEL"), {tsplOnOff(m_enable)});
}

CommandClause TAutoDot::clause() const
{
    return tsplLine(QStringLiteral("SETC AUTODOTTED"), {tsplOnOff(m_enable)});
}

CommandClause TOffset::clause() const
{
    return tsplLine(QStringLiteral("OFFSET"), {tsplMillimetres(m_offset)});
}

CommandClause TRed::clause() const
{
    return TSPLCommand(QStringLiteral("SETCOLOR RED")).appendNumber(m_density).clause();
}

// The first number is the count of sets and the second the copies of each, so three copies give
// "PRINT 1,3".
CommandClause TPrint::clause() const
{
    return TSPLCommand(QStringLiteral("PRINT")).appendNumber(1).appendNumber(m_copies).clause();
}

CommandClause TImage::clause() const
{
    const ProcessedResult bitmap =
        Pbita(QStringLiteral("tspl"), m_threshold, m_compress).processWithImage(m_image);
    if (!bitmap)
        throw NuboException("Wrong image data");
    TSPLCommand command(QStringLiteral("BITMAP"));
    // The width goes out in bytes, rounded up to hold a partial last byte: 20 dots give (20 + 7) /
    // 8 = 3. The height stays in dots.
    command.appendNumber(m_x).appendNumber(m_y).appendNumber((bitmap->width + 7) / 8).appendNumber(bitmap->height);
    // Mode 0 writes the rows as they are; mode 3 says they are one zlib stream of the given length.
    // m_mode is always overwrite, the printers' mode 0 and its compressed form 3.
    if (m_compress)
        command.appendNumber(3).appendNumber(bitmap->bytes.size());
    else
        command.appendNumber(0);
    // The rows may hold any byte value, so they are joined as bytes after the text part. The comma
    // is added by hand because output() puts separators only between arguments.
    QByteArray bytes = command.output().toLatin1();
    bytes += ',';
    bytes += bitmap->bytes;
    bytes += NuboConst::defNewlineBinary();
    return CommandClause::withBinary(bytes);
}

} // namespace nubo
