"""Reads an XLSX file with openpyxl and prints what a spreadsheet program sees
as JSON: the sheet names, the workbook's title and subject, and per sheet its
rows of [value, data type] pairs (empty cells as null)."""
import json
import sys

import openpyxl

workbook = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({
    "sheets": workbook.sheetnames,
    "title": workbook.properties.title,
    "subject": workbook.properties.subject,
    "rows": {
        sheet.title: [[[cell.value, cell.data_type] for cell in row] for row in sheet.iter_rows()]
        for sheet in workbook.worksheets
    },
}))
