/*
 * Builds the base string table that each language starts from, taking its two codes from the
 * subclass through virtual calls. The delegate picks a country variant by country_code and formats
 * numbers and plurals by language_code.
 */
#include "ostrel/label_localizations_string.h"

LabelStringTable LabelLocalizationsString::toJson() const
{
    // Each call builds a new table, so an override can change its copy freely. A key it does not
    // replace keeps the Chinese text.
    return {
        {QStringLiteral("language_code"), languageCode()},
        {QStringLiteral("country_code"), countryCode()},
        {QStringLiteral("code123_hint_text"), QStringLiteral("限定 80 位，只接受 SACII 字符")},
        {QStringLiteral("code39_hint_text"), QStringLiteral("限定 80 位，只接受数字、大写字母以及+-*/%$.")},
        {QStringLiteral("code93_hint_text"), QStringLiteral("限定 80 位，只接受数字、大写字母、空格以及+-*/%$.")},
        {QStringLiteral("codabar_hint_text"),
         QStringLiteral("限定大于 2 位数，只接受 0-9ABCD+-*/$.:字符，开始和结尾字符必须是{'A', 'B', 'C', 'D'}/{'T', "
                        "'N', '*', 'E'}中的字符")},
        {QStringLiteral("ean13_hint_text"), QStringLiteral("限定长度为 13 的数字，且符合条码规定")},
        {QStringLiteral("ean8_hint_text"), QStringLiteral("限定长度为 8 的数字")},
        {QStringLiteral("upca_hint_text"), QStringLiteral("限定长度为 11 或者 12 的数字")},
        {QStringLiteral("upce_hint_text"), QStringLiteral("限定长度为 8 的数字")},
        {QStringLiteral("itf_hint_text"), QStringLiteral("限定偶数位，限定 80 位")},
        {QStringLiteral("barcode_error"), QStringLiteral("不支持该数据格式")},
    };
}
