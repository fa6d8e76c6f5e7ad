// Titles of the data kinds among the application's functions, as the data-source screens show them.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/file_doc_type.h"

#include <QString>

class AppFunUtil {
public:
    // "PDF", "Excel", "My SQL" …, the text file's title in the current language; empty for other values.
    static QString funTitle(AppFun fun);
    // funTitle of the function matching a document kind; Word, PowerPoint, text and other have none.
    static QString funTitleDocType(FileDocType type);
};
