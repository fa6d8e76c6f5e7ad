#include "nubo/quick_text_codec.h"

#include <cerrno>
#include <iconv.h>

namespace nubo {

namespace {

// One converter per thread: page commands are built on workers, and iconv state is not shareable.
class GbkConverter {
public:
    GbkConverter() : m_cd(iconv_open("GBK", "UTF-8")) {}
    ~GbkConverter()
    {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    GbkConverter(const GbkConverter &) = delete;
    GbkConverter &operator=(const GbkConverter &) = delete;

    QByteArray convert(const QByteArray &utf8);

private:
    iconv_t m_cd;
};

int utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

QByteArray GbkConverter::convert(const QByteArray &utf8)
{
    if (m_cd == iconv_t(-1))
        return utf8;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out(utf8.size() * 2 + 8, Qt::Uninitialized);
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(m_cd, &in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // A character GBK cannot hold prints as '?' rather than dropping the rest of the line.
            const size_t skip = std::min<size_t>(inLeft, size_t(utf8SequenceLength((unsigned char)*in)));
            in += skip;
            inLeft -= skip;
            *dst++ = '?';
            --outLeft;
        } else {
            break; // E2BIG cannot happen: two output bytes per input byte always suffice for GBK
        }
    }
    out.truncate(dst - out.data());
    return out;
}

} // namespace

QByteArray QuickTextCodec::encode(const QString &text, const std::optional<QString> &charset)
{
    const QString name = charset.value_or(QStringLiteral("GBK")).toLower();
    if (!name.startsWith(QLatin1String("gb")))
        return text.toUtf8();
    thread_local GbkConverter converter;
    return converter.convert(text.toUtf8());
}

} // namespace nubo
