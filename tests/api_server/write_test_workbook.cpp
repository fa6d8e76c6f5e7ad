// Writes the workbook the read-excel tests upload, as a spreadsheet program writes one: shared strings,
// numbers, dates in a custom and in a built-in format, booleans, an empty middle cell and text beyond ASCII,
// over two sheets. Usage: write_test_workbook PATH
#include <xlsxwriter.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    lxw_workbook *book = workbook_new(argv[1]);
    if (!book)
        return 1;
    lxw_format *isoDate = workbook_add_format(book);
    format_set_num_format(isoDate, "yyyy\\-mm\\-dd;@");
    lxw_format *shortDate = workbook_add_format(book);
    format_set_num_format_index(shortDate, 14);
    lxw_worksheet *goods = workbook_add_worksheet(book, "Goods");
    const char *titles[] = {"Name", "Price", "Date", "Fresh"};
    for (lxw_col_t column = 0; column < 4; ++column)
        worksheet_write_string(goods, 0, column, titles[column], nullptr);
    worksheet_write_string(goods, 1, 0, "咖啡 Café", nullptr);
    worksheet_write_number(goods, 1, 1, 3.5, nullptr);
    lxw_datetime march{2024, 3, 1, 0, 0, 0};
    worksheet_write_datetime(goods, 1, 2, &march, isoDate);
    worksheet_write_boolean(goods, 1, 3, 1, nullptr);
    worksheet_write_string(goods, 2, 0, "Tea", nullptr);
    lxw_datetime newYearsEve{2023, 12, 31, 0, 0, 0};
    worksheet_write_datetime(goods, 2, 2, &newYearsEve, shortDate);
    worksheet_write_boolean(goods, 2, 3, 0, nullptr);
    worksheet_write_string(goods, 3, 0, "Tea", nullptr);
    worksheet_write_number(goods, 3, 1, 1234567.25, nullptr);
    lxw_worksheet *stock = workbook_add_worksheet(book, "库存");
    worksheet_write_string(stock, 0, 0, "Item", nullptr);
    worksheet_write_string(stock, 0, 1, "Count", nullptr);
    worksheet_write_string(stock, 1, 0, "Cup", nullptr);
    worksheet_write_number(stock, 1, 1, 40, nullptr);
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
