#include "print/home_pdf_bean.h"

HomePdfDetailBean::HomePdfDetailBean(const QByteArray &image)
    : editData(image), dealData(image), previewData(image), showData(image)
{
}
